#include "win_text.h"

#include <utility>

namespace pirkamero::win {

std::wstring Widen(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring out(static_cast<std::size_t>(length), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, out.data(), length);
  return out;
}

std::string Narrow(std::wstring_view utf16) {
  if (utf16.empty()) return {};
  const int size = static_cast<int>(utf16.size());
  const int length =
      WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
  std::string out(static_cast<std::size_t>(length), '\0');
  WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, out.data(), length, nullptr, nullptr);
  return out;
}

namespace {

// What the conversion may be asked for depends on the code page: these
// take no flags at all and refuse any with ERROR_INVALID_FLAGS.
bool TakesNoFlags(UINT codePage) {
  switch (codePage) {
    case 42:  // Symbol
    case 50220:
    case 50221:
    case 50222:
    case 50225:
    case 50227:
    case 50229:
    case 52936:
    case 65000:  // UTF-7
      return true;
    default:
      return codePage >= 57002 && codePage <= 57011;
  }
}

DWORD FlagsFor(UINT codePage) {
  // UTF-8 (the ANSI code page when "Use Unicode UTF-8 for worldwide
  // language support" is on) and GB18030 take 0 or WC_ERR_INVALID_CHARS
  // only. Both spell every character, so there is no look-alike to keep
  // out; and an unpaired surrogate, which text from UTF-8 never holds, had
  // better become U+FFFD than cost the line.
  if (codePage == CP_UTF8 || codePage == 54936 || TakesNoFlags(codePage)) return 0;
  // No look-alike letters: what the code page lacks becomes its default
  // character.
  return WC_NO_BEST_FIT_CHARS;
}

}  // namespace

CodePageText ToCodePage(std::string_view utf8, UINT codePage, WideCharToMultiByteFn convert) {
  if (utf8.empty()) return {};
  const std::wstring wide = Widen(utf8);
  if (wide.empty()) return {{}, GetLastError()};
  const int size = static_cast<int>(wide.size());
  const DWORD flags = FlagsFor(codePage);
  const int length = convert(codePage, flags, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (length <= 0) return {{}, GetLastError()};
  std::string out(static_cast<std::size_t>(length), '\0');
  if (convert(codePage, flags, wide.data(), size, out.data(), length, nullptr, nullptr) != length) {
    return {{}, GetLastError()};
  }
  return {std::move(out), ERROR_SUCCESS};
}

CodePageText ToAnsi(std::string_view utf8) {
  return ToCodePage(utf8, GetACP());
}

}  // namespace pirkamero::win
