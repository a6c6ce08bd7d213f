// Text on the screen, matched against the letters drawn in a face, and
// the lines a static control breaks its text into.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "probe.h"

namespace winprobe {
namespace {

// A bitmap of W x H compatible with the screen, selected into a memory DC
// for drawing; released with it.
class Canvas {
 public:
  Canvas(int w, int h)
      : w_(w),
        h_(h),
        screen_(GetDC(nullptr)),
        memory_(CreateCompatibleDC(screen_)),
        bitmap_(CreateCompatibleBitmap(screen_, w, h)),
        old_(SelectObject(memory_, bitmap_)) {}
  ~Canvas() {
    SelectObject(memory_, old_);
    DeleteObject(bitmap_);
    DeleteDC(memory_);
    ReleaseDC(nullptr, screen_);
  }
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  HDC Screen() const { return screen_; }
  HDC Dc() const { return memory_; }

  // 32-bit pixels, top row first.
  std::vector<std::uint32_t> Pixels() const {
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = w_;
    info.bmiHeader.biHeight = -h_;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w_) * static_cast<std::size_t>(h_));
    // The bitmap must not be selected into a DC while its bits are read.
    SelectObject(memory_, old_);
    GetDIBits(memory_, bitmap_, 0, static_cast<UINT>(h_), pixels.data(), &info, DIB_RGB_COLORS);
    SelectObject(memory_, bitmap_);
    return pixels;
  }

 private:
  int w_;
  int h_;
  HDC screen_;
  HDC memory_;
  HBITMAP bitmap_;
  HGDIOBJ old_;
};

// The screen's pixels in a box; GDI reads them from the X server.
std::vector<std::uint32_t> ScreenBox(POINT origin, int w, int h) {
  const Canvas canvas(w, h);
  BitBlt(canvas.Dc(), 0, 0, w, h, canvas.Screen(), origin.x, origin.y, SRCCOPY);
  return canvas.Pixels();
}

HFONT Face(const wchar_t* face, int px, bool bold) {
  return CreateFontW(-px, 0, 0, 0, bold ? FW_BOLD : FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                     VARIABLE_PITCH | FF_SWISS, face);
}

// The largest height from `px` down to 8 at which TEXT in the face is at
// most `w` wide.
int FittingPx(const wchar_t* face, int px, bool bold, int w, const std::wstring& text) {
  HDC screen = GetDC(nullptr);
  for (; px > 8; --px) {
    HFONT font = Face(face, px, bold);
    HGDIOBJ old = SelectObject(screen, font);
    SIZE extent{};
    GetTextExtentPoint32W(screen, text.c_str(), static_cast<int>(text.size()), &extent);
    SelectObject(screen, old);
    DeleteObject(font);
    if (extent.cx <= w) break;
  }
  ReleaseDC(nullptr, screen);
  return px;
}

// TEXT drawn white on black as a label draws it: one line, centred, at the top.
std::vector<std::uint32_t> Rendered(const wchar_t* face, int w, int h, int px, bool bold,
                                    const std::wstring& text) {
  const Canvas canvas(w, h);
  RECT box{0, 0, w, h};
  FillRect(canvas.Dc(), &box, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  HFONT font = Face(face, px, bold);
  HGDIOBJ oldFont = SelectObject(canvas.Dc(), font);
  SetTextColor(canvas.Dc(), RGB(255, 255, 255));
  SetBkMode(canvas.Dc(), TRANSPARENT);
  DrawTextW(canvas.Dc(), text.c_str(), static_cast<int>(text.size()), &box,
            DT_CENTER | DT_TOP | DT_SINGLELINE | DT_NOPREFIX);
  SelectObject(canvas.Dc(), oldFont);
  DeleteObject(font);
  return canvas.Pixels();
}

int Channel(std::uint32_t pixel, int shift) {
  return static_cast<int>((pixel >> shift) & 0xFF);
}

// The colour most pixels have: the ground the text is drawn on.
std::uint32_t Ground(const std::vector<std::uint32_t>& pixels) {
  std::map<std::uint32_t, int> counts;
  for (std::uint32_t pixel : pixels) ++counts[pixel & 0xFFFFFF];
  return std::max_element(counts.begin(), counts.end(),
                          [](const auto& a, const auto& b) { return a.second < b.second; })
      ->first;
}

}  // namespace

