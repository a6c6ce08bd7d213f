// Building TForm1: the window, its controls in layout order, its menus and
// the hints of the two check boxes.
#include "main_window.h"
#include "main_window_ids.h"
#include "settings.h"
#include "ui_strings.h"
#include "win_text.h"

namespace pirkamero::win {
namespace {

constexpr wchar_t kClassName[] = L"PirkameroTForm1";
constexpr DWORD kStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_LAYERED;
constexpr int kClientWidth = 289;
constexpr int kClientHeight = 209;

RECT Bounds(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

// "&" before the access key's letter (the first of that letter).
std::wstring WithAccessKey(std::string_view caption, wchar_t key) {
  std::wstring text = Widen(caption);
  const std::size_t at = text.find(key);
  if (at != std::wstring::npos) text.insert(at, 1, L'&');
  return text;
}

}  // namespace

bool TForm1::Create() {
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.style = CS_DBLCLKS;
  wc.lpfnWndProc = RoutedWindowProc<TForm1>;
  wc.hInstance = instance_;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  wc.lpszClassName = kClassName;
  RegisterClassExW(&wc);

  CreateMenus();
  // The outer size follows from the client area, the frame and the menu bar.
  RECT outer{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&outer, kStyle, TRUE, kExStyle);
  const std::wstring caption = Widen(text::kForm1Caption);
  CreateWindowExW(kExStyle, kClassName, caption.c_str(), kStyle, 200, 116, outer.right - outer.left,
                  outer.bottom - outer.top, nullptr, MainMenu1.Get(), instance_, this);
  if (!hwnd_) return false;
  MainMenu1.Release();  // the window destroys its menu bar

  // A layered window shows nothing until its opacity is given.
  SetLayeredWindowAttributes(hwnd_, 0, alpha_, LWA_ALPHA);
  // A long menu bar may wrap: keep the client area at its size.
  RECT client{};
  GetClientRect(hwnd_, &client);
  if (client.bottom != kClientHeight || client.right != kClientWidth) {
    RECT window{};
    GetWindowRect(hwnd_, &window);
    SetWindowPos(hwnd_, nullptr, 0, 0, window.right - window.left + kClientWidth - client.right,
                 window.bottom - window.top + kClientHeight - client.bottom,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  iconGreen_ = LoadIconW(instance_, L"GREEN");
  iconYellow_ = LoadIconW(instance_, L"YELLOW");
  iconRed_ = LoadIconW(instance_, L"RED");
  CreateControls();
  CreateHints();
  if (!SetTimerInterval(kStartIntervalMs)) errors_.Show(text::kNotEnoughTimers);
  tray_ = std::make_unique<TrayIcon>(hwnd_, WM_USER);
  FormCreate();
  return true;
}

void TForm1::CreateMenus() {
  HMENU help = CreatePopupMenu();
  AppendMenuW(help, MF_STRING, ids::kAboutItem, WithAccessKey(text::kMenuAbout, L'N').c_str());
  AppendMenuW(help, MF_STRING, ids::kHelpItem, WithAccessKey(text::kMenuHelpItem, L'S').c_str());
  MainMenu1.Reset(CreateMenu());
  AppendMenuW(MainMenu1.Get(), MF_POPUP, reinterpret_cast<UINT_PTR>(help),
              WithAccessKey(text::kMenuHelp, L'S').c_str());

  PopupMenu1.Reset(CreatePopupMenu());
  AppendMenuW(PopupMenu1.Get(), MF_STRING, ids::kLoggingItem,
              WithAccessKey(text::kMenuLogging, L'N').c_str());
  AppendMenuW(PopupMenu1.Get(), MF_STRING, ids::kShowItem,
              WithAccessKey(text::kMenuShow, L'A').c_str());
  AppendMenuW(PopupMenu1.Get(), MF_STRING, ids::kExitItem,
              WithAccessKey(text::kMenuExit, L'K').c_str());
  loggingItem_ = PopupMenu1.Get();
}

HWND TForm1::AddControl(const wchar_t* className, const wchar_t* text, DWORD style, RECT bounds,
                        int id) {
  HWND control = CreateWindowExW(
      0, className, text, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, bounds.left, bounds.top,
      bounds.right - bounds.left, bounds.bottom - bounds.top, hwnd_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance_, nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
  // A later control lies above the earlier ones it overlaps.
  SetWindowPos(control, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  tabOrder_.push_back(control);
  return control;
}

void TForm1::CreateControls() {
  const COLORREF windowText = GetSysColor(COLOR_WINDOWTEXT);
  auto label = [&](RECT box, std::string_view text, bool autoSize) {
    return win::Label{box, Widen(text), font_.Get(), windowText, autoSize, true};
  };
  labels_[Label1] = label(Bounds(8, 24, 145, 13), text::kLabel1Layout, true);
  labels_[Label2] = label(Bounds(8, 0, 32, 13), text::kLabel2Layout, true);
  labels_[Label4] = label(Bounds(8, 128, 84, 13), text::kLabel4Layout, true);
  labels_[Label5] = label(Bounds(152, 88, 129, 13), text::kLabel5, false);
  labels_[Label6] = label(Bounds(8, 88, 129, 13), text::kLabel6, false);
  labels_[Label7] = win::Label{Bounds(8, 72, 273, 16),
                               Widen(text::kLabel7),
                               warningFont_.Get(),
                               RGB(255, 0, 0),
                               false,
                               false};
  labels_[Label3] = label(Bounds(8, 176, 54, 13), text::kLabel3, true);

  // Tick marks at every position below the channel; the range shown as an
  // empty selection; no position tooltip.
  const DWORD slider =
      WS_TABSTOP | TBS_HORZ | TBS_BOTTOM | TBS_AUTOTICKS | TBS_ENABLESELRANGE | TBS_FIXEDLENGTH;
  TrackBar1 = AddControl(TRACKBAR_CLASSW, L"", slider, Bounds(0, 144, 289, 33), ids::kTrackBar1);
  SendMessageW(TrackBar1, TBM_SETRANGE, FALSE,
               MAKELPARAM(kIntervalMinPosition, kIntervalMaxPosition));
  SendMessageW(TrackBar1, TBM_SETTICFREQ, 1, 0);
  SendMessageW(TrackBar1, TBM_SETPAGESIZE, 0, 2);
  SendMessageW(TrackBar1, TBM_SETLINESIZE, 0, 1);
  SendMessageW(TrackBar1, TBM_SETTHUMBLENGTH, 20, 0);
  SendMessageW(TrackBar1, TBM_SETPOS, TRUE, kIntervalStartPosition);

  Button1 = AddControl(WC_BUTTONW, Widen(text::kButton1).c_str(), WS_TABSTOP | BS_PUSHBUTTON,
                       Bounds(120, 128, 49, 17), ids::kButton1);

  TrackBar2 = AddControl(TRACKBAR_CLASSW, L"", slider, Bounds(0, 192, 289, 17), ids::kTrackBar2);
  SendMessageW(TrackBar2, TBM_SETRANGE, FALSE, MAKELPARAM(kAlphaMinPosition, kAlphaMaxPosition));
  SendMessageW(TrackBar2, TBM_SETTICFREQ, 1, 0);
  SendMessageW(TrackBar2, TBM_SETPAGESIZE, 0, 2);
  SendMessageW(TrackBar2, TBM_SETLINESIZE, 0, 1);
  SendMessageW(TrackBar2, TBM_SETTHUMBLENGTH, 10, 0);
  SendMessageW(TrackBar2, TBM_SETPOS, TRUE, kAlphaStartPosition);

  CheckBox1 = AddControl(WC_BUTTONW, Widen(text::kCheckBox1).c_str(), WS_TABSTOP | BS_AUTOCHECKBOX,
                         Bounds(224, 128, 65, 17), ids::kCheckBox1);
  CheckBox2 = AddControl(WC_BUTTONW, Widen(text::kCheckBox2).c_str(), WS_TABSTOP | BS_AUTOCHECKBOX,
                         Bounds(176, 168, 113, 17), ids::kCheckBox2);
}

void TForm1::CreateHints() {
  hints_ = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                           WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                           CW_USEDEFAULT, CW_USEDEFAULT, hwnd_, nullptr, instance_, nullptr);
  if (!hints_) return;
  SendMessageW(hints_, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
  SendMessageW(hints_, TTM_SETDELAYTIME, TTDT_INITIAL, 500);
  SendMessageW(hints_, TTM_SETDELAYTIME, TTDT_AUTOPOP, 2500);
  for (const auto& [control, hint] :
       {std::pair{CheckBox1, text::kCheckBox1Hint}, std::pair{CheckBox2, text::kCheckBox2Hint}}) {
    std::wstring wide = Widen(hint);
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
    tool.hwnd = hwnd_;
    tool.uId = reinterpret_cast<UINT_PTR>(control);
    tool.lpszText = wide.data();
    SendMessageW(hints_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
  }
}

}  // namespace pirkamero::win
