/*
 * Wraps the standard client object in a ClientAccessible to answer for painted parts, and
 * announces changes of their values.
 */
#include "window_accessible.h"

#include "client_accessible.h"

namespace pirkamero::win {

LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam, const AccessibleItems& items) {
  // The object id is a negative 32-bit number that may arrive in a 64-bit lParam without its sign
  // extended, so both sides are compared as LONG.
  if (static_cast<LONG>(lParam) == static_cast<LONG>(OBJID_CLIENT) && items) {
    const LRESULT answer = AnswerClient(window, wParam, [&](IAccessible* standard) {
      return new ClientAccessible(window, standard, items);
    });
    if (answer) return answer;
  }
  return DefWindowProcW(window, WM_GETOBJECT, wParam, lParam);
}

void NotifyValueChange(HWND window, LONG childId) {
  NotifyWinEvent(EVENT_OBJECT_VALUECHANGE, window, OBJID_CLIENT, childId);
}

}  // namespace pirkamero::win
