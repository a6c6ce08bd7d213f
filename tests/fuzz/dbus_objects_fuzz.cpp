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

#include "dbus_menu.h"
#include "fuzz_check.h"
#include "status_notifier_item.h"

using namespace pirkamero::linux_edition;

namespace {

// Far below libdbus's limit per message, past which it drops the connection.
constexpr int kMaxDescriptors = 12;
// Array elements in one call, all arrays together: past every cap.
constexpr int kMaxElements = 6000;
constexpr int kMaxDepth = 4;
// The text in one call, all strings together.
constexpr size_t kMaxTextBytes = 3 << 20;
constexpr qint64 kAnswerWithinMs = 5000;

const char* const kPaths[] = {"/StatusNotifierItem", "/MenuBar", "/", "/MenuBar/1", "/Other"};
const char* const kInterfaces[] = {nullptr,
                                   "org.kde.StatusNotifierItem",
                                   "com.canonical.dbusmenu",
                                   "org.freedesktop.DBus.Properties",
                                   "org.freedesktop.DBus.Introspectable",
                                   "org.freedesktop.DBus.Peer",
                                   "org.example.Other"};
const char* const kMembers[] = {"Activate",
                                "ContextMenu",
                                "SecondaryActivate",
                                "Scroll",
                                "ProvideXdgActivationToken",
                                "GetLayout",
                                "Event",
                                "EventGroup",
                                "AboutToShow",
                                "AboutToShowGroup",
                                "GetProperty",
                                "GetGroupProperties",
                                "Get",
                                "GetAll",
                                "Set",
                                "Introspect",
                                "Ping",
                                "GetMachineId",
                                "Quit"};
const char* const kWords[] = {"clicked",
                              "hovered",
                              "opened",
                              "closed",
                              "label",
                              "Id",
                              "Version",
                              "ToolTip",
                              "IconPixmap",
                              "org.kde.StatusNotifierItem",
                              "com.canonical.dbusmenu",
                              "vertical",
                              "token-1",
                              ""};
// The types a generated argument is made of; '(' is a struct, 'e' a
// dictionary (as an array's element).
constexpr char kCodes[] = "ybnqiuxtdsoghavi(ea(";

class Input {
 public:
  Input(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  uint32_t Word() {
    uint32_t w = 0;
    for (int i = 0; i < 4; ++i) w = (w << 8) | Byte();
    return w;
  }
  bool Empty() const { return at_ >= size_; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// One argument's type, built from the input before its value.
struct Type {
  char code = 'i';
  std::vector<Type> parts;  // an array's element, a struct's fields, a dictionary's key and value

  std::string Signature() const {
    switch (code) {
      case 'a':
        return "a" + parts[0].Signature();
      case '(': {
        std::string s = "(";
        for (const Type& p : parts) s += p.Signature();
        return s + ")";
      }
      case 'e':
        return "{" + parts[0].Signature() + parts[1].Signature() + "}";
      default:
        return std::string(1, code);
    }
  }
  int Descriptors() const {
    if (code == 'h') return 1;
    if (code == 'a') return 0;  // an array may be empty
    int n = 0;
    for (const Type& p : parts) n += p.Descriptors();
    return n;
  }
};

class Builder {
 public:
  Builder(Input& in, int devNull) : in_(in), devNull_(devNull) {}

  // HLEFT: the descriptors the type may still hold, anywhere in it.
  Type NewType(int depth, int& hLeft, bool basic = false) {
    char code = kCodes[in_.Byte() % (sizeof kCodes - 1)];
    if (basic || depth >= kMaxDepth) {
      if (code == 'a' || code == '(' || code == 'e' || code == 'v') code = 's';
    }
    if (code == 'h' && hLeft == 0) code = 'i';
    if (code == 'h') --hLeft;
    if (code == 'e') {
      Type entry{'e', {}};
      entry.parts.push_back(NewType(depth + 1, hLeft, true));
      entry.parts.push_back(NewType(depth + 1, hLeft));
      return Type{'a', {entry}};
    }
    Type t{code, {}};
    if (code == 'a') t.parts.push_back(NewType(depth + 1, hLeft));
    if (code == '(') {
      const int fields = 1 + in_.Byte() % 4;
      for (int i = 0; i < fields; ++i) t.parts.push_back(NewType(depth + 1, hLeft));
    }
    return t;
  }

  // The descriptors of the types outside arrays, taken before any is
  // appended; an array's elements take theirs as they are added.
  void Reserve(int descriptors) { usedDescriptors_ += descriptors; }

  bool Append(DBusMessageIter* it, const Type& t, int depth) {
    switch (t.code) {
      case 'a':
        return AppendArray(it, t, depth);
      case '(': {
        DBusMessageIter sub;
        if (!dbus_message_iter_open_container(it, DBUS_TYPE_STRUCT, nullptr, &sub)) return false;
        for (const Type& p : t.parts) {
          if (!Append(&sub, p, depth + 1)) {
            dbus_message_iter_abandon_container(it, &sub);
            return false;
          }
        }
        return dbus_message_iter_close_container(it, &sub);
      }
      case 'v': {
        int hLeft = kMaxDescriptors - usedDescriptors_;
        const Type inner = NewType(depth + 1, hLeft);
        Reserve(inner.Descriptors());
        const std::string signature = inner.Signature();
        DBusMessageIter sub;
        if (!dbus_message_iter_open_container(it, DBUS_TYPE_VARIANT, signature.c_str(), &sub)) {
          return false;
        }
        if (!Append(&sub, inner, depth + 1)) {
          dbus_message_iter_abandon_container(it, &sub);
          return false;
        }
        return dbus_message_iter_close_container(it, &sub);
      }
      default:
        return AppendBasic(it, t.code);
    }
  }

 private:
  bool AppendArray(DBusMessageIter* it, const Type& t, int depth) {
    const Type& element = t.parts[0];
    // Mostly short, now and then past the caps.
    int count = in_.Byte() % 8;
    if (count == 7) count = static_cast<int>(in_.Word() % 3000);
    count = std::min(count, kMaxElements - elements_);
    const int perElement = element.Descriptors();
    if (perElement > 0) count = std::min(count, (kMaxDescriptors - usedDescriptors_) / perElement);
    count = std::max(count, 0);
    elements_ += count;
    const std::string signature = element.Signature();
    DBusMessageIter sub;
    if (!dbus_message_iter_open_container(it, DBUS_TYPE_ARRAY, signature.c_str(), &sub)) {
      return false;
    }
    // Every element's own, before any element's arrays take theirs.
    usedDescriptors_ += count * perElement;
    for (int i = 0; i < count; ++i) {
      bool ok = true;
      if (element.code == 'e') {
        DBusMessageIter entry;
        ok = dbus_message_iter_open_container(&sub, DBUS_TYPE_DICT_ENTRY, nullptr, &entry) &&
             Append(&entry, element.parts[0], depth + 1) &&
             Append(&entry, element.parts[1], depth + 1) &&
             dbus_message_iter_close_container(&sub, &entry);
      } else {
        ok = Append(&sub, element, depth + 1);
      }
      if (!ok) {
        dbus_message_iter_abandon_container(it, &sub);
        return false;
      }
    }
    return dbus_message_iter_close_container(it, &sub);
  }

  bool AppendBasic(DBusMessageIter* it, char code) {
    switch (code) {
      case 'y': {
        const uint8_t v = in_.Byte();
        return dbus_message_iter_append_basic(it, DBUS_TYPE_BYTE, &v);
      }
      case 'b': {
        const dbus_bool_t v = in_.Byte() & 1;
        return dbus_message_iter_append_basic(it, DBUS_TYPE_BOOLEAN, &v);
      }
      case 'n':
      case 'q': {
        const uint16_t v = static_cast<uint16_t>(in_.Word());
        return dbus_message_iter_append_basic(it, code == 'n' ? DBUS_TYPE_INT16 : DBUS_TYPE_UINT16,
                                              &v);
      }
      case 'i':
      case 'u': {
        // Small ids most of the time: the menu's items are 0 to 3.
        const uint8_t b = in_.Byte();
        const uint32_t v = b < 200 ? b % 5 : in_.Word();
        return dbus_message_iter_append_basic(it, code == 'i' ? DBUS_TYPE_INT32 : DBUS_TYPE_UINT32,
                                              &v);
      }
      case 'x':
      case 't': {
        const uint64_t v = (uint64_t{in_.Word()} << 32) | in_.Word();
        return dbus_message_iter_append_basic(it, code == 'x' ? DBUS_TYPE_INT64 : DBUS_TYPE_UINT64,
                                              &v);
      }
      case 'd': {
        const uint64_t bits = (uint64_t{in_.Word()} << 32) | in_.Word();
        double v;
        std::memcpy(&v, &bits, sizeof v);
        return dbus_message_iter_append_basic(it, DBUS_TYPE_DOUBLE, &v);
      }
      case 's': {
        const std::string s = Text();
        const char* p = s.c_str();
        return dbus_message_iter_append_basic(it, DBUS_TYPE_STRING, &p);
      }
      case 'o': {
        const char* p = in_.Byte() & 1 ? "/MenuBar" : "/";
        return dbus_message_iter_append_basic(it, DBUS_TYPE_OBJECT_PATH, &p);
      }
      case 'g': {
        const char* const signatures[] = {"", "i", "as", "a(isvu)", "h", "a{sv}"};
        const char* p = signatures[in_.Byte() % 6];
        return dbus_message_iter_append_basic(it, DBUS_TYPE_SIGNATURE, &p);
      }
      case 'h':
        return dbus_message_iter_append_basic(it, DBUS_TYPE_UNIX_FD, &devNull_);
    }
    return false;
  }

  // A word the objects know, text from the input (as printable ASCII, so it
  // is valid UTF-8), a long run past the caps, or UTF-8 beyond ASCII.
  std::string Text() {
    std::string s = AnyText();
    if (textBytes_ + s.size() > kMaxTextBytes) s = "x";
    textBytes_ += s.size();
    return s;
  }

  std::string AnyText() {
    const uint8_t kind = in_.Byte();
    switch (kind % 8) {
      case 0:
      case 1:
      case 2:
        return kWords[in_.Byte() % (sizeof kWords / sizeof *kWords)];
      case 3:
        return std::string(4000 + in_.Word() % 2000, 'x');
      case 4:
        return std::string(1 + in_.Byte() % 4, ' ') + "\xc3\xa9\xe2\x82\xac";
      case 5:
        return std::string(in_.Word() % (1 << 20), 'k');
      default: {
        std::string s(in_.Byte() % 40, ' ');
        for (char& c : s) c = static_cast<char>(0x20 + in_.Byte() % 0x5f);
        return s;
      }
    }
  }

  Input& in_;
  int devNull_;
  int usedDescriptors_ = 0;
  size_t textBytes_ = 0;
  int elements_ = 0;
};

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
