#include "help_message.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "dyn_calls.h"
#include "handles.h"
#include "ui_strings.h"
#include "win_text.h"

namespace pirkamero::win {
namespace {

// The task dialog wraps its text at a width of its own choosing, which
// breaks the longer sentences in two; asked for a width, in dialog units of
// its message font, that holds the widest sentence beside the icon, it
// keeps each sentence on its own line.
UINT WidthForLines(std::wstring_view content) {
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  if (!SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) return 0;
  UniqueFont font(CreateFontIndirectW(&metrics.lfMessageFont));
  WindowDc screen(nullptr);
  Selected select(screen.Get(), font.Get());
  LONG widest = 0;
  for (std::size_t start = 0; start <= content.size();) {
    const std::size_t end = std::min(content.find(L'\r', start), content.size());
    SIZE size{};
    GetTextExtentPoint32W(screen.Get(), content.data() + start, static_cast<int>(end - start),
                          &size);
    widest = std::max(widest, size.cx);
    start = end + 1;
  }
  // A dialog unit is a quarter of the font's average letter width.
  constexpr std::wstring_view kLetters = L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  SIZE letters{};
  GetTextExtentPoint32W(screen.Get(), kLetters.data(), static_cast<int>(kLetters.size()), &letters);
  const LONG average = (letters.cx / 26 + 1) / 2;
  if (average <= 0) return 0;
  constexpr LONG kIconAndMargins = 32 + 3 * 16;
  return static_cast<UINT>((widest + kIconAndMargins) * 4 / average + 1);
}

}  // namespace

void ShowHelpMessage(HWND owner) {
  const std::wstring caption = Widen(text::kHelpCaption);
  const std::wstring content = Widen(text::kHelpText);
  const std::wstring ok = Widen(text::kOk);

  // Looked up in the common controls as mapped: not loaded for this alone.
  if (const auto taskDialog = dyn::MappedComctl32().TaskDialogIndirect) {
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
    config.cxWidth = WidthForLines(content);
    if (SUCCEEDED(taskDialog(&config, nullptr, nullptr, nullptr))) return;
  }
  MessageBoxW(owner, content.c_str(), caption.c_str(), MB_OK | MB_ICONINFORMATION);
}

}  // namespace pirkamero::win
