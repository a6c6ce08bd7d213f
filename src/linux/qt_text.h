// UTF-8 inside, QString at Qt's edge.
#pragma once

#include <QString>
#include <string_view>

namespace pirkamero::linux {

inline QString Q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A menu caption with its access key: the item's first letter.
inline QString WithAccessKey(std::string_view caption) {
  return "&" + Q(caption);
}

}  // namespace pirkamero::linux
