// The tray's exported D-Bus objects (the StatusNotifierItem and the menu)
// against any call a peer can send: a path, an interface and a name from
// the ones they answer and a few others, and arguments of any type, nested
// arrays, structs, dictionaries and variants, descriptors included. Each
// call goes through a real socket from a libdbus peer to the objects on a
// QDBusServer, so they get what a panel's message gives them. Properties:
// no crash, an answer to every call, and no descriptor left behind.
#include <dbus/dbus.h>
#include <fcntl.h>
#include <sanitizer/common_interface_defs.h>
#include <unistd.h>

#include <QAction>
#include <QDBusConnection>
#include <QDBusServer>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QGuiApplication>
#include <QThread>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "dbus_call_builder.h"
#include "dbus_menu.h"
#include "fuzz_check.h"
#include "status_notifier_item.h"

using namespace pirkamero::linux;
using namespace dbus_call;

namespace {

constexpr qint64 kAnswerWithinMs = 5000;

int OpenDescriptors() {
  return static_cast<int>(
      QDir("/proc/self/fd").entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// What each descriptor is, for the report of one held too long.
QString DescriptorList() {
  QString list;
  const QDir fds("/proc/self/fd");
  for (const QFileInfo& fd : fds.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot)) {
    list += fd.fileName() + " -> " + fd.symLinkTarget() + "\n";
  }
  return list;
}

struct Bus {
  QGuiApplication* app = nullptr;
  std::vector<QAction*> actions;
  DBusMenu* menu = nullptr;
  StatusNotifierItem* item = nullptr;
  QDBusServer* server = nullptr;
  DBusConnection* peer = nullptr;
  int devNull = -1;
  int descriptors = -1;  // after the first call, with everything started
  QString descriptorList;
};

Bus& TheBus() {
  static Bus bus;
  return bus;
}

void Pump() {
  QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_LOGGING_RULES", "*=false");
  Bus& bus = TheBus();
  bus.app = new QGuiApplication(*argc, *argv);
  for (const char* text : {"&Naplózás", "&Ablakban", "&Kilép"}) {
    bus.actions.push_back(new QAction(QString::fromUtf8(text)));
  }
  bus.actions[0]->setCheckable(true);
  const QList<QAction*> items(bus.actions.begin(), bus.actions.end());
  bus.menu = new DBusMenu(items, QDBusConnection(QString()));
  bus.item = new StatusNotifierItem(items, QDBusConnection(QString()));
  bus.server = new QDBusServer(QString("unix:tmpdir=%1").arg(QDir::tempPath()));
  bool served = false;
  QObject::connect(bus.server, &QDBusServer::newConnection,
                   [&bus, &served](const QDBusConnection& connection) {
                     QDBusConnection c(connection);
                     c.registerVirtualObject(StatusNotifierItem::kPath, bus.item);
                     c.registerVirtualObject(DBusMenu::kPath, bus.menu);
                     served = true;
                   });
  const QByteArray address = bus.server->address().toUtf8();
  DBusError error;
  dbus_error_init(&error);
  bus.peer = dbus_connection_open_private(address.constData(), &error);
  FUZZ_CHECK(bus.peer != nullptr);
  dbus_connection_set_exit_on_disconnect(bus.peer, false);
  QElapsedTimer waited;
  waited.start();
  while (!(served && dbus_connection_get_is_authenticated(bus.peer)) &&
         waited.elapsed() < kAnswerWithinMs) {
    dbus_connection_read_write(bus.peer, 1);
    Pump();
  }
  FUZZ_CHECK(served);
  FUZZ_CHECK(dbus_connection_can_send_type(bus.peer, DBUS_TYPE_UNIX_FD));
  bus.devNull = open("/dev/null", O_RDONLY | O_CLOEXEC);
  FUZZ_CHECK(bus.devNull >= 0);
  // libFuzzer names each new function it reaches through the sanitizers'
  // symbolizer, a process it starts at the first one with two pipes to it:
  // started here, they are there before the count.
  char name[64];
  __sanitizer_symbolize_pc(reinterpret_cast<void*>(&LLVMFuzzerInitialize), "%f", name, sizeof name);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Bus& bus = TheBus();
  Input in(data, size);
  const char* path = kPaths[in.Byte() % (sizeof kPaths / sizeof *kPaths)];
  const char* interface = kInterfaces[in.Byte() % (sizeof kInterfaces / sizeof *kInterfaces)];
  const char* member = kMembers[in.Byte() % (sizeof kMembers / sizeof *kMembers)];
  DBusMessage* call = dbus_message_new_method_call(nullptr, path, interface, member);
  FUZZ_CHECK(call != nullptr);
  {
    Builder builder(in, bus.devNull);
    DBusMessageIter args;
    dbus_message_iter_init_append(call, &args);
    std::vector<Type> types(in.Byte() % 6);
    int hLeft = kMaxDescriptors;
    for (Type& type : types) {
      type = builder.NewType(0, hLeft);
      builder.Reserve(type.Descriptors());
    }
    for (const Type& type : types) FUZZ_CHECK(builder.Append(&args, type, 0));
  }
  dbus_uint32_t serial = 0;
  FUZZ_CHECK(dbus_connection_send(bus.peer, call, &serial));
  dbus_message_unref(call);
  dbus_connection_flush(bus.peer);

  bool answered = false;
  QElapsedTimer waited;
  waited.start();
  while (!answered && waited.elapsed() < kAnswerWithinMs) {
    FUZZ_CHECK(dbus_connection_get_is_connected(bus.peer));
    Pump();
    dbus_connection_read_write(bus.peer, 1);
    while (DBusMessage* m = dbus_connection_pop_message(bus.peer)) {
      const int type = dbus_message_get_type(m);
      if ((type == DBUS_MESSAGE_TYPE_METHOD_RETURN || type == DBUS_MESSAGE_TYPE_ERROR) &&
          dbus_message_get_reply_serial(m) == serial) {
        answered = true;
      }
      dbus_message_unref(m);
    }
  }
  FUZZ_CHECK(answered);
  // What the call set off (a click runs after its answer) has run.
  Pump();

  // The call's own descriptors go when Qt's bus thread lets the message go,
  // a moment after the answer: only those held a while count.
  int descriptors = OpenDescriptors();
  if (bus.descriptors < 0) {
    bus.descriptors = descriptors;
    bus.descriptorList = DescriptorList();
  }
  waited.restart();
  while (descriptors > bus.descriptors && waited.elapsed() < kAnswerWithinMs) {
    Pump();
    QThread::msleep(1);
    descriptors = OpenDescriptors();
  }
  if (descriptors > bus.descriptors) {
    std::fprintf(stderr, "descriptors: %d after the first call:\n%s%d now:\n%s", bus.descriptors,
                 qPrintable(bus.descriptorList), descriptors, qPrintable(DescriptorList()));
  }
  FUZZ_CHECK(descriptors <= bus.descriptors);
  return 0;
}
