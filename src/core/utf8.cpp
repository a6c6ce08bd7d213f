/*
 * Finds the first or last character of UTF-8 text and converts UTF-16 to UTF-8. Both finders take
 * the expected length from the lead byte and then check the continuation bytes. Broken input never
 * fails: it shrinks to a single byte, or to U+FFFD when it comes from UTF-16.
 */
#include "utf8.h"

namespace pirkamero {
namespace {

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

std::size_t SequenceLength(unsigned char lead) {
  if (lead < 0x80) return 1;
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  // A stray continuation byte or an invalid lead counts as a character of its own, so callers
  // always get at least one byte.
  return 1;
}

}  // namespace

std::string_view FirstCharacter(std::string_view text) {
  if (text.empty()) return text;
  std::size_t length = SequenceLength(static_cast<unsigned char>(text[0]));
  // A sequence cut off by the end of the text yields its lead byte alone.
  if (length > text.size()) length = 1;
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuation(static_cast<unsigned char>(text[i]))) return text.substr(0, 1);
  }
  return text.substr(0, length);
}

char32_t LastCodePoint(std::string_view text) {
  if (text.empty()) return 0;
  std::size_t start = text.size() - 1;
  // Steps back three bytes at most, since no sequence is longer than four.
  while (start > 0 && text.size() - start < 4 &&
         IsContinuation(static_cast<unsigned char>(text[start]))) {
    --start;
  }
  const std::string_view last = text.substr(start);
  const auto lead = static_cast<unsigned char>(last[0]);
  // The bytes found must form exactly one sequence. With "a" followed by 0x80 the lead asks for
  // one byte but two were found, so 0x80 is returned.
  if (SequenceLength(lead) != last.size() || FirstCharacter(last).size() != last.size()) {
    return static_cast<unsigned char>(text.back());
  }
  if (last.size() == 1) return lead;
  // The mask keeps the lead's payload bits: 0x1F for two bytes, 0x0F for three, 0x07 for four. C3
  // A9 gives 3, then 3 * 64 + 0x29 = 0xE9.
  char32_t code = lead & (0x7F >> last.size());
  for (std::size_t i = 1; i < last.size(); ++i) {
    code = (code << 6) | (static_cast<unsigned char>(last[i]) & 0x3F);
  }
  return code;
}

std::string Utf8FromUtf16(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if (code >= 0xD800 && code <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      // The increment consumes the low surrogate as well. D83D DE00 gives 0x10000 + 0xF400 + 0x200
      // = 0x1F600.
      code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (code >= 0xD800 && code <= 0xDFFF) {
      code = 0xFFFD;
    }
    if (code < 0x80) {
      out += static_cast<char>(code);
    } else if (code < 0x800) {
      out += static_cast<char>(0xC0 | (code >> 6));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
      out += static_cast<char>(0xE0 | (code >> 12));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (code >> 18));
      out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (code & 0x3F));
    }
  }
  return out;
}

}  // namespace pirkamero
