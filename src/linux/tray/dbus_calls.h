// What the tray's exported objects accept from a peer on the bus: each
// object lists its calls with the signature they take, and nothing is read
// from a message before its signature matches. The caps on what a peer may
// send sit here, far beyond what any panel sends.
#pragma once

#include <QByteArray>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QList>
#include <QStringList>
#include <QVariant>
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

// The entry of a call in METHODS: by interface and name, or by name alone
// when the message names no interface. Null when the object has no such
// call.
const BusMethod* FindBusMethod(std::span<const BusMethod> methods, const QDBusMessage& message);

// Whether a message may be read as METHOD: its signature is the one listed
// and its strings and string lists are within the caps. No descriptor ('h')
// is ever taken: no listed signature holds one.
bool AcceptableCall(const BusMethod& method, const QDBusMessage& message);

bool TextWithinCap(const QString& text);

// An "ai" argument with at most kMaxBusItems ids; nothing past the cap.
std::optional<QList<int>> ReadIds(const QVariant& argument);

// Answers org.freedesktop.DBus.Error.InvalidArgs; true, for handleMessage.
bool RefuseCall(const QDBusMessage& message, const QDBusConnection& connection, const QString& why);

// The token a panel hands over for the next activation, when it is one:
// printable ASCII without spaces, at most kMaxActivationTokenBytes.
bool ActivationTokenAcceptable(const QString& token);

}  // namespace pirkamero::linux
