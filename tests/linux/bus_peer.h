// The exported tray objects on a private peer-to-peer bus in this process:
// calls go through a real socket, so they arrive marshalled as a panel's
// do, descriptors included. Helpers to build calls and count descriptors.
#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusServer>
#include <QDBusVirtualObject>
#include <QDir>
#include <QMap>
#include <QTest>
#include <QXmlStreamReader>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

namespace pirkamero::test {

class BusPeer {
 public:
  // OBJECTS: each path with the object answering there.
  explicit BusPeer(std::vector<std::pair<QString, QDBusVirtualObject*>> objects)
      : server_(std::make_unique<QDBusServer>(QString("unix:tmpdir=%1").arg(QDir::tempPath()))),
        name_(QString("peer-%1").arg(++count_)) {
    QObject::connect(server_.get(), &QDBusServer::newConnection,
                     [this, objects](const QDBusConnection& served) {
                       QDBusConnection connection(served);
                       for (const auto& [path, object] : objects) {
                         connection.registerVirtualObject(path, object);
                       }
                       served_ = true;
                     });
    client_ = std::make_unique<QDBusConnection>(
        QDBusConnection::connectToPeer(server_->address(), name_));
    QTRY_VERIFY_WITH_TIMEOUT(served_, 5000);
    // The server tells of a connection as it accepts it, before the two ends
    // have authenticated and agreed whether descriptors may pass; until then
    // the client reports no such capability. An answered Ping (libdbus
    // answers it on every connection) means they have.
    const QDBusMessage ping = client_->call(
        QDBusMessage::createMethodCall(QString(), "/", "org.freedesktop.DBus.Peer", "Ping"),
        QDBus::BlockWithGui, 5000);
    QCOMPARE(ping.type(), QDBusMessage::ReplyMessage);
  }
  ~BusPeer() {
    client_.reset();
    QDBusConnection::disconnectFromPeer(name_);
  }
  BusPeer(const BusPeer&) = delete;
  BusPeer& operator=(const BusPeer&) = delete;

  bool Connected() const { return served_ && client_->isConnected(); }
  bool PassesDescriptors() const {
    return client_->connectionCapabilities() & QDBusConnection::UnixFileDescriptorPassing;
  }

  // A call and its answer, waited for with the event loop running, as the
  // objects answer on this thread.
  QDBusMessage Call(const QString& path, const QString& interface, const QString& member,
                    const QVariantList& args) {
    QDBusMessage call = QDBusMessage::createMethodCall(QString(), path, interface, member);
    call.setArguments(args);
    return client_->call(call, QDBus::BlockWithGui, 5000);
  }

 private:
  static inline int count_ = 0;
  std::unique_ptr<QDBusServer> server_;
  QString name_;
  std::unique_ptr<QDBusConnection> client_;
  bool served_ = false;
};

// The descriptors this process holds now.
inline int OpenDescriptors() {
  return static_cast<int>(
      QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

inline bool IsInvalidArgs(const QDBusMessage& answer) {
  return answer.type() == QDBusMessage::ErrorMessage &&
         answer.errorName() == "org.freedesktop.DBus.Error.InvalidArgs";
}

// Each method of an introspection's interface with the signature of what
// it takes.
inline QMap<QString, QString> InSignatures(const QString& xml) {
  QMap<QString, QString> methods;
  QXmlStreamReader in(xml);
  QString method;
  while (!in.atEnd()) {
    in.readNext();
    if (in.isStartElement() && in.name() == QLatin1String("method")) {
      method = in.attributes().value("name").toString();
      methods.insert(method, QString());
    } else if (in.isEndElement() && in.name() == QLatin1String("method")) {
      method.clear();
    } else if (in.isStartElement() && in.name() == QLatin1String("arg") && !method.isEmpty() &&
               in.attributes().value("direction") == QLatin1String("in")) {
      methods[method] += in.attributes().value("type").toString();
    }
  }
  return in.hasError() ? QMap<QString, QString>() : methods;
}

// The same from an object's table of accepted calls, for one interface.
template <typename Methods>
QMap<QString, QString> ListedSignatures(const Methods& table, std::string_view interface) {
  QMap<QString, QString> listed;
  for (const auto& method : table) {
    if (method.interface != interface) continue;
    listed.insert(QString::fromLatin1(method.member.data(), method.member.size()),
                  QString::fromLatin1(method.signature.data(), method.signature.size()));
  }
  return listed;
}

}  // namespace pirkamero::test
