// The autostart desktop entry ("Kolbrix.desktop"): the text the program
// writes, and the little of an entry it reads back. An entry there may have
// been edited by the user or by a desktop's settings, so a rewrite keeps
// whatever it does not own.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pirkamero {

// The project's application id, the name of its icon and its launcher;
// packaging/CMakeLists.txt reads it from this line.
inline constexpr std::string_view kAppId = "hu.pirkamero.Pirkamero";

// A fresh entry that starts the program at `programPath` at log-on.
std::string DesktopEntryText(std::string_view programPath);

// The command of an autostart entry: the Exec value of its [Desktop Entry]
// group as written in the file, or "" when it has none or the entry is
// switched off (Hidden=true, X-GNOME-Autostart-enabled=false).
std::string DesktopEntryCommand(std::string_view entryText);

// The value of `key` in the [Desktop Entry] group with the escapes of a
// string undone; nothing when the key is not there.
std::optional<std::string> DesktopEntryString(std::string_view entryText, std::string_view key);

// The program an entry starts: the first argument of its Exec value, with
// the escapes and the quoting undone; "" when there is none.
std::string DesktopEntryProgram(std::string_view entryText);

// What a registration writes where `held` is already there: `held` with the
// Exec and TryExec of `fresh` (an entry from DesktopEntryText) and switched
// on again, every other line kept as it was. `fresh` itself when `held` has
// no [Desktop Entry] group to keep.
std::string MergedDesktopEntry(std::string_view held, std::string_view fresh);

}  // namespace pirkamero
