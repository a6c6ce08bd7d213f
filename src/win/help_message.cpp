#include "help_message.h"

#include <string>

#include "ui_strings.h"
#include "win_text.h"

namespace pirkamero::win {
namespace {

using TaskDialogIndirectFn = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// Only version 6 of the common controls (bound by the manifest) has it.
TaskDialogIndirectFn FindTaskDialog() {
  HMODULE comctl = GetModuleHandleW(L"comctl32.dll");
  if (!comctl) return nullptr;
  return reinterpret_cast<TaskDialogIndirectFn>(
      reinterpret_cast<void*>(GetProcAddress(comctl, "TaskDialogIndirect")));
}

}  // namespace

void ShowHelpMessage(HWND owner) {
  const std::wstring caption = Widen(text::kHelpCaption);
  const std::wstring content = Widen(text::kHelpText);
  const std::wstring ok = Widen(text::kOk);

  if (const TaskDialogIndirectFn taskDialog = FindTaskDialog()) {
    TASKDIALOG_BUTTON button{IDOK, ok.c_str()};
    TASKDIALOGCONFIG config{};
    config.cbSize = sizeof config;
    config.hwndParent = owner;
    config.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION;
    config.pszWindowTitle = caption.c_str();
    config.pszMainIcon = TD_INFORMATION_ICON;
    config.pszContent = content.c_str();
    config.cButtons = 1;
    config.pButtons = &button;
    config.nDefaultButton = IDOK;
    if (SUCCEEDED(taskDialog(&config, nullptr, nullptr, nullptr))) return;
  }
  MessageBoxW(owner, content.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace pirkamero::win
