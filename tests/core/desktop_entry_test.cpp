/*
 * Runs tables of example entries through the code that writes, reads and merges desktop entry
 * text. Strings go in and strings come out: DesktopEntryText builds an entry for a program path,
 * the readers pull the command, the program or a string value back out, and MergedDesktopEntry
 * puts the values of a fresh entry into text that is already held. The readers also serve as a
 * check on the other two, since what was written or merged must read back as the path it came
 * from. In the table tests a trace names the failing row.
 */
#include "desktop_entry.h"

#include <gtest/gtest.h>

#include <string>

namespace pirkamero {
namespace {

// Matches whole lines only. The newline put in front of the text lets its first line match like
// the others, and keeps "Exec=/p" from being found inside "TryExec=/p". The line must also end in
// a newline, so an unterminated last line is not found.
bool HasLine(const std::string& text, const std::string& line) {
  return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// Exec carries two layers of escapes, TryExec one. For Exec the path is quoted first, which puts a
// backslash before a quote, dollar, backtick or backslash, and then the backslashes are doubled as
// in any string value. One backslash in the path thus becomes four in Exec and two in TryExec.
TEST(DesktopEntry, NamesTheProgramInExecAndTryExecWithTheEscapesTheRulesRequire) {
  struct Case {
    const char* path;
    const char* exec;     // the Exec line as written in the file
    const char* tryExec;  // the TryExec line
  };
  // The literals add C++ escapes on top of those in the file. A percent sign is doubled in Exec
  // alone, because it starts a field code there. A space at the end is written as \s in TryExec,
  // but stays as it is in Exec, where the quotes enclose it.
  const Case cases[] = {
      {"/usr/bin/pirkamero", "Exec=\"/usr/bin/pirkamero\"", "TryExec=/usr/bin/pirkamero"},
      {"/opt/my apps/pirkamero", "Exec=\"/opt/my apps/pirkamero\"",
       "TryExec=/opt/my apps/pirkamero"},
      {"/home/a\"b/p", "Exec=\"/home/a\\\\\"b/p\"", "TryExec=/home/a\"b/p"},
      {"/home/$HOME/`x`/p", "Exec=\"/home/\\\\$HOME/\\\\`x\\\\`/p\"", "TryExec=/home/$HOME/`x`/p"},
      {"/home/back\\slash/p", "Exec=\"/home/back\\\\\\\\slash/p\"",
       "TryExec=/home/back\\\\slash/p"},
      {"/home/100%/p", "Exec=\"/home/100%%/p\"", "TryExec=/home/100%/p"},
      {"/home/Pirkamérő/p", "Exec=\"/home/Pirkamérő/p\"", "TryExec=/home/Pirkamérő/p"},
      {"/home/new\nline/p", "Exec=\"/home/new\\nline/p\"", "TryExec=/home/new\\nline/p"},
      {"/home/tab\t/p ", "Exec=\"/home/tab\\t/p \"", "TryExec=/home/tab\\t/p\\s"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    const std::string entry = DesktopEntryText(c.path);
    // With a start position of 0, rfind can match at the very beginning and nowhere else, so this
    // is a prefix test: the group header must come before everything else.
    EXPECT_EQ(entry.rfind("[Desktop Entry]\n", 0), 0u);
    EXPECT_TRUE(HasLine(entry, c.exec)) << entry;
    EXPECT_TRUE(HasLine(entry, c.tryExec)) << entry;
    // The command comes back as it stands in the file, quotes and escapes included.
    EXPECT_EQ("Exec=" + DesktopEntryCommand(entry), c.exec);
    // Here both layers are undone, so the result must be the original path byte for byte. The next
    // check undoes the single layer of TryExec and must arrive at the same path.
    EXPECT_EQ(DesktopEntryProgram(entry), c.path);
    EXPECT_EQ(DesktopEntryString(entry, "TryExec"), c.path);
  }
}

// Tests that each line is present in full, not the order in which they stand. A failure prints the
// whole entry beside the line it lacks.
TEST(DesktopEntry, CarriesWhatDesktopToolsShow) {
  const std::string entry = DesktopEntryText("/usr/bin/pirkamero");
  for (const char* line :
       {"Type=Application", "Name=Pirkamérő", "Comment=Figyeli a szabad fizikai memóriát",
        "Icon=hu.pirkamero.Pirkamero", "Terminal=false", "X-GNOME-Autostart-enabled=true"}) {
    EXPECT_TRUE(HasLine(entry, line)) << line << " in\n" << entry;
  }
}

// An empty command is the answer for "not registered", whether Exec is missing, empty or switched
// off. Hidden switches an entry off with true or 1, X-GNOME-Autostart-enabled with false or 0.
// Other words, such as yes, are not booleans and leave the entry on.
TEST(DesktopEntry, CountsAsRegisteredOnlyWithANonEmptyExecAndSwitchedOn) {
  struct Case {
    const char* name;
    const char* text;
    const char* command;
  };
  // Keys count in the [Desktop Entry] group alone, and a key with a locale suffix does not stand
  // in for the plain one. When a key is repeated the last value holds: Hidden=true followed by
  // Hidden=false is on. Spaces around the equals sign and a CR at the line's end are no part of
  // the value.
  const Case cases[] = {
      {"plain", "[Desktop Entry]\nType=Application\nExec=\"/bin/p\"\n", "\"/bin/p\""},
      {"hidden", "[Desktop Entry]\nExec=/bin/p\nHidden=true\n", ""},
      {"hidden false", "[Desktop Entry]\nExec=/bin/p\nHidden=false\n", "/bin/p"},
      {"hidden with spaces", "[Desktop Entry]\nExec=/bin/p\nHidden = true\n", ""},
      {"hidden as GLib also writes it", "[Desktop Entry]\nExec=/bin/p\nHidden=1\n", ""},
      {"switched off as 0", "[Desktop Entry]\nExec=/bin/p\nX-GNOME-Autostart-enabled=0\n", ""},
      {"not a boolean", "[Desktop Entry]\nExec=/bin/p\nHidden=yes\n", "/bin/p"},
      {"switched off in GNOME", "[Desktop Entry]\nExec=/bin/p\nX-GNOME-Autostart-enabled=false\n",
       ""},
      {"switched on in GNOME", "[Desktop Entry]\nExec=/bin/p\nX-GNOME-Autostart-enabled=true\n",
       "/bin/p"},
      {"Hidden in another group counts for nothing",
       "[Desktop Entry]\nExec=/bin/p\n[Desktop Action x]\nHidden=true\n", "/bin/p"},
      {"the last of repeated keys counts", "[Desktop Entry]\nHidden=true\nHidden=false\nExec=/p\n",
       "/p"},
      {"empty exec", "[Desktop Entry]\nExec=\n", ""},
      {"no exec", "[Desktop Entry]\nName=x\n", ""},
      {"other group only", "[Desktop Action x]\nExec=/bin/q\n", ""},
      {"main group wins", "[Desktop Entry]\nExec=/bin/p\n[Desktop Action x]\nExec=/bin/q\n",
       "/bin/p"},
      {"a localised key is another key", "[Desktop Entry]\nExec[hu]=/bin/q\n", ""},
      {"comments and CR LF", "# note\r\n[Desktop Entry]\r\nExec = /bin/p \r\n", "/bin/p"},
      {"empty file", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DesktopEntryCommand(c.text), c.command);
  }
}

TEST(DesktopEntry, ProgramIsTheFirstArgumentOfExec) {
  struct Case {
    const char* exec;
    const char* program;
  };
  // The string escapes go first, then the quoting. In the row with the quote, the dollar and the
  // backslash, each doubled backslash is first halved, and the quoting then gives /a"b$c\d/p.
  // Malformed values still yield a program: an open quote runs to the end of the value, and a
  // backslash that starts no escape is kept.
  const Case cases[] = {
      {"/usr/bin/p", "/usr/bin/p"},
      {"/usr/bin/p --flag %U", "/usr/bin/p"},
      {"  /usr/bin/p", "/usr/bin/p"},
      {"\"/a b/p\" --x", "/a b/p"},
      {"\"/a\\\\\"b\\\\$c\\\\\\\\d/p\"", "/a\"b$c\\d/p"},
      {"\"/100%%/p\"", "/100%/p"},
      {"\"/unterminated", "/unterminated"},
      {"\"\"", ""},
      {"/a\\sb", "/a"},        // \s is a space, which ends an unquoted argument
      {"\"/x\\q\"", "/x\\q"},  // not an escape: kept
      {"\\", "\\"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.exec);
    EXPECT_EQ(DesktopEntryProgram(std::string("[Desktop Entry]\nExec=") + c.exec + "\n"),
              c.program);
  }
  // Without an Exec key the program is empty, the same answer as for an empty quoted argument.
  EXPECT_EQ(DesktopEntryProgram("[Desktop Entry]\nName=x\n"), "");
}

// The merge edits the held text line by line instead of rewriting it, so order, comments, foreign
// groups and line ends survive. Old arguments do not: Exec is replaced whole, and --x goes with
// the old path.
TEST(DesktopEntry, MergeChangesOnlyExecAndTryExecAndSwitchesOn) {
  // The fresh entry is both the source of the new values and the full result when the held text
  // has no [Desktop Entry] group. In that case nothing of the held text is kept, not even its
  // other groups.
  const std::string fresh = DesktopEntryText("/new/p");
  struct Case {
    const char* name;
    std::string held;
    std::string merged;
  };
  // A missing key goes after the last filled line of the main group, ahead of the blank lines that
  // part it from the next group. The switches are turned on where they stand and are not added
  // where absent. A second [Desktop Entry] header continues the same group, so a TryExec found
  // below it is replaced there and not added above.
  const Case cases[] = {
      {"the user's keys, comments and groups stay",
       "# mine\n[Desktop Entry]\nName=Saját\nName[hu]=Saját\nExec=\"/old/p\" --x\n"
       "TryExec=/old/p\n# keep\nX-KDE-AutostartPhase=2\n\n[Desktop Action a]\nExec=/other\n",
       "# mine\n[Desktop Entry]\nName=Saját\nName[hu]=Saját\nExec=\"/new/p\"\n"
       "TryExec=/new/p\n# keep\nX-KDE-AutostartPhase=2\n\n[Desktop Action a]\nExec=/other\n"},
      {"a missing TryExec goes at the end of the main group",
       "[Desktop Entry]\nExec=/old/p\nType=Application\n\n\n[X]\nA=b\n",
       "[Desktop Entry]\nExec=\"/new/p\"\nType=Application\nTryExec=/new/p\n\n\n[X]\nA=b\n"},
      {"both missing, no final newline", "[Desktop Entry]\nName=x",
       "[Desktop Entry]\nName=x\nExec=\"/new/p\"\nTryExec=/new/p"},
      {"switched off by the desktop's settings",
       "[Desktop "
       "Entry]\nExec=/old/p\nTryExec=/old/p\nHidden=true\nX-GNOME-Autostart-enabled=false\n",
       "[Desktop Entry]\nExec=\"/new/p\"\nTryExec=/new/p\nHidden=false\n"
       "X-GNOME-Autostart-enabled=true\n"},
      {"switched off as GLib also writes it",
       "[Desktop Entry]\nExec=/p\nHidden=1\nX-GNOME-Autostart-enabled=0\n",
       "[Desktop Entry]\nExec=\"/new/p\"\nHidden=false\nX-GNOME-Autostart-enabled=true\n"
       "TryExec=/new/p\n"},
      {"repeated keys leave one",
       "[Desktop Entry]\nExec=/a\nExec=/b\n[Desktop Entry]\nTryExec=/c\nTryExec=/d\n",
       "[Desktop Entry]\nExec=\"/new/p\"\n[Desktop Entry]\nTryExec=/new/p\n"},
      {"CR LF stays", "[Desktop Entry]\r\nExec=/old\r\nTryExec=/old\r\n",
       "[Desktop Entry]\r\nExec=\"/new/p\"\r\nTryExec=/new/p\r\n"},
      {"an entry already ours is unchanged", fresh, fresh},
      {"no main group: a fresh entry", "[Desktop Action x]\nExec=/q\n", fresh},
      {"empty: a fresh entry", "", fresh},
      {"not an entry: a fresh entry",
       "\x7f"
       "ELF\x02\x01",
       fresh},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string merged = MergedDesktopEntry(c.held, fresh);
    EXPECT_EQ(merged, c.merged);
    EXPECT_EQ(DesktopEntryProgram(merged), "/new/p");
    // A non-empty command shows that the merged entry is switched on as well, since a switched-off
    // entry reads as empty.
    EXPECT_NE(DesktopEntryCommand(merged), "");
  }
}

}  // namespace
}  // namespace pirkamero
