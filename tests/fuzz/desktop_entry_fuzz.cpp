// The autostart entry as the user or a desktop tool may have left it: any
// text reads without harm; the entry written for any path reads back as
// that path; and rewriting an entry that is there changes only our keys.
//
// Input: the entry that is there, then optionally a zero byte and the path
// of the program (without one, the entry's first line stands for the path).
#include <cstdint>
#include <string>
#include <vector>

#include "desktop_entry.h"
#include "fuzz_check.h"

using namespace pirkamero;

namespace {

// The lines that a rewrite must keep as they are: all but those that may
// hold one of the keys it owns.
std::vector<std::string_view> KeptLines(std::string_view text) {
  std::vector<std::string_view> kept;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t end = text.find('\n', pos);
    const std::string_view line =
        text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    bool ours = false;
    for (const std::string_view key : {"Exec", "Hidden", "X-GNOME-Autostart-enabled"}) {
      ours = ours || line.find(key) != std::string_view::npos;  // TryExec too
    }
    if (!ours) kept.push_back(line);
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  // A final line break may be followed by the lines a rewrite adds.
  if (!kept.empty() && kept.back().empty()) kept.pop_back();
  return kept;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t zero = input.find('\0');
  const std::string_view held = input.substr(0, zero);
  std::string_view path;
  if (zero != std::string_view::npos) {
    path = input.substr(zero + 1);
    path = path.substr(0, path.find('\0'));
  } else {
    path = held.substr(0, held.find('\n'));
  }

  // Whatever is there reads without harm.
  const std::string command = DesktopEntryCommand(held);
  const std::string program = DesktopEntryProgram(held);
  if (!command.empty()) FUZZ_CHECK(DesktopEntryString(held, "Exec").has_value());

  // What we write names the program, in Exec and in TryExec, and is on.
  const std::string fresh = DesktopEntryText(path);
  FUZZ_CHECK(DesktopEntryProgram(fresh) == path);
  FUZZ_CHECK(DesktopEntryString(fresh, "TryExec") == std::string(path));
  FUZZ_CHECK(!DesktopEntryCommand(fresh).empty());
  FUZZ_CHECK(MergedDesktopEntry(fresh, fresh) == fresh);

  // Written over what is there: the same, and switched on; written again,
  // nothing changes; every line that is not ours stays, in its order.
  const std::string merged = MergedDesktopEntry(held, fresh);
  FUZZ_CHECK(DesktopEntryProgram(merged) == path);
  FUZZ_CHECK(DesktopEntryString(merged, "TryExec") == std::string(path));
  FUZZ_CHECK(!DesktopEntryCommand(merged).empty());
  FUZZ_CHECK(MergedDesktopEntry(merged, fresh) == merged);
  if (merged != fresh) FUZZ_CHECK(KeptLines(held) == KeptLines(merged));
  return 0;
}
