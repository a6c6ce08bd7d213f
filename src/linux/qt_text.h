// UTF-8 inside, QString at Qt's edge.
#pragma once

#include <QRect>
#include <QString>
#include <string_view>

#include "form.h"

namespace pirkamero::linux {

inline QString Q(std::string_view s) {
  return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// A box of the layout, at 96 dots per inch as the window is laid out.
inline QRect Bounds(const form::Box& box) {
  return {box.left, box.top, box.width, box.height};
}

}  // namespace pirkamero::linux
