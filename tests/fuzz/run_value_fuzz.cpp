// The Run value's data as the registry hands it over, of any length, with
// or without its terminating zero, through the decision the check box is
// set from: no harm from any bytes; the text is well-formed UTF-8 up to the
// first zero; the program's own quoted path reads back as itself; and the
// box, the renewal and the error follow what the value holds.
//
// Input: the data bytes. Each input is tried under every type that
// matters, read and unread.
#include <cstdint>
#include <string>

#include "autostart.h"
#include "fakes.h"
#include "fuzz_check.h"

using namespace pirkamero;
using pirkamero::fuzz::ValidUtf8;

namespace {

constexpr std::uint32_t kTypes[] = {
    kRegSz, kRegExpandSz, 0 /* REG_NONE */, 3 /* REG_BINARY */, 4 /* REG_DWORD */,
    7 /* REG_MULTI_SZ */};

// Little-endian UTF-16 of well-formed UTF-8, as Windows stores a text.
std::string Utf16Bytes(std::string_view utf8) {
  std::string out;
  auto unit = [&out](char32_t u) {
    out += static_cast<char>(u & 0xFF);
    out += static_cast<char>((u >> 8) & 0xFF);
  };
  for (std::size_t i = 0; i < utf8.size();) {
    const auto b = static_cast<unsigned char>(utf8[i]);
    const std::size_t n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
    char32_t code = n == 1 ? b : b & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) code = (code << 6) | (utf8[i + k] & 0x3F);
    i += n;
    if (code >= 0x10000) {
      unit(0xD800 + ((code - 0x10000) >> 10));
      unit(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      unit(code);
    }
  }
  return out;
}

// The start-up read over a store that holds `held`.
void CheckStartup(const StoredValue& held) {
  const std::string ours = QuotedRunValue("C:\\Program Files\\Pirkamérő\\pirkamero.exe");
  testing::FakeAutostartStore store;
  store.value = held;
  Autostart autostart(store, ours, "Kolbrix");
  const AutostartOutcome outcome = autostart.StartupRead();
  FUZZ_CHECK(store.openKeys == 0);
  const bool hasData = held.dataBytes > 0;
  if (hasData && !held.isString) {
    FUZZ_CHECK(outcome.error == "Invalid data type for 'Kolbrix'");
  } else if (hasData && !held.dataRead) {
    FUZZ_CHECK(outcome.error == "Failed to get data for 'Kolbrix'");
  } else {
    FUZZ_CHECK(!outcome.error);
  }
  // Checked exactly when a text is registered; then renewed with our path.
  const bool registered = hasData && held.isString && held.dataRead && !held.text.empty();
  FUZZ_CHECK(outcome.boxChecked == registered);
  FUZZ_CHECK(store.writes ==
             (registered ? std::vector<std::string>{ours} : std::vector<std::string>{}));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);

  for (const std::uint32_t type : kTypes) {
    for (const bool read : {true, false}) {
      const StoredValue value =
          StoredRunValue(type, bytes.size(), read ? std::optional(bytes) : std::nullopt);
      FUZZ_CHECK(value.exists);
      FUZZ_CHECK(value.dataBytes == bytes.size());
      FUZZ_CHECK(value.isString == IsRegistryText(type));
      FUZZ_CHECK(ValidUtf8(value.text));
      FUZZ_CHECK(value.text.find('\0') == std::string::npos);
      // At most three UTF-8 bytes for each UTF-16 unit.
      FUZZ_CHECK(value.text.size() <= bytes.size() / 2 * 3);
      CheckStartup(value);
    }
  }

  // The input as a path, stored as Windows stores it: it reads back as
  // itself, with or without the zero and whatever follows the zero.
  if (ValidUtf8(bytes) && bytes.find('\0') == std::string_view::npos) {
    const std::string quoted = QuotedRunValue(bytes);
    const std::string stored = Utf16Bytes(quoted);
    const std::string zero(2, '\0');
    for (const std::string& held :
         {stored, stored + zero, stored + zero + std::string(bytes), stored + "\x41"}) {
      FUZZ_CHECK(StoredRunValue(kRegSz, held.size(), held).text == quoted);
    }
  }
  return 0;
}
