#include "form.h"

#include <cstdlib>

namespace pirkamero::form {

const Control& detail::NoSuchControl(std::string_view) {
  std::abort();
}

std::string KeyText(char32_t key) {
  std::string out;
  const auto byte = [&out](char32_t bits) { out.push_back(static_cast<char>(bits)); };
  if (key < 0x80) {
    byte(key);
  } else if (key < 0x800) {
    byte(0xC0 | (key >> 6));
    byte(0x80 | (key & 0x3F));
  } else if (key < 0x10000) {
    byte(0xE0 | (key >> 12));
    byte(0x80 | ((key >> 6) & 0x3F));
    byte(0x80 | (key & 0x3F));
  } else {
    byte(0xF0 | (key >> 18));
    byte(0x80 | ((key >> 12) & 0x3F));
    byte(0x80 | ((key >> 6) & 0x3F));
    byte(0x80 | (key & 0x3F));
  }
  return out;
}

std::string WithAccessKey(std::string_view text, char32_t key) {
  const std::string mark = key == kNoKey ? std::string() : KeyText(key);
  const std::size_t at = mark.empty() ? std::string_view::npos : text.find(mark);
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (i == at) out.push_back('&');
    if (text[i] == '&') out.push_back('&');
    out.push_back(text[i]);
  }
  return out;
}

}  // namespace pirkamero::form
