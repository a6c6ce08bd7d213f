// Calls a peer may send the tray's D-Bus objects, made from a fuzzer's
// bytes: a path, an interface and a member from the ones they answer and a
// few others, and arguments of any type (nested arrays, structs,
// dictionaries, variants, descriptors), within the caps below.
#pragma once

#include <dbus/dbus.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace dbus_call {

// Far below libdbus's limit per message, past which it drops the connection.
inline constexpr int kMaxDescriptors = 12;
// Array elements in one call, all arrays together: past every cap.
inline constexpr int kMaxElements = 6000;
inline constexpr int kMaxDepth = 4;
// The text in one call, all strings together.
inline constexpr size_t kMaxTextBytes = 3 << 20;

inline const char* const kPaths[] = {"/StatusNotifierItem", "/MenuBar", "/", "/MenuBar/1",
                                     "/Other"};
inline const char* const kInterfaces[] = {nullptr,
                                          "org.kde.StatusNotifierItem",
                                          "com.canonical.dbusmenu",
                                          "org.freedesktop.DBus.Properties",
                                          "org.freedesktop.DBus.Introspectable",
                                          "org.freedesktop.DBus.Peer",
                                          "org.example.Other"};
inline const char* const kMembers[] = {"Activate",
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
inline const char* const kWords[] = {"clicked",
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
inline constexpr char kCodes[] = "ybnqiuxtdsoghavi(ea(";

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

}  // namespace dbus_call
