#include "dbus_calls.h"

#include <QDBusArgument>
#include <QLatin1StringView>

namespace pirkamero::linux {
namespace {

QLatin1StringView View(std::string_view s) {
  return QLatin1StringView(s.data(), static_cast<qsizetype>(s.size()));
}

bool NamesWithinCaps(const QStringList& names) {
  if (names.size() > kMaxBusItems) return false;
  for (const QString& name : names) {
    if (!TextWithinCap(name)) return false;
  }
  return true;
}

}  // namespace

const BusMethod* FindBusMethod(std::span<const BusMethod> methods, const QDBusMessage& message) {
  const QString interface = message.interface();
  const QString member = message.member();
  for (const BusMethod& method : methods) {
    if (member != View(method.member)) continue;
    if (interface.isEmpty() || interface == View(method.interface)) return &method;
  }
  return nullptr;
}

bool AcceptableCall(const BusMethod& method, const QDBusMessage& message) {
  if (message.signature() != View(method.signature)) return false;
  for (const QVariant& argument : message.arguments()) {
    if (argument.metaType() == QMetaType::fromType<QString>() &&
        !TextWithinCap(argument.toString())) {
      return false;
    }
    if (argument.metaType() == QMetaType::fromType<QStringList>() &&
        !NamesWithinCaps(argument.toStringList())) {
      return false;
    }
  }
  return true;
}

bool TextWithinCap(const QString& text) {
  // A UTF-16 unit is at least one byte of UTF-8: the long ones are refused
  // before they are converted.
  return text.size() <= kMaxBusTextBytes && text.toUtf8().size() <= kMaxBusTextBytes;
}

std::optional<QList<int>> ReadIds(const QVariant& argument) {
  if (argument.metaType() != QMetaType::fromType<QDBusArgument>()) return std::nullopt;
  const QDBusArgument in = argument.value<QDBusArgument>();
  if (in.currentSignature() != QLatin1StringView("ai")) return std::nullopt;
  QList<int> ids;
  bool withinCap = true;
  in.beginArray();
  while (!in.atEnd()) {
    if (ids.size() == kMaxBusItems) {
      withinCap = false;
      break;
    }
    int id = 0;
    in >> id;
    ids.append(id);
  }
  in.endArray();
  if (!withinCap) return std::nullopt;
  return ids;
}

bool RefuseCall(const QDBusMessage& message, const QDBusConnection& connection,
                const QString& why) {
  connection.send(message.createErrorReply(QDBusError::InvalidArgs, why));
  return true;
}

bool ActivationTokenAcceptable(const QString& token) {
  if (token.isEmpty() || token.size() > kMaxActivationTokenBytes) return false;
  for (const QChar c : token) {
    if (c.unicode() < 0x21 || c.unicode() > 0x7e) return false;
  }
  return true;
}

}  // namespace pirkamero::linux
