/*
 * Fills one marker in a format by cutting the text around its first occurrence.
 */
#include "text_format.h"

namespace pirkamero {
namespace {

std::string Fill(std::string_view format, std::string_view marker, std::string_view value) {
  const auto at = format.find(marker);
  // Without the marker the format comes back unchanged and the value is dropped.
  if (at == std::string_view::npos) return std::string(format);
  std::string out;
  out.reserve(format.size() + value.size());
  // The value is not searched again, so a "%s" inside it stays as text.
  out.append(format.substr(0, at)).append(value).append(format.substr(at + marker.size()));
  return out;
}

}  // namespace

std::string FillNumber(std::string_view format, std::int64_t value) {
  return Fill(format, "%d", std::to_string(value));
}

std::string FillText(std::string_view format, std::string_view value) {
  return Fill(format, "%s", value);
}

}  // namespace pirkamero
