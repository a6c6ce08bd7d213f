/*
 * Makes the window font by trying a list of faces in order. Create always asks GDI by name, and
 * Suits checks what GDI really supplied, since a missing face is silently replaced by another. The
 * first face that passes is returned.
 */
#include "window_font.h"

#include <cwchar>
#include <string_view>

namespace pirkamero::win {
namespace {

UniqueFont Create(const wchar_t* face, int pixelHeight, bool bold, bool aliased) {
  LOGFONTW lf{};
  // Negative asks for the character height without internal leading: 13 becomes -13.
  lf.lfHeight = -pixelHeight;
  lf.lfWeight = bold ? FW_BOLD : FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_DEFAULT_PRECIS;
  lf.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  lf.lfQuality = aliased ? NONANTIALIASED_QUALITY : DEFAULT_QUALITY;
  lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
  // Copies at most 31 characters; the zeroed structure supplies the terminator.
  wcsncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
  return UniqueFont(CreateFontIndirectW(&lf));
}

// The face asked for is the face given, and it has the Hungarian letters.
bool Suits(HFONT font, const wchar_t* face) {
  WindowDc screen(nullptr);
  Selected select(screen.Get(), font);
  wchar_t got[LF_FACESIZE] = {};
  GetTextFaceW(screen.Get(), LF_FACESIZE, got);
  if (_wcsicmp(got, face) != 0) return false;
  constexpr std::wstring_view letters = L"\u00e1\u00e9\u00f3\u0151\u0171\u00c1";
  WORD glyphs[letters.size()] = {};
  if (GetGlyphIndicesW(screen.Get(), letters.data(), static_cast<int>(letters.size()), glyphs,
                       GGI_MARK_NONEXISTING_GLYPHS) == GDI_ERROR) {
    return false;
  }
  for (const WORD glyph : glyphs) {
    // 0xFFFF marks a letter the font has no glyph for; one is enough to reject it.
    if (glyph == 0xFFFF) return false;
  }
  return true;
}

}  // namespace

UniqueFont MakeWindowFont(int pixelHeight, bool bold, bool aliased) {
  for (const wchar_t* face : {L"MS Sans Serif", L"Microsoft Sans Serif", L"Tahoma"}) {
    UniqueFont font = Create(face, pixelHeight, bold, aliased);
    if (font && Suits(font.Get(), face)) return font;
  }
  // The last resort is returned without the Suits check.
  return Create(L"MS Shell Dlg 2", pixelHeight, bold, aliased);
}

}  // namespace pirkamero::win
