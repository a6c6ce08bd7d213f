// Small helpers for the UTF-8 text used inside the program.
#pragma once

#include <string>
#include <string_view>

namespace pirkamero {

// The first character (one code point, all of its bytes), or "" for "".
std::string_view FirstCharacter(std::string_view text);

// The code point of the last character, or 0 for "". A broken sequence at
// the end counts as its last byte.
char32_t LastCodePoint(std::string_view text);

// UTF-16 as UTF-8; a lone surrogate becomes U+FFFD, as Windows converts it.
std::string Utf8FromUtf16(std::u16string_view text);

}  // namespace pirkamero
