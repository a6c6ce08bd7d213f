#include "monitor.h"

#include "ui_strings.h"

namespace pirkamero {

std::string Monitor::ReadTotal(const MemoryCounters& counters) {
  totalKB_ = KilobytesOf(counters.totalBytes);
  totalKnown_ = true;
  return TotalMemoryText(totalKB_);
}

void Monitor::ResetMinMax() {
  maxPercent_ = 0;
  minPercent_ = 100;
}

void Monitor::UpdateMinMax(int freePercent) {
  if (freePercent > maxPercent_) maxPercent_ = static_cast<std::uint8_t>(freePercent);
  if (freePercent < minPercent_) minPercent_ = static_cast<std::uint8_t>(freePercent);
}

TickView Monitor::Tick(const CounterSample& sample, const std::optional<LogTarget>& log) {
  TickView view;
  if (!sample.counters) {
    view.error = sample.error;
    return view;
  }
  view.sampled = true;
  if (!totalKnown_) view.label2 = ReadTotal(*sample.counters);

  freeKB_ = KilobytesOf(sample.counters->availBytes);
  freePercentRaw_ = PercentRaw(freeKB_, totalKB_);
  freePercent_ = ClampPercent(freePercentRaw_);
  UpdateMinMax(freePercent_);

  view.gauge1 = freePercent_;
  view.gauge2 = minPercent_;
  view.gauge3 = maxPercent_;
  view.level = LevelOf(freePercent_);
  view.gauge1Colour = LevelColour(view.level);
  view.label7Visible = WarningShown(view.level);

  const std::string kbText = KilobyteText(freeKB_);
  const std::string mbText = MBText(freeKB_);
  const std::string percentText = std::to_string(freePercentRaw_);

  view.label1.reserve(64);
  view.label1.append(text::kFreePrefix)
      .append(kbText)
      .append(text::kKbOpen)
      .append(mbText)
      .append(text::kMbClose);
  view.title.append(percentText).append(text::kTitleSuffix);

  if (log) {
    const std::string line = LogLine(TimeText(log->style, log->now), kbText, mbText, percentText);
    view.logOutcome = log->file.AppendLine(line);
    view.error = IoErrorText(*view.logOutcome);
    if (view.error) return view;
  }

  view.captionAndTip = true;
  view.caption.append(mbText)
      .append(text::kCaptionMbOpen)
      .append(percentText)
      .append(text::kCaptionSuffix);
  return view;
}

}  // namespace pirkamero
