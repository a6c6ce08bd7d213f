#include "autostart.h"

#include "text_format.h"
#include "ui_strings.h"

namespace pirkamero {

Autostart::Autostart(AutostartStore& store, std::string data, std::string valueName)
    : store_(store), data_(std::move(data)), valueName_(std::move(valueName)) {}

std::string Autostart::Error(std::string_view format) const {
  return FillText(format, valueName_);
}

Autostart::Reading Autostart::Interpret(const StoredValue& value) const {
  if (!value.exists || value.dataBytes == 0) return {};
  if (!value.isString) return {{}, Error(text::kInvalidDataType)};
  if (!value.dataRead) return {{}, Error(text::kFailedToGetData)};
  return {value.text, std::nullopt};
}

AutostartOutcome Autostart::StartupRead() {
  auto key = store_.Open(AutostartStore::Access::ReadWrite);
  const bool writable = key != nullptr;
  // Without the right to write, the registration can still be shown.
  if (!key) key = store_.Open(AutostartStore::Access::Read);
  if (!key) return {};

  const Reading reading = Interpret(key->Read());
  if (reading.error) return {false, reading.error};
  if (reading.text.empty()) return {};
  // Registered: renew the path, so a moved program stays registered. Where
  // writing is not allowed this is left quietly; the user asked for nothing.
  if (writable && !key->Write(data_)) return {true, Error(text::kFailedToSetData)};
  return {true, std::nullopt};
}

bool Autostart::Truth(bool fallback) {
  auto key = store_.Open(AutostartStore::Access::Read);
  if (!key) return fallback;
  const Reading reading = Interpret(key->Read());
  return !reading.error && !reading.text.empty();
}

AutostartOutcome Autostart::CheckBox2Click(bool checked, bool before) {
  if (checked) {
    {
      auto key = store_.Open(AutostartStore::Access::ReadWrite);
      if (key && key->Write(data_)) return {true, std::nullopt};
    }
    return {Truth(before), Error(text::kFailedToSetData)};
  }
  {
    auto key = store_.Open(AutostartStore::Access::ReadWrite);
    if (key) {
      const DeleteResult result = key->Delete();
      if (result != DeleteResult::Failed) return {false, std::nullopt};
    }
  }
  return {Truth(before), Error(text::kFailedToDeleteData)};
}

std::string QuotedRunValue(std::string_view programPath) {
  std::string out;
  out.reserve(programPath.size() + 2);
  out.append("\"").append(programPath).append("\"");
  return out;
}

namespace {

// Quoting of one argument inside Exec, then the escapes of a string value.
std::string ExecArgument(std::string_view path) {
  std::string quoted = "\"";
  for (const char c : path) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    if (c == '%') quoted += '%';
    quoted += c;
  }
  quoted += '"';
  std::string escaped;
  for (const char c : quoted) {
    switch (c) {
      case '\\':
        escaped += "\\\\";
        break;
      case '\n':
        escaped += "\\n";
        break;
      case '\t':
        escaped += "\\t";
        break;
      case '\r':
        escaped += "\\r";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

}  // namespace

std::string DesktopEntryText(std::string_view programPath) {
  std::string out = "[Desktop Entry]\nType=Application\nName=";
  out.append(text::kProductName);
  out.append("\nExec=").append(ExecArgument(programPath));
  out.append("\nTerminal=false\nX-GNOME-Autostart-enabled=true\n");
  return out;
}

std::string DesktopEntryCommand(std::string_view entryText) {
  bool inMainGroup = false;
  bool hidden = false;
  std::string exec;
  std::size_t pos = 0;
  while (pos <= entryText.size()) {
    std::size_t end = entryText.find('\n', pos);
    if (end == std::string_view::npos) end = entryText.size();
    const std::string_view line = Trim(entryText.substr(pos, end - pos));
    pos = end + 1;
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      inMainGroup = line == "[Desktop Entry]";
      continue;
    }
    if (!inMainGroup) continue;
    const std::size_t eq = line.find('=');
    if (eq == std::string_view::npos) continue;
    const std::string_view key = Trim(line.substr(0, eq));
    const std::string_view value = Trim(line.substr(eq + 1));
    if (key == "Exec") exec = std::string(value);
    if (key == "Hidden") hidden = value == "true";
  }
  return hidden ? std::string() : exec;
}

}  // namespace pirkamero
