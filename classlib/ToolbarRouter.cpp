/*
 * Calls the targets in turn; none returns a result to stop it.
 */
#include "classlib/ToolbarRouter.h"

void ToolbarRouter::TakeEvent(const Event& event, int32_t* vcrRequest) const {
  if (LIST == nullptr) return;
  for (const Target& target : *LIST) target(event, vcrRequest);
}
