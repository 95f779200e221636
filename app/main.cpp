/*
 * Hands control to EntryPoint, which never returns, so no exit code is set here.
 */
#include "app/Entry.h"

int main() {
  EntryPoint();
}