int TextMatch(HWND window, int x, int y, int w, int h, int px, bool fit, bool bold,
              std::uint32_t rgb, const std::wstring& text) {
  if (w <= 0 || h <= 0) return 2;
  POINT origin{x, y};
  ClientToScreen(window, &origin);
  const auto shown = ScreenBox(origin, w, h);
  const std::uint32_t ground = Ground(shown);
  // A letter's pixel covers at least a quarter of the way from the ground
  // to the text's colour (smoothed edges count as far as they are inked).
  std::vector<bool> have(shown.size());
  for (std::size_t i = 0; i < shown.size(); ++i) {
    long along = 0;
    long span = 0;
    for (int shift : {0, 8, 16}) {
      const long toText = Channel(rgb, shift) - Channel(ground, shift);
      along += toText * (Channel(shown[i], shift) - Channel(ground, shift));
      span += toText * toText;
    }
    have[i] = span > 0 && along * 4 >= span;
  }
  const bool dump = std::getenv("WINPROBE_DUMP") != nullptr;
  int best = 0;
  int bestPx = px;
  std::wstring bestFace;
  for (const wchar_t* face : {L"MS Sans Serif", L"Microsoft Sans Serif", L"Tahoma"}) {
    const int facePx = fit ? FittingPx(face, px, bold, w, text) : px;
    const auto expected = Rendered(face, w, h, facePx, bold, text);
    int both = 0;
    int either = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) {
      const bool want = Channel(expected[i], 8) >= 64;
      both += want && have[i];
      either += want || have[i];
      if (dump) {
        std::fputc(want ? (have[i] ? '#' : '-') : (have[i] ? '+' : '.'), stderr);
        if ((i + 1) % static_cast<std::size_t>(w) == 0) std::fputc('\n', stderr);
      }
    }
    const int score = either ? both * 100 / either : 0;
    if (dump) std::fprintf(stderr, "%s: %d\n", Utf8(face).c_str(), score);
    if (score > best) {
      best = score;
      bestPx = facePx;
      bestFace = face;
    }
  }
  std::printf("%d\t%s\t%d\n", best, Utf8(bestFace).c_str(), bestPx);
  return 0;
}

namespace {

// A font of the given description selected into a screen DC while it lives.
class ScreenFont {
 public:
  explicit ScreenFont(const LOGFONTW& description)
      : dc_(GetDC(nullptr)),
        font_(CreateFontIndirectW(&description)),
        old_(SelectObject(dc_, font_)) {}
  ~ScreenFont() {
    SelectObject(dc_, old_);
    DeleteObject(font_);
    ReleaseDC(nullptr, dc_);
  }
  ScreenFont(const ScreenFont&) = delete;
  ScreenFont& operator=(const ScreenFont&) = delete;

  HDC Dc() const { return dc_; }

 private:
  HDC dc_;
  HFONT font_;
  HGDIOBJ old_;
};

// The font a control draws with. A font handle of another process may not
// be readable here; a message box's texts then use the system's message font.
LOGFONTW FontOf(HWND control) {
  LOGFONTW description{};
  DWORD_PTR font = 0;
  if (SendMessageTimeoutW(control, WM_GETFONT, 0, 0, SMTO_ABORTIFHUNG, 2000, &font) && font &&
      GetObjectW(reinterpret_cast<HFONT>(font), sizeof description, &description)) {
    return description;
  }
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof metrics;
  SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
  return metrics.lfMessageFont;
}

}  // namespace

// What a static control's layout makes of its text: the lines it breaks it
// into at its width, and whether they fit in its box.
int Lines(HWND window) {
  for (HWND child : Children(window)) {
    if (ClassOf(child) != L"Static") continue;
    const std::wstring text = TextOf(child);
    if (text.empty()) continue;
    RECT box{};
    GetClientRect(child, &box);
    const ScreenFont font(FontOf(child));
    TEXTMETRICW metrics{};
    GetTextMetricsW(font.Dc(), &metrics);
    const bool noPrefix = (GetWindowLongPtrW(child, GWL_STYLE) & SS_NOPREFIX) != 0;
    RECT laid{0, 0, box.right, 0};
    DrawTextW(font.Dc(), text.c_str(), static_cast<int>(text.size()), &laid,
              DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS | (noPrefix ? DT_NOPREFIX : 0));
    const int height = metrics.tmHeight > 0 ? static_cast<int>(metrics.tmHeight) : 1;
    const int lines = (laid.bottom + height / 2) / height;
    const bool fits = laid.bottom <= box.bottom && laid.right <= box.right;
    std::printf("%d\t%d\t%s\n", lines, fits ? 1 : 0, Utf8(text).c_str());
  }
  return 0;
}

}  // namespace winprobe
