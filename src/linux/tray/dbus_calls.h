// What the tray's exported objects accept from a peer on the bus: each
// object lists its calls with the signature they take, and nothing is read
// from a message before its signature matches. The caps on what a peer may
// send sit here, far beyond what any panel sends.
#pragma once

#include <QByteArray>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <span>
#include <string_view>

namespace pirkamero::linux {

// Ids, property names or events in one call.
inline constexpr qsizetype kMaxBusItems = 1024;
// One string (a property name, an event's id, an interface name), in
// UTF-8 bytes.
inline constexpr qsizetype kMaxBusTextBytes = 4096;
// An activation token: compositors hand out a few dozen characters.
inline constexpr qsizetype kMaxActivationTokenBytes = 256;

inline constexpr auto kPropertiesInterface = "org.freedesktop.DBus.Properties";
inline constexpr auto kIntrospectableInterface = "org.freedesktop.DBus.Introspectable";

// One call an object answers: its interface, its name and the signature of
// what it takes.
struct BusMethod {
  std::string_view interface;
  std::string_view member;
  std::string_view signature;
};

// The standard interfaces' calls, which every object answers besides its
// own.
inline constexpr BusMethod kStandardBusMethods[] = {
    {kPropertiesInterface, "Get", "ss"},
    {kPropertiesInterface, "GetAll", "s"},
    {kPropertiesInterface, "Set", "ssv"},
    {kIntrospectableInterface, "Introspect", ""},
};

// The entry of a call in METHODS, or else among the standard calls: by
// interface and name, or by name alone when the message names no
// interface. Null when the object has no such call.
const BusMethod* FindBusMethod(std::span<const BusMethod> methods, const QDBusMessage& message);

// Whether a message may be read as METHOD: its signature is the one listed
// and its strings and string lists are within the caps. No descriptor ('h')
// is ever taken: no listed signature holds one.
bool AcceptableCall(const BusMethod& method, const QDBusMessage& message);

bool TextWithinCap(const QString& text);

// An array argument of SIGNATURE with at most kMaxBusItems elements, each
// read by READ, which may refuse one (false); nothing is read past the cap
// or a refused element.
template <typename T, typename ReadOne>
std::optional<QList<T>> ReadBusArray(const QVariant& argument, QLatin1StringView signature,
                                     ReadOne read) {
  if (argument.metaType() != QMetaType::fromType<QDBusArgument>()) return std::nullopt;
  const QDBusArgument in = argument.value<QDBusArgument>();
  if (in.currentSignature() != signature) return std::nullopt;
  QList<T> items;
  bool accepted = true;
  in.beginArray();
  while (!in.atEnd()) {
    T item{};
    if (items.size() == kMaxBusItems || !read(in, item)) {
      accepted = false;
      break;
    }
    items.append(item);
  }
  in.endArray();
  if (!accepted) return std::nullopt;
  return items;
}

// An "ai" argument with at most kMaxBusItems ids; nothing past the cap.
std::optional<QList<int>> ReadIds(const QVariant& argument);

// A call an object has taken in, its arguments already as its entry lists
// them, answered on the connection it came by. Reply and Refuse return
// true, for handleMessage.
class BusCall {
 public:
  BusCall(const QDBusMessage& message, const QDBusConnection& connection)
      : message_(message), connection_(connection) {}

  QString Member() const { return message_.member(); }
  QVariantList Args() const { return message_.arguments(); }
  bool Reply(const QVariantList& out = {}) const;
  // Answers org.freedesktop.DBus.Error.InvalidArgs.
  bool Refuse(const QString& why) const;
  bool Fail(QDBusError::ErrorType error, const QString& why) const;

 private:
  const QDBusMessage& message_;
  const QDBusConnection& connection_;
};

// An exported object's handleMessage. A call not in METHODS, and
// introspection, which Qt answers from the object's introspect(), are left
// to Qt (false). A call whose arguments are not what its entry takes is
// refused. org.freedesktop.DBus.Properties is answered from PROPERTIES,
// every one read-only; every other call goes to ANSWER.
bool DispatchBusCall(std::span<const BusMethod> methods, const QDBusMessage& message,
                     const QDBusConnection& connection,
                     const std::function<QVariantMap()>& properties,
                     const std::function<bool(const BusCall&)>& answer);

// The token a panel hands over for the next activation, when it is one:
// printable ASCII without spaces, at most kMaxActivationTokenBytes.
bool ActivationTokenAcceptable(const QString& token);

}  // namespace pirkamero::linux
