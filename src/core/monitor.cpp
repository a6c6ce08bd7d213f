#include "monitor.h"

#include <algorithm>
#include <utility>

#include "ui_strings.h"

namespace pirkamero {

std::string Monitor::ReadTotal(const MemoryCounters& counters) {
  totalBytes_ = counters.totalBytes;
  totalKB_ = KilobytesOf(counters.totalBytes);
  label2_ = TotalMemoryText(totalKB_);
  return label2_;
}

void Monitor::ResetMinMax() {
  maxPercent_ = 0;
  minPercent_ = 100;
}

// Two separate tests, since the first sample after a reset has to move both ends: 37 against 0 and
// 100 sets both to 37.
void Monitor::UpdateMinMax(int freePercent) {
  if (freePercent > maxPercent_) maxPercent_ = static_cast<std::uint8_t>(freePercent);
  if (freePercent < minPercent_) minPercent_ = static_cast<std::uint8_t>(freePercent);
}

TickResult Monitor::Tick(const CounterSample& sample, const std::optional<LogTarget>& log) {
  TickResult tick;
  if (!sample.counters) {
    tick.end = TickEnd::CountersUnreadable;
    tick.error = sample.error;
    return tick;
  }
  const MemoryCounters& counters = *sample.counters;
  // Dynamic memory in a virtual machine, a balloon driver or hot-added
  // modules change the total under a running program; every figure of a
  // tick refers to the total of its own sample.
  if (totalBytes_ != counters.totalBytes) {
    const std::string shown = std::move(label2_);
    ReadTotal(counters);
    // A change of a few bytes can leave the text as it is.
    if (label2_ != shown) tick.label2 = label2_;
  }

  // More available than the total is no state a machine can be in (a
  // counter estimated apart from the total, or read while it changed): the
  // whole total is free, never more.
  freeKB_ = KilobytesOf(std::min(counters.availBytes, counters.totalBytes));
  freePercentRaw_ = PercentRaw(freeKB_, totalKB_);
  freePercent_ = ClampPercent(freePercentRaw_);
  UpdateMinMax(freePercent_);

  tick.gauge1 = freePercent_;
  tick.gauge2 = minPercent_;
  tick.gauge3 = maxPercent_;
  tick.level = LevelOf(freePercent_);
  tick.gauge1Colour = LevelColour(tick.level);
  tick.label7Visible = WarningShown(tick.level);

  const std::string kbText = KilobyteText(freeKB_);
  const std::string mbText = MBText(freeKB_);
  const std::string percentText = std::to_string(freePercentRaw_);

  tick.label1.reserve(64);
  tick.label1.append(text::kFreePrefix)
      .append(kbText)
      .append(text::kKbOpen)
      .append(mbText)
      .append(text::kMbClose);
  tick.title.append(percentText).append(text::kTitleSuffix);

  if (log) {
    const std::string line = LogLine(TimeText(log->style, log->now), kbText, mbText, percentText);
    tick.error = IoErrorText(log->file.AppendLine(line));
    if (tick.error) {
      tick.end = TickEnd::LogFailed;
      return tick;
    }
  }

  tick.end = log ? TickEnd::ShownAndLogged : TickEnd::Shown;
  tick.caption = Caption();
  return tick;
}

std::string Monitor::Caption() const {
  std::string caption = MBText(freeKB_);
  caption.append(text::kCaptionMbOpen)
      .append(std::to_string(freePercentRaw_))
      .append(text::kCaptionSuffix);
  return caption;
}

}  // namespace pirkamero
