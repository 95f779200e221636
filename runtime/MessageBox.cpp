/*
 * Turns a call into a request with its own clipped copies of the texts and hands it to the
 * installed backend, or prints caption and text when there is none.
 */
#include "MessageBox.h"

#include <cstdio>

#include "Text.h"

namespace {
// Not owned: an installed backend must stay alive until it is replaced.
MessageBoxBackend* backend = nullptr;
}

void SetMessageBoxBackend(MessageBoxBackend* newBackend) {
  backend = newBackend;
}

int MessageBoxShow(std::string_view text, std::string_view caption, std::string_view icon,
                   std::string_view buttons, int defaultButton, int systemModal) {
  MessageBoxRequest request{std::string(TextClip(text)),
                            std::string(TextClip(caption)),
                            std::string(TextClip(icon)),
                            std::string(TextClip(buttons)),
                            defaultButton,
                            systemModal != 0};
  if (backend != nullptr) return backend->Show(request);
  std::fprintf(stderr, "%s: %s\n", request.caption.c_str(), request.text.c_str());
  return 0;
}
