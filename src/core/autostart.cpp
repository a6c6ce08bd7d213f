#include "autostart.h"

#include "text_format.h"
#include "ui_strings.h"
#include "utf8.h"

namespace pirkamero {

Autostart::Autostart(AutostartStore& store, std::string data, std::string valueName,
                     std::optional<std::string> refusal)
    : store_(store),
      data_(std::move(data)),
      valueName_(std::move(valueName)),
      refusal_(std::move(refusal)) {}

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
  // A copy that may not be registered leaves the registration to the copy
  // that made it.
  if (writable && !refusal_ && !key->Write(data_)) return {true, Error(text::kFailedToSetData)};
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
    if (refusal_) return {Truth(before), refusal_};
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

bool IsRegistryText(std::uint32_t type) {
  return type == kRegSz || type == kRegExpandSz;
}

StoredValue StoredRunValue(std::uint32_t type, std::size_t bytes,
                           std::optional<std::string_view> data) {
  StoredValue value{true, bytes, IsRegistryText(type), data.has_value(), {}};
  if (!value.isString || !data) return value;
  // Taken as stored, up to the first zero; an odd last byte is no character.
  std::u16string units;
  for (std::size_t i = 0; i + 1 < data->size(); i += 2) {
    const auto unit = static_cast<char16_t>(static_cast<unsigned char>((*data)[i]) |
                                            static_cast<unsigned char>((*data)[i + 1]) << 8);
    if (unit == 0) break;
    units += unit;
  }
  value.text = Utf8FromUtf16(units);
  return value;
}

std::string QuotedRunValue(std::string_view programPath) {
  std::string out;
  out.reserve(programPath.size() + 2);
  out.append("\"").append(programPath).append("\"");
  return out;
}

}  // namespace pirkamero
