// Texts that would run past their room are drawn smaller until they fit:
// labels measured with the real fonts Wine gives, check boxes and buttons
// by what the common controls (version 6, as the program's manifest binds
// them) lay out.
#include <gtest/gtest.h>

#include <string>

#include "common_controls.h"
#include "dpi.h"
#include "handles.h"
#include "text_fit.h"

namespace pirkamero::win {
namespace {

// The free-memory line of a 64 GB machine, the longest the window shows.
const std::wstring kLongLabel1 =
    L"Felhaszn\u00e1lhat\u00f3 fizikai mem\u00f3ria: 67108864 kB (65536.0 MB)";

int Width(HDC dc, HFONT font, const std::wstring& text) {
  Selected select(dc, font);
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  return extent.cx;
}

int PixelsOf(HFONT font) {
  LOGFONTW description{};
  GetObjectW(font, sizeof description, &description);
  return -description.lfHeight;
}

TEST(FitLabelFontTest, ATextTooWideIsDrawnSmallerUntilItFits) {
  WindowDc screen(nullptr);
  struct Case {
    std::wstring text;
    bool autoSize;
    RECT box;  // at 96 dots per inch
    int limit;
  };
  const Case cases[] = {
      {kLongLabel1, true, {8, 24, 153, 37}, 289},  // Label1 up to the window's edge
      {L"Pirkam\u00e9r\u0151 fejleszt\u0151i", false, {40, 160, 152, 180}, 193},  // fixed box
      {L"Minimum", false, {8, 88, 137, 101}, 289},                                // fits as it is
  };
  for (const UINT dpi : {96u, 120u, 144u, 192u}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(dpi) + " dpi: " + std::to_string(c.text.size()) + " letters");
      FittedFonts fonts;
      const int pixels = Scale(11, dpi);
      Label label{Scale(c.box, dpi), c.text, fonts.At(pixels), 0, c.autoSize, true, pixels, false};
      const int limit = Scale(c.limit, dpi);
      const int room = label.Room(limit);
      const int before = Width(screen.Get(), label.font, c.text);
      FitLabelFont(label, screen.Get(), fonts, limit);
      const int after = Width(screen.Get(), label.font, c.text);
      EXPECT_LE(after, room);
      if (before <= room) {
        EXPECT_EQ(PixelsOf(label.font), pixels);  // nothing changes for a text that fits
      } else {
        // The largest that fits: a pixel more would not.
        EXPECT_LT(PixelsOf(label.font), pixels);
        EXPECT_GT(Width(screen.Get(), fonts.At(PixelsOf(label.font) + 1), c.text), room);
      }
      if (c.autoSize) {
        EXPECT_LE(label.PaintArea(screen.Get(), limit).right, limit);
      }
    }
  }
}

// Comctl32 version 6 for the threads' windows, as the program's manifest
// asks for it.
class CommonControls6 {
 public:
  CommonControls6() {
    ACTCTXW context{};
    context.cbSize = sizeof context;
    context.lpSource = PIRKAMERO_MANIFEST;
    context_ = CreateActCtxW(&context);
    if (context_ != INVALID_HANDLE_VALUE) ActivateActCtx(context_, &cookie_);
    library_ = LoadCommonControls();
  }
  ~CommonControls6() {
    library_.Reset();
    if (context_ == INVALID_HANDLE_VALUE) return;
    DeactivateActCtx(0, cookie_);
    ReleaseActCtx(context_);
  }
  bool Active() const { return context_ != INVALID_HANDLE_VALUE && library_; }

 private:
  HANDLE context_ = INVALID_HANDLE_VALUE;
  ULONG_PTR cookie_ = 0;
  UniqueModule library_;
};

TEST(FitButtonFontTest, ACheckBoxTextFitsByTheControlsOwnLayout) {
  WNDCLASSW parentClass{};
  parentClass.lpfnWndProc = DefWindowProcW;
  parentClass.hInstance = GetModuleHandleW(nullptr);
  parentClass.lpszClassName = L"FitButtonFontTestParent";
  RegisterClassW(&parentClass);
  HWND parent = CreateWindowExW(0, parentClass.lpszClassName, L"", WS_POPUP, 0, 0, 600, 400,
                                nullptr, nullptr, parentClass.hInstance, nullptr);
  ASSERT_TRUE(parent);
  CommonControls6 controls;
  ASSERT_TRUE(controls.Active());
  // The box is as wide as the control's own layout of the text needs at
  // `smallerBy` pixels below the window font's height: 0 fits as it is;
  // -1 is a box too narrow even for the smallest height.
  struct Case {
    const wchar_t* text;
    DWORD style;
    int smallerBy;
  };
  const Case cases[] = {
      {L"Automatikus ind\u00edt\u00e1s", BS_AUTOCHECKBOX, 0},
      {L"Automatikus ind\u00edt\u00e1s", BS_AUTOCHECKBOX, 2},
      {L"Null\u00e1z", BS_PUSHBUTTON, 0},
      {L"Null\u00e1z", BS_PUSHBUTTON, 3},
      {L"Automatikus ind\u00edt\u00e1s", BS_AUTOCHECKBOX, -1},
  };
  for (const UINT dpi : {96u, 144u}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::to_string(dpi) + " dpi, " + std::to_string(c.smallerBy) + " smaller");
      FittedFonts fonts;
      const int pixels = Scale(11, dpi);
      HWND button = CreateWindowExW(0, L"Button", c.text, WS_CHILD | c.style, 0, 0, 1000,
                                    Scale(17, dpi), parent, nullptr, nullptr, nullptr);
      ASSERT_TRUE(button);
      auto idealAt = [&](int height) {
        SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.At(height)), FALSE);
        SIZE ideal{};
        EXPECT_TRUE(SendMessageW(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal)));
        return static_cast<int>(ideal.cx);
      };
      const int width =
          c.smallerBy < 0 ? idealAt(kSmallestTextPixels) - 1 : idealAt(pixels - c.smallerBy);
      SetWindowPos(button, nullptr, 0, 0, width, Scale(17, dpi), SWP_NOMOVE | SWP_NOZORDER);
      SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.At(pixels)), FALSE);

      FitButtonFont(button, fonts, pixels);
      const int chosen = PixelsOf(reinterpret_cast<HFONT>(SendMessageW(button, WM_GETFONT, 0, 0)));
      if (c.smallerBy < 0) {
        EXPECT_EQ(chosen, kSmallestTextPixels);  // cut at the smallest
      } else {
        EXPECT_LE(idealAt(chosen), width);
        EXPECT_GE(chosen, pixels - c.smallerBy);  // the largest that fits
        if (chosen < pixels) {
          EXPECT_GT(idealAt(chosen + 1), width);
        }
        if (c.smallerBy > 0) {
          EXPECT_LT(chosen, pixels);
        }
      }
      DestroyWindow(button);
    }
  }
  DestroyWindow(parent);
}

}  // namespace
}  // namespace pirkamero::win
