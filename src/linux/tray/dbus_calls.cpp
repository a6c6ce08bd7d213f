/*
 * Checks calls from the bus and answers them for the exported objects. DispatchBusCall finds the
 * call's entry with FindBusMethod, has AcceptableCall compare the signature and the text sizes,
 * and only then reads arguments. Property calls are answered here, the object's own go to its
 * callback, and BusCall sends the replies. Arrays that Qt leaves undecoded are checked later, when
 * the callback reads them.
 */
#include "dbus_calls.h"

#include <QDBusArgument>
#include <QDBusVariant>
#include <QLatin1StringView>

namespace pirkamero::linux {
namespace {

// Views the same characters without a copy, so the text must outlive the result.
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
  // The object's own table comes first, so its entry wins when a message names no interface and
  // both tables know the member.
  for (const std::span<const BusMethod> table :
       {methods, std::span<const BusMethod>(kStandardBusMethods)}) {
    for (const BusMethod& method : table) {
      if (member != View(method.member)) continue;
      if (interface.isEmpty() || interface == View(method.interface)) return &method;
    }
  }
  return nullptr;
}

bool AcceptableCall(const BusMethod& method, const QDBusMessage& message) {
  // Must come first: callers index and convert the arguments relying on this match.
  if (message.signature() != View(method.signature)) return false;
  for (const QVariant& argument : message.arguments()) {
    if (argument.metaType() == QMetaType::fromType<QString>() &&
        !TextWithinCap(argument.toString())) {
      return false;
    }
    // An "as" argument arrives as a QStringList, but an "ai" one arrives as an undecoded
    // QDBusArgument and passes here; ReadBusArray applies its cap.
    if (argument.metaType() == QMetaType::fromType<QStringList>() &&
        !NamesWithinCaps(argument.toStringList())) {
      return false;
    }
  }
  return true;
}

// Both tests are needed: 4096 letters "é" are 4096 units and pass the first, but take 8192 bytes
// and fail the second.
bool TextWithinCap(const QString& text) {
  // A UTF-16 unit is at least one byte of UTF-8: the long ones are refused
  // before they are converted.
  return text.size() <= kMaxBusTextBytes && text.toUtf8().size() <= kMaxBusTextBytes;
}

// The reader refuses no element, so only a wrong type or too many ids give nullopt; an empty array
// gives an empty list.
std::optional<QList<int>> ReadIds(const QVariant& argument) {
  return ReadBusArray<int>(argument, QLatin1StringView("ai"), [](const QDBusArgument& in, int& id) {
    in >> id;
    return true;
  });
}

bool BusCall::Reply(const QVariantList& out) const {
  connection_.send(message_.createReply(out));
  return true;
}

bool BusCall::Refuse(const QString& why) const {
  return Fail(QDBusError::InvalidArgs, why);
}

// True even for an error: the message has had its answer, and Qt must not send another.
bool BusCall::Fail(QDBusError::ErrorType error, const QString& why) const {
  connection_.send(message_.createErrorReply(error, why));
  return true;
}

bool DispatchBusCall(std::span<const BusMethod> methods, const QDBusMessage& message,
                     const QDBusConnection& connection,
                     const std::function<QVariantMap()>& properties,
                     const std::function<bool(const BusCall&)>& answer) {
  const BusMethod* method = FindBusMethod(methods, message);
  if (method == nullptr) return false;
  // Holds only references to the message and the connection, so work put off until later must copy
  // what it needs.
  const BusCall call(message, connection);
  if (!AcceptableCall(*method, message)) {
    // A GetProperty with other arguments is told "GetProperty takes (is)".
    return call.Refuse(QString("%1 takes (%2)").arg(message.member(), View(method->signature)));
  }
  // Comes after the check above, so an Introspect with arguments is refused and not passed on.
  if (method->interface == kIntrospectableInterface) return false;
  if (method->interface != kPropertiesInterface) return answer(call);

  const QString member = message.member();
  if (member == "Get") {
    const QVariantMap all = properties();
    const QString name = call.Args()[1].toString();
    if (!all.contains(name)) return call.Refuse("no such property");
    // Get's result is a variant on the bus, hence the QDBusVariant around the value.
    return call.Reply({QVariant::fromValue(QDBusVariant(all.value(name)))});
  }
  if (member == "GetAll") return call.Reply({properties()});
  // Of the Properties calls only Set is left here.
  return call.Fail(QDBusError::PropertyReadOnly, "read only");
}

bool ActivationTokenAcceptable(const QString& token) {
  // The size counts UTF-16 units, which equals bytes for any token that passes the ASCII test
  // below.
  if (token.isEmpty() || token.size() > kMaxActivationTokenBytes) return false;
  for (const QChar c : token) {
    if (c.unicode() < 0x21 || c.unicode() > 0x7e) return false;
  }
  return true;
}

}  // namespace pirkamero::linux
