// Start at log-on: what the check box "Automatikus indítás" shows and does.
// The store (the Run key of the registry, or an XDG autostart entry) is a
// port; every decision and every text lives here.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace pirkamero {

// What the store holds under the program's value name.
struct StoredValue {
  bool exists = false;        // present, and its size could be had
  std::size_t dataBytes = 0;  // 0 counts as empty, whatever the type
  bool isString = false;      // a text type (REG_SZ, REG_EXPAND_SZ, an entry)
  bool dataRead = true;       // false when the data failed after the size
  std::string text;           // UTF-8, up to the first zero
};

enum class DeleteResult { Deleted, Absent, Failed };

// One open access to the store; closing is the destructor.
class AutostartKey {
 public:
  virtual ~AutostartKey() = default;
  virtual StoredValue Read() = 0;
  virtual bool Write(std::string_view data) = 0;
  virtual DeleteResult Delete() = 0;
};

class AutostartStore {
 public:
  enum class Access { Read, ReadWrite };
  virtual ~AutostartStore() = default;
  // Opens (and for ReadWrite creates) the key; nullptr when refused.
  virtual std::unique_ptr<AutostartKey> Open(Access access) = 0;
};

// The check box state to show, and an error for the error report, if any.
struct AutostartOutcome {
  bool boxChecked = false;
  std::optional<std::string> error;
  friend bool operator==(const AutostartOutcome&, const AutostartOutcome&) = default;
};

class Autostart {
 public:
  // `data` is what a registration writes (the quoted path, or a whole
  // desktop entry); `valueName` names the value in error texts. A `refusal`
  // says why this copy of the program may not be registered: a tick is then
  // refused with it, and the start leaves a registration as it is.
  Autostart(AutostartStore& store, std::string data, std::string valueName,
            std::optional<std::string> refusal = std::nullopt);

  // At start: show whether the program is registered, and renew the
  // registration with the running program's path when writing is allowed.
  AutostartOutcome StartupRead();

  // The user ticked (checked) or unticked the box; `before` is the state it
  // had. A change that cannot be made is reported and the box goes back to
  // what the store holds.
  AutostartOutcome CheckBox2Click(bool checked, bool before);

 private:
  // The registered text, or the error of reading it.
  struct Reading {
    std::string text;
    std::optional<std::string> error;
  };
  Reading Interpret(const StoredValue& value) const;
  bool Truth(bool fallback);
  std::string Error(std::string_view format) const;

  AutostartStore& store_;
  std::string data_;
  std::string valueName_;
  std::optional<std::string> refusal_;
};

// The registry's text types, REG_SZ and REG_EXPAND_SZ.
inline constexpr std::uint32_t kRegSz = 1;
inline constexpr std::uint32_t kRegExpandSz = 2;
bool IsRegistryText(std::uint32_t type);

// The Run value as the registry hands it over: the type and size of its
// data, then the data itself as read (little-endian UTF-16 for the text
// types, of any length, with or without a terminating zero), or nothing
// when reading it failed.
StoredValue StoredRunValue(std::uint32_t type, std::size_t bytes,
                           std::optional<std::string_view> data);

// The Run value: the program's path between double quotation marks.
std::string QuotedRunValue(std::string_view programPath);

}  // namespace pirkamero
