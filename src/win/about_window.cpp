/*
 * Builds, lays out, paints and closes one window from the table form::kForm2, whose boxes are
 * scaled to dpi_ wherever they are used. Create makes the window hidden and ends with Layout,
 * which fills labels_, the screen reader's list and the button's place; OnPaint later walks the
 * same table, so both must count labels alike. Show needs a Create that succeeded. Closing only
 * hides the window, while Release drops everything but place_ and shownOnce_, from which the next
 * Create and Show restore its position.
 */
#include "about_window.h"

#include "dpi.h"
#include "form.h"
#include "screen_place.h"
#include "ui_strings.h"
#include "win_text.h"
#include "window_font.h"

#include <oleacc.h>

#include <algorithm>
#include <tuple>

namespace pirkamero::win {
namespace {

constexpr wchar_t kClassName[] = L"PirkameroTForm2";
constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kExStyle = WS_EX_TOOLWINDOW | WS_EX_TOPMOST;
constexpr int kClientWidth = form::kForm2.client.width;
constexpr int kClientHeight = form::kForm2.client.height;
constexpr int kButton1Id = 1;
constexpr const form::Control& kButton1 = form::Named(form::kForm2, "Button1");

RECT Bounds(const form::Box& box, UINT dpi) {
  const Rect bounds = box.Bounds();
  return Scale(RECT{bounds.left, bounds.top, bounds.right, bounds.bottom}, dpi);
}

// A picture drawn from the top-left of its box at the density's scale (as
// it is at 96 dots per inch), cut at the box.
void DrawPicture(HDC dc, HBITMAP picture, RECT box, UINT dpi) {
  // A picture that failed to load is left out; Create does not fail for it.
  if (!picture) return;
  BITMAP info{};
  GetObjectW(picture, sizeof info, &info);
  UniqueMemoryDc memory(CreateCompatibleDC(dc));
  Selected select(memory.Get(), picture);
  // For a picture 100 wide in a box 80 wide at 144 dpi, the box is 120 pixels and the scaled
  // picture 150, so 120 are drawn. Going back to 96 dpi gives 80 source columns: the picture is
  // cut, not squeezed.
  const int width = std::min<int>(Scale(info.bmWidth, dpi), box.right - box.left);
  const int height = std::min<int>(Scale(info.bmHeight, dpi), box.bottom - box.top);
  if (dpi == kLayoutDpi) {
    BitBlt(dc, box.left, box.top, width, height, memory.Get(), 0, 0, SRCCOPY);
    return;
  }
  // The part of the picture that lands in the box, smoothed as it grows.
  const int sourceWidth = std::min<int>(info.bmWidth, MulDiv(width, kLayoutDpi, int(dpi)));
  const int sourceHeight = std::min<int>(info.bmHeight, MulDiv(height, kLayoutDpi, int(dpi)));
  const int mode = SetStretchBltMode(dc, HALFTONE);
  // HALFTONE stretching depends on the brush origin, so it is set after the mode is chosen.
  SetBrushOrgEx(dc, 0, 0, nullptr);
  StretchBlt(dc, box.left, box.top, width, height, memory.Get(), 0, 0, sourceWidth, sourceHeight,
             SRCCOPY);
  SetStretchBltMode(dc, mode);
}

}  // namespace

TForm2::TForm2(HINSTANCE instance, HWND mainWindow, Densities& densities)
    : instance_(instance), mainWindow_(mainWindow), densities_(densities) {}

TForm2::~TForm2() {
  Release();
}

// A hidden or missing window leaves place_ alone: FormClose has stored it before hiding, and
// before the first Show the window only stands at the layout's provisional position.
void TForm2::KeepPlace() {
  if (!shownOnce_ || !IsWindowVisible(hwnd_)) return;
  RECT window{};
  GetWindowRect(hwnd_, &window);
  place_ = {window.left, window.top};
}

// May be called twice or without Create. The place is read before the window goes, the button is
// destroyed along with its parent, and the labels are cleared before the fonts they were given.
void TForm2::Release() {
  if (hwnd_) {
    KeepPlace();
    DestroyWindow(hwnd_);
    hwnd_ = nullptr;
  }
  Button1 = nullptr;
  if (accessible_) accessible_->clear();  // for objects a screen reader still holds
  accessible_.reset();
  labels_ = {};
  Image1.Reset();
  Image2.Reset();
  fonts_ = FittedFonts();
}

bool TForm2::Create() {
  if (hwnd_) return true;
  WNDCLASSEXW wc{};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = RoutedWindowProc<TForm2>;
  wc.hInstance = instance_;
  wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = kClassName;
  // After a Release the class is still registered and this call fails without harm; if the class
  // is really missing, the window creation below fails instead.
  RegisterClassExW(&wc);

  Image1.Reset(static_cast<HBITMAP>(
      LoadImageW(instance_, L"LOGO", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));
  Image2.Reset(static_cast<HBITMAP>(
      LoadImageW(instance_, L"MODULES", IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION)));

  // No window exists yet, so this density is only a first guess for the outer size; it is asked
  // again once the window is on a monitor.
  dpi_ = densities_.OfWindow(nullptr);
  const RECT outer = densities_.OuterForClient(
      {0, 0, Scale(kClientWidth, dpi_), Scale(kClientHeight, dpi_)}, kStyle, false, kExStyle, dpi_);
  const std::wstring caption = Widen(text::kForm2Caption);
  // The returned handle is not used: hwnd_ is set during creation, through the `this` passed as
  // the last argument, because messages already arrive then.
  CreateWindowExW(kExStyle, kClassName, caption.c_str(), kStyle, Scale(form::kForm2.place.x, dpi_),
                  Scale(form::kForm2.place.y, dpi_), outer.right - outer.left,
                  outer.bottom - outer.top, nullptr, nullptr, instance_, this);
  if (!hwnd_) return false;

  // Created without a size, as Layout places it.
  Button1 = CreateWindowExW(
      0, WC_BUTTONW, Widen(form::WithAccessKey(kButton1.text, kButton1.key)).c_str(),
      WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 0, 0, 0, 0, hwnd_,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(kButton1Id)), instance_, nullptr);
  accessible_ = std::make_shared<std::vector<AccessibleItem>>();
  dpi_ = densities_.OfWindow(hwnd_);
  // Comes last, since it needs the button, the accessible list and the final density.
  Layout();
  return true;
}

void TForm2::Layout() {
  // The client area keeps the layout's size under the system's frame.
  const int clientWidth = Scale(kClientWidth, dpi_);
  KeepClientSize(hwnd_, clientWidth, Scale(kClientHeight, dpi_));

  const int pixels = Scale(11, dpi_);
  const COLORREF white = RGB(255, 255, 255);
  auto label = [&](RECT box, std::string_view text, int height) {
    return win::Label{box, Widen(text), fonts_.At(height), white, false, true, height, false};
  };
  // In drawing order; the pictures come between them (OnPaint). The author
  // is written larger.
  static_assert(form::CountOf(form::kForm2, form::Kind::Label) ==
                std::tuple_size_v<decltype(labels_)>);
  // The assertion above keeps this index inside labels_: a label added to the table without
  // enlarging the array does not compile. labels_[n] is the table's nth label, which OnPaint
  // relies on.
  std::size_t next = 0;
  for (const form::Control& c : form::kForm2.controls) {
    if (c.kind != form::Kind::Label) continue;
    labels_[next++] =
        label(Bounds(c.box, dpi_), c.text, c.name == "Label2" ? Scale(16, dpi_) : pixels);
  }
  {
    WindowDc dc(hwnd_);
    for (win::Label& each : labels_) FitLabelFont(each, dc.Get(), fonts_, clientWidth);
  }
  // Top to bottom, as they are read.
  std::array<const win::Label*, std::tuple_size_v<decltype(labels_)>> reading{};
  for (std::size_t i = 0; i < labels_.size(); ++i) reading[i] = &labels_[i];
  // Pointers are sorted, so labels_ itself stays in drawing order. Labels with equal tops keep
  // their table order: tops of 40, 10 and 40 are read as second, first, third.
  std::stable_sort(reading.begin(), reading.end(), [](const win::Label* a, const win::Label* b) {
    return a->box.top < b->box.top;
  });
  // Emptied and refilled in place, not replaced, so objects already handed to a screen reader see
  // the new texts and boxes.
  accessible_->clear();
  for (const win::Label* each : reading) {
    accessible_->push_back({ROLE_SYSTEM_STATICTEXT, each->text, {}, each->box});
  }

  const RECT button = Bounds(kButton1.box, dpi_);
  SetWindowPos(Button1, nullptr, button.left, button.top, button.right - button.left,
               button.bottom - button.top, SWP_NOZORDER | SWP_NOACTIVATE);
  FitButtonFont(Button1, fonts_, pixels);
  InvalidateRect(hwnd_, nullptr, TRUE);
}

// A zero density is ignored, as DrawPicture divides by dpi_. The system's suggested rectangle is
// applied first, then Layout corrects the client size inside it.
LRESULT TForm2::OnDpiChanged(WPARAM wParam, LPARAM lParam) {
  const UINT dpi = LOWORD(wParam);
  if (dpi == 0) return 0;
  dpi_ = dpi;
  if (const auto* suggested = reinterpret_cast<const RECT*>(lParam)) {
    SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  Layout();
  return 0;
}

// The density is unchanged here; only the frame around the client area may have grown or shrunk,
// so the outer size is worked out anew before the contents are placed.
void TForm2::LayOutAgain() {
  FitClientArea(hwnd_, Scale(kClientWidth, dpi_), Scale(kClientHeight, dpi_), kStyle, false,
                kExStyle, dpi_, densities_);
  Layout();
}

void TForm2::Show() {
  if (!shownOnce_) {
    RECT window{};
    GetWindowRect(hwnd_, &window);
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    // Centred on the primary screen: a window 400 wide on a screen of 1920 starts at 760.
    place_ = {(GetSystemMetrics(SM_CXSCREEN) - width) / 2,
              (GetSystemMetrics(SM_CYSCREEN) - height) / 2};
    shownOnce_ = true;
  }
  // Built again after a release, the window goes back where it was left.
  if (!IsWindowVisible(hwnd_)) {
    // Only a hidden window is moved, so calling Show on a visible one leaves it where the user
    // dragged it. The kept place may lie on a monitor that has since gone, hence the check after
    // the move.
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
      // The default handling would focus the window itself, and PreTranslate accepts Enter only
      // when it is sent to the button.
      if (LOWORD(wParam) != WA_INACTIVE) SetFocus(Button1);
      return 0;
    case WM_GETOBJECT:
      return AnswerGetObject(hwnd_, wParam, lParam, accessible_);
    case WM_DPICHANGED:
      return OnDpiChanged(wParam, lParam);
    case WM_SETTINGCHANGE:
      if (ChangesFrameMetrics(wParam, lParam)) LayOutAgain();
      return DefWindowProcW(hwnd_, message, wParam, lParam);
    case WM_THEMECHANGED:
      LayOutAgain();
      return 0;
    // Must not reach DefWindowProcW, which would destroy the window instead of hiding it.
    case WM_CLOSE:
      FormClose();
      return 0;
    default:
      return DefWindowProcW(hwnd_, message, wParam, lParam);
  }
}

// The table's order decides what covers what, so pictures and labels are drawn in one pass. `next`
// advances on labels only, matching how Layout filled the array.
LRESULT TForm2::OnPaint() {
  PaintScope paint(hwnd_);
  const HDC dc = paint.Dc();
  const int width = Scale(kClientWidth, dpi_);
  std::size_t next = 0;
  for (const form::Control& c : form::kForm2.controls) {
    if (c.kind == form::Kind::Picture) {
      DrawPicture(dc, (c.name == "Image1" ? Image1 : Image2).Get(), Bounds(c.box, dpi_), dpi_);
    } else if (c.kind == form::Kind::Label) {
      labels_[next++].Paint(dc, width);
    }
  }
  return 0;
}

// Makes the area around the button's face black like the window. The stock brush is not ours to
// delete.
LRESULT TForm2::OnCtlColor(WPARAM wParam) {
  SetBkColor(reinterpret_cast<HDC>(wParam), RGB(0, 0, 0));
  return reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
}

// Goes through WM_CLOSE so that the button and the caption's close box end in the same FormClose.
void TForm2::Button1Click() {
  SendMessageW(hwnd_, WM_CLOSE, 0, 0);
}

void TForm2::FormClose() {
  // Enabled first, so the main window takes the activation back.
  EnableWindow(mainWindow_, TRUE);
  // Has to precede hiding, because KeepPlace skips a window that is not visible.
  KeepPlace();
  ShowWindow(hwnd_, SW_HIDE);
}

// True means the message is used up and must not be dispatched. A push button outside a dialog
// loop answers Space but not Enter, so Enter is turned into a click.
bool TForm2::PreTranslate(const MSG& msg) {
  if (msg.message == WM_KEYDOWN && msg.wParam == VK_RETURN && msg.hwnd == Button1) {
    SendMessageW(Button1, BM_CLICK, 0, 0);
    return true;
  }
  // One control only: Tab keeps the focus on it. Esc does nothing.
  if (msg.message == WM_KEYDOWN && (msg.wParam == VK_TAB || msg.wParam == VK_ESCAPE)) return true;
  return false;
}

}  // namespace pirkamero::win
