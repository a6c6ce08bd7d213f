/*
 * Reduces a path to its file name up to the first dot and lowers ASCII capitals past the first
 * character.
 */
#include "app_title.h"

#include "utf8.h"

namespace pirkamero {

std::string DefaultTitle(std::string_view executableFileName) {
  const auto slash = executableFileName.find_last_of("/\\");
  if (slash != std::string_view::npos) executableFileName.remove_prefix(slash + 1);
  const std::string_view stem = executableFileName.substr(0, executableFileName.find('.'));
  const std::string_view first = FirstCharacter(stem);
  std::string out(first);
  for (const char c : stem.substr(first.size())) {
    // UTF-8 bytes of accented letters pass through unchanged.
    out += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  }
  return out;
}

}  // namespace pirkamero
