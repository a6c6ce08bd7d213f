/*
 * Builds, paints and runs a small black window that stays on top, with two pictures, five labels
 * and one button. Create must succeed before Show, which uses hwnd_ and Button1 without checking
 * them. The button, Enter and the caption's close box all end in WM_CLOSE, which hides the window
 * but keeps it for the next Show. Release destroys it with its fonts and pictures, while place_
 * and shownOnce_ outlive that, so a window created again returns to its last position.
 */
#include "about_window.h"

#include "fonts.h"
#include "ui_strings.h"
#include "win_text.h"
#include "work_areas.h"

#include <oleacc.h>

namespace pirkamero::win {
namespace {

constexpr wchar_t kClassName[] = L"PirkameroTForm2";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
constexpr int kClientWidth = 193;
constexpr int kClientHeight = 248;
constexpr int kButton1Id = 1;

RECT Bounds(int left, int top, int width, int height) {
  return {left, top, left + width, top + height};
}

// A picture drawn unscaled from the top-left of its box, cut at the box.
void DrawPicture(HDC dc, HBITMAP picture, RECT box) {
  // A picture that failed to load is left out, and the rest of the window still paints.
  if (!picture) return;
  BITMAP info{};
  GetObjectW(picture, sizeof info, &info);
  UniqueMemoryDc memory(CreateCompatibleDC(dc));
  Selected select(memory.Get(), picture);
  // The smaller size wins on each axis: a 200 x 50 picture in a 144 x 73 box is drawn 144 x 50.
  const int width = std::min<int>(info.bmWidth, box.right - box.left);
  const int height = std::min<int>(info.bmHeight, box.bottom - box.top);
  BitBlt(dc, box.left, box.top, width, height, memory.Get(), 0, 0, SRCCOPY);
}

}  // namespace

TForm2::TForm2(HINSTANCE instance, HWND mainWindow)
    : instance_(instance), mainWindow_(mainWindow) {}

TForm2::~TForm2() {
  Release();
}

void TForm2::KeepPlace() {
  // Before the first Show the window stands at Create's provisional position, which must not be
  // remembered. A hidden one had its place stored by FormClose.
  if (!shownOnce_ || !IsWindowVisible(hwnd_)) return;
  RECT window{};
  GetWindowRect(hwnd_, &window);
  place_ = {window.left, window.top};
}

void TForm2::Release() {
  if (hwnd_) {
    // Needs the live window, so it comes before DestroyWindow.
    KeepPlace();
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }
  Button1 = nullptr;
  if (accessible_) accessible_->clear();  // for objects a screen reader still holds
  accessible_.reset();
  // The labels hold plain handles to the fonts, so they are emptied before the fonts go.
  labels_ = {};
  Image1.Reset();
  Image2.Reset();
  font_.Reset();
  authorFont_.Reset();
}

bool TForm2::Create() {
  if (hwnd_) return true;
  font_ = MakeWindowFont(11, false);
  authorFont_ = MakeWindowFont(16, false);
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = RoutedWindowProc<TForm2>;
  wc.hInstance = instance_;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kClassName;
  // On a Create after a Release the class already exists and this call fails; the result is
  // ignored because the first registration still serves.
  RegisterClassExW(&wc);

  Image1.Reset(static_cast<HBITMAP>(
      LoadImageW(instance_, L"LOGO", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  Image2.Reset(static_cast<HBITMAP>(
      LoadImageW(instance_, L"MODULES", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));

  const COLORREF white = RGB(255, 255, 255);
  auto label = [&](RECT box, std::string_view text, HFONT font) {
    return win::Label{box, Widen(text), font, white, false, true};
  };
  // In drawing order; the pictures come between them (OnPaint).
  labels_[0] = label(Bounds(32, 96, 129, 13), text::kAboutTitle, font_.Get());          // Label1
  labels_[1] = label(Bounds(40, 160, 112, 20), text::kAboutAuthor, authorFont_.Get());  // Label2
  labels_[2] = label(Bounds(0, 232, 193, 13), text::kAboutMade, font_.Get());           // Label3
  labels_[3] = label(Bounds(40, 144, 113, 13), text::kAboutWrittenBy, font_.Get());     // Label5
  labels_[4] = label(Bounds(32, 112, 121, 13), text::kAboutVersion, font_.Get());       // Label4
  // Top to bottom, as they are read.
  accessible_ = std::make_shared<std::vector<AccessibleItem>>();
  // The boxes' tops in this order are 96, 112, 144, 160 and 232.
  for (std::size_t i : {0, 4, 3, 1, 2}) {
    accessible_->push_back({ROLE_SYSTEM_STATICTEXT, labels_[i].text, {}, labels_[i].box});
  }

  // Grows the client size by the frame and caption; left and top turn negative, so the outer size
  // is a difference.
  RECT outer{0, 0, kClientWidth, kClientHeight};
  AdjustWindowRectEx(&outer, kStyle, FALSE, kExStyle);
  const std::wstring caption = Widen(text::kForm2Caption);
  CreateWindowExW(kExStyle, kClassName, caption.c_str(), kStyle, 268, 126, outer.right - outer.left,
                  outer.bottom - outer.top, nullptr, nullptr, instance_, this);
  // hwnd_ is set while CreateWindowExW runs, through the `this` passed to it, not from its result.
  if (!hwnd_) return false;

  Button1 = CreateWindowExW(0, WC_BUTTONW, Widen(text::kOk).c_str(),
                            WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 40, 184, 113, 41,
                            hwnd_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButton1Id)),
                            instance_, nullptr);
  SendMessageW(Button1, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
  return true;
}

void TForm2::Show() {
  if (!shownOnce_) {
    RECT window{};
    GetWindowRect(hwnd_, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // Centres on the primary screen: a window 200 wide on a screen of 1920 gets x = 860.
    place_ = {(GetSystemMetrics(SM_CXSCREEN) - width) / 2,
              (GetSystemMetrics(SM_CYSCREEN) - height) / 2};
    shownOnce_ = true;
  }
  // Built again after a release, the window goes back where it was left.
  if (!IsWindowVisible(hwnd_)) {
    SetWindowPos(hwnd_, nullptr, place_.x, place_.y, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    BringOntoAMonitor(hwnd_, Centring::Monitor);
  }
  ShowWindow(hwnd_, SW_SHOW);
  SetForegroundWindow(hwnd_);
  SetFocus(Button1);
}

LRESULT TForm2::Route(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_PAINT:
      return OnPaint();
    case WM_CTLCOLORBTN:
      return OnCtlColor(wParam);
    case WM_COMMAND:
      if (LOWORD(wParam) == kButton1Id && HIWORD(wParam) == BN_CLICKED) Button1Click();
      return 0;
    case WM_ACTIVATE:
      // Keeps the focus on the button, which PreTranslate requires for Enter.
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(Button1);
      return 0;
    case WM_GETOBJECT:
      return AnswerGetObject(hwnd_, wParam, lParam, accessible_);
    case WM_CLOSE:
      // Not passed on to DefWindowProcW, which would destroy the window.
      FormClose();
      return 0;
    default:
      return DefWindowProcW(hwnd_, message, wParam, lParam);
  }
}

LRESULT TForm2::OnPaint() {
  PaintScope paint(hwnd_);
  const HDC dc = paint.Dc();
  // The order decides what covers what: Image1's box overlaps the top of Image2's, so it is drawn
  // later, and the remaining labels come last.
  DrawPicture(dc, Image2.Get(), Bounds(32, 0, 129, 241));
  labels_[0].Paint(dc, kClientWidth);
  labels_[1].Paint(dc, kClientWidth);
  DrawPicture(dc, Image1.Get(), Bounds(24, 8, 144, 73));
  for (std::size_t i = 2; i < labels_.size(); ++i) labels_[i].Paint(dc, kClientWidth);
  return 0;
}

LRESULT TForm2::OnCtlColor(WPARAM wParam) {
  SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
  // A stock brush, so nobody has to delete it.
  return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
}

void TForm2::Button1Click() {
  SendMessageW(hwnd_, WM_CLOSE, 0, 0);
}

void TForm2::FormClose() {
  // Enabled first, so the main window takes the activation back.
  EnableWindow(mainWindow_, TRUE);
  // Must precede the hiding, since KeepPlace ignores a hidden window.
  KeepPlace();
  ShowWindow(hwnd_, SW_HIDE);
}

bool TForm2::PreTranslate(const MSG& msg) {
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && msg.hwnd == Button1) {
    // A push button answers Space by itself but not Enter; BM_CLICK makes it send BN_CLICKED,
    // which Route hands to Button1Click.
    SendMessageW(Button1, BM_CLICK, 0, 0);
    return true;
  }
  // One control only: Tab keeps the focus on it. Esc does nothing.
  if (msg.message == WM_KEYDOWN && (msg.wParam == VK_TAB || msg.wParam == VK_ESCAPE)) return true;
  return false;
}

}  // namespace pirkamero::win
