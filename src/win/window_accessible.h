// What a screen reader learns of a window whose texts and gauges are only
// painted: the window's client area answers for them as children of its
// own, over the standard client object, which keeps answering for the
// window itself and its child windows.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "win_api.h"

namespace pirkamero::win {

// A painted part of the client area: a text or a gauge.
struct AccessibleItem {
  LONG role = 0;  // ROLE_SYSTEM_STATICTEXT, ROLE_SYSTEM_PROGRESSBAR
  std::wstring name;
  std::wstring value;  // a gauge's percentage, "25%"
  RECT box{};          // in client coordinates
};

// The painted parts in reading order, kept up to date by the window's view
// and shared with the objects handed out, which may outlive the view.
using AccessibleItems = std::shared_ptr<std::vector<AccessibleItem>>;

// The answer to WM_GETOBJECT: for OBJID_CLIENT the window's own object,
// with the painted parts as children 1 to n and the child windows after
// them; anything else is left to DefWindowProc.
LRESULT AnswerGetObject(HWND window, WPARAM wParam, LPARAM lParam, const AccessibleItems& items);

// Tells listeners the value of child `childId` (1-based) changed.
void NotifyValueChange(HWND window, LONG childId);

}  // namespace pirkamero::win
