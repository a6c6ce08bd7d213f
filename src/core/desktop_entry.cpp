#include "desktop_entry.h"

#include <optional>
#include <vector>

#include "ui_strings.h"

namespace pirkamero {
namespace {

constexpr std::string_view kMainGroup = "Desktop Entry";

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// One line of an entry, as far as this program cares.
struct Line {
  std::string_view raw;  // without its '\n'
  bool header = false;   // a [group] line
  bool inMain = false;   // a key of a [Desktop Entry] group
  std::string_view key;  // empty for anything but key=value
  std::string_view value;
};

std::vector<Line> Lines(std::string_view text) {
  std::vector<Line> lines;
  bool inMain = false;
  std::size_t pos = 0;
  for (;;) {
    const std::size_t end = text.find('\n', pos);
    Line line;
    line.raw = text.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
    const std::string_view trimmed = Trim(line.raw);
    if (!trimmed.empty() && trimmed.front() == '[' && trimmed.back() == ']') {
      line.header = true;
      inMain = trimmed.substr(1, trimmed.size() - 2) == kMainGroup;
    } else if (!trimmed.empty() && trimmed.front() != '#') {
      line.inMain = inMain;
      const std::size_t eq = trimmed.find('=');
      if (eq != std::string_view::npos) {
        line.key = Trim(trimmed.substr(0, eq));
        line.value = Trim(trimmed.substr(eq + 1));
      }
    }
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  return lines;
}

bool MainKey(const Line& line, std::string_view key) {
  return line.inMain && line.key == key;
}

// The escapes of a string value; a space at either end would be trimmed
// away by readers, so it is written as \s there.
std::string EscapeValue(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const char c = value[i];
    switch (c) {
      case '\\':
        out += "\\\\";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\t':
        out += "\\t";
        break;
      case '\r':
        out += "\\r";
        break;
      case ' ':
        out += i == 0 || i + 1 == value.size() ? "\\s" : " ";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string UnescapeValue(std::string_view value) {
  std::string out;
  for (std::size_t i = 0; i < value.size(); ++i) {
    if (value[i] != '\\' || i + 1 == value.size()) {
      out += value[i];
      continue;
    }
    const char next = value[++i];
    switch (next) {
      case 's':
        out += ' ';
        break;
      case 'n':
        out += '\n';
        break;
      case 't':
        out += '\t';
        break;
      case 'r':
        out += '\r';
        break;
      case '\\':
        out += '\\';
        break;
      default:  // not an escape: kept as it stands
        out += '\\';
        out += next;
    }
  }
  return out;
}

bool QuotedInExec(char c) {
  return c == '"' || c == '`' || c == '$' || c == '\\';
}

// One argument of Exec: double-quoted, with the characters the rules
// reserve inside quotes escaped, and '%' doubled as it is no field code.
std::string ExecArgument(std::string_view path) {
  std::string quoted = "\"";
  for (const char c : path) {
    if (QuotedInExec(c)) quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  return quoted;
}

// The first argument of an (unescaped) Exec command line.
std::string FirstExecArgument(std::string_view command) {
  std::size_t i = 0;
  while (i < command.size() && command[i] == ' ') ++i;
  std::string out;
  const bool quoted = i < command.size() && command[i] == '"';
  if (quoted) ++i;
  for (; i < command.size(); ++i) {
    const char c = command[i];
    if (quoted && c == '"') break;
    if (!quoted && c == ' ') break;
    if (quoted && c == '\\' && i + 1 < command.size() && QuotedInExec(command[i + 1])) {
      out += command[++i];
    } else if (c == '%' && i + 1 < command.size() && command[i + 1] == '%') {
      out += command[++i];
    } else {
      out += c;
    }
  }
  return out;
}

// GLib, which most session managers read entries with, takes 1 and 0 as
// well as true and false.
bool IsTrue(std::optional<std::string_view> value) {
  return value == "true" || value == "1";
}
bool IsFalse(std::optional<std::string_view> value) {
  return value == "false" || value == "0";
}

std::optional<std::string_view> MainValue(const std::vector<Line>& lines, std::string_view key) {
  std::optional<std::string_view> value;
  for (const Line& line : lines) {
    if (MainKey(line, key)) value = line.value;  // the last one counts
  }
  return value;
}

}  // namespace

std::string DesktopEntryText(std::string_view programPath) {
  std::string out = "[Desktop Entry]\nType=Application\nName=";
  out.append(text::kProductName);
  out.append("\nComment=").append(text::kAutostartComment);
  out.append("\nIcon=").append(kAppId);
  out.append("\nExec=").append(EscapeValue(ExecArgument(programPath)));
  out.append("\nTryExec=").append(EscapeValue(programPath));
  out.append("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
  return out;
}

std::string DesktopEntryCommand(std::string_view entryText) {
  const std::vector<Line> lines = Lines(entryText);
  if (IsTrue(MainValue(lines, "Hidden"))) return {};
  if (IsFalse(MainValue(lines, "X-GNOME-Autostart-enabled"))) return {};
  return std::string(MainValue(lines, "Exec").value_or(""));
}

std::optional<std::string> DesktopEntryString(std::string_view entryText, std::string_view key) {
  const auto value = MainValue(Lines(entryText), key);
  if (!value) return std::nullopt;
  return UnescapeValue(*value);
}

std::string DesktopEntryProgram(std::string_view entryText) {
  const auto exec = DesktopEntryString(entryText, "Exec");
  if (!exec) return {};
  return FirstExecArgument(*exec);
}

std::string MergedDesktopEntry(std::string_view held, std::string_view fresh) {
  const std::vector<Line> lines = Lines(held);
  // Where the first [Desktop Entry] group ends: after its last key or
  // comment, before the blank lines that part it from the next group.
  std::optional<std::size_t> groupEnd;
  bool inFirstGroup = false;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].header) {
      if (inFirstGroup) break;
      inFirstGroup = Trim(lines[i].raw) == "[Desktop Entry]";
      if (inFirstGroup) groupEnd = i + 1;
    } else if (inFirstGroup && !Trim(lines[i].raw).empty()) {
      groupEnd = i + 1;
    }
  }
  if (!groupEnd) return std::string(fresh);

  std::string ours[2];  // the Exec and TryExec lines of `fresh`
  const std::string_view ownedKeys[2] = {"Exec", "TryExec"};
  for (const Line& line : Lines(fresh)) {
    for (int k = 0; k < 2; ++k) {
      if (MainKey(line, ownedKeys[k])) ours[k] = std::string(line.raw);
    }
  }
  bool written[2] = {false, false};
  for (const Line& line : lines) {
    for (int k = 0; k < 2; ++k) written[k] = written[k] || MainKey(line, ownedKeys[k]);
  }
  // Keys the held entry lacks go at the end of its first main group.
  std::vector<std::string> missing;
  for (int k = 0; k < 2; ++k) {
    if (!written[k] && !ours[k].empty()) missing.push_back(ours[k]);
    written[k] = false;
  }

  std::vector<std::string> out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const Line& line = lines[i];
    const bool cr = !line.raw.empty() && line.raw.back() == '\r';
    bool owned = false;
    for (int k = 0; k < 2; ++k) {
      if (!MainKey(line, ownedKeys[k])) continue;
      owned = true;
      // The first one takes ours; any repeat would only confuse readers.
      if (!written[k] && !ours[k].empty()) out.push_back(ours[k] + (cr ? "\r" : ""));
      written[k] = true;
    }
    if (owned) {
      // handled above
    } else if (MainKey(line, "Hidden") && IsTrue(line.value)) {
      out.push_back(std::string("Hidden=false") + (cr ? "\r" : ""));
    } else if (MainKey(line, "X-GNOME-Autostart-enabled") && IsFalse(line.value)) {
      out.push_back(std::string("X-GNOME-Autostart-enabled=true") + (cr ? "\r" : ""));
    } else {
      out.emplace_back(line.raw);
    }
    if (i + 1 == *groupEnd) out.insert(out.end(), missing.begin(), missing.end());
  }
  std::string text;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (i > 0) text += '\n';
    text += out[i];
  }
  return text;
}

}  // namespace pirkamero
