// UTF-8 inside, QString at Qt's edge.
#pragma once

#include <QString>
#include <string_view>

namespace pirkamero::linux_edition {

inline QString Q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace pirkamero::linux_edition
