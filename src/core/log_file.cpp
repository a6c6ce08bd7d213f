/*
 * Joins ready-made texts into a log line, turns a failed append into a message, and punctuates
 * error texts.
 */
#include "log_file.h"

#include "text_format.h"
#include "ui_strings.h"
#include "utf8.h"

namespace pirkamero {

namespace {
constexpr int kFileNotOpen = 103;
}

std::string LogLine(std::string_view timeText, std::string_view kilobyteText,
                    std::string_view mbText, std::string_view percentText) {
  std::string line;
  line.reserve(64);
  line.append(timeText)
      .append(text::kLogMiddle)
      .append(kilobyteText)
      .append(text::kKbOpen)
      .append(mbText)
      .append(text::kMbClose)
      .append(" ")
      .append(percentText)
      .append("%");
  return line;
}

std::optional<std::string> IoErrorText(const AppendOutcome& outcome) {
  switch (outcome.kind) {
    case AppendOutcome::Kind::Ok:
      return std::nullopt;
    case AppendOutcome::Kind::OpenFailed:
      return FillNumber(text::kIoErrorFormat, kFileNotOpen);
    case AppendOutcome::Kind::WriteFailed:
      // Only a failed write goes on to the code table; a failed open has returned without its code
      // being read.
      break;
  }
  switch (outcome.code) {
    case 2:
      return std::string(text::kFileNotFound);
    case 4:
      return std::string(text::kTooManyOpenFiles);
    case 5:
      return std::string(text::kFileAccessDenied);
    default:
      return FillNumber(text::kIoErrorFormat, outcome.code);
  }
}

std::string ErrorReportText(std::string_view message) {
  std::string out(message);
  // The empty test comes first, so an empty message stays empty. A final "t" (116) is above the
  // stop (46) and gains one; ")" (41) does not.
  if (!message.empty() && LastCodePoint(message) > U'.') out += '.';
  return out;
}

}  // namespace pirkamero
