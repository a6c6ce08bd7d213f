/*
 * Chooses font heights by measuring: FittingPixels gets a callback that tells the width at a given
 * height. Painted texts are measured on a device context, buttons by asking the control itself.
 * Both take their fonts from FittedFonts, so a height tried twice costs one font.
 */
#include "text_fit.h"

#include "dpi_scale.h"
#include "window_font.h"

namespace pirkamero::win {
namespace {

int TextWidth(HDC dc, HFONT font, const std::wstring& text) {
  Selected select(dc, font);
  SIZE extent{};
  GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &extent);
  return extent.cx;
}

// 0 when the control cannot tell (comctl32 before version 6).
int IdealWidth(HWND button) {
  SIZE ideal{};  // no width limit: one line
  if (!SendMessageW(button, BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal))) return 0;
  return ideal.cx;
}

int ClientWidth(HWND control) {
  RECT client{};
  GetClientRect(control, &client);
  return client.right;
}

}  // namespace

HFONT FittedFonts::At(int pixels, bool bold) {
  // The first request inserts an empty entry, filled below; later insertions into the map leave
  // the handles already given out valid.
  UniqueFont& font = fonts_[{pixels, bold}];
  if (!font) font = MakeWindowFont(pixels, bold);
  return font.Get();
}

int FittingTextPixels(HDC dc, FittedFonts& fonts, const std::wstring& text, int room, int pixels,
                      bool bold) {
  return FittingPixels(pixels, room,
                       [&](int height) { return TextWidth(dc, fonts.At(height, bold), text); });
}

void FitLabelFont(Label& label, HDC dc, FittedFonts& fonts, int limit) {
  if (label.pixels <= 0) return;
  label.font = fonts.At(
      FittingTextPixels(dc, fonts, label.text, label.Room(limit), label.pixels, label.bold),
      label.bold);
}

void FitButtonFont(HWND button, FittedFonts& fonts, int pixels) {
  const int room = ClientWidth(button);
  const int chosen = FittingPixels(pixels, room, [&](int height) {
    // The button measures with the font it holds, so each trial height must be set before asking.
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.At(height)), FALSE);
    const int ideal = IdealWidth(button);
    // An unknown width counts as exactly fitting, which ends the shrinking.
    return ideal > 0 ? ideal : room;
  });
  // The last trial may have left another height set.
  SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.At(chosen)), FALSE);
}

}  // namespace pirkamero::win
