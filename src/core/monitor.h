// The memory figures kept between ticks, and the refresh tick as data.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "level.h"
#include "log_file.h"
#include "memory_figures.h"
#include "time_text.h"

namespace pirkamero {

// A sample of the counters, or why none could be had.
struct CounterSample {
  std::optional<MemoryCounters> counters;
  std::string error;  // set when counters is empty

  static CounterSample Of(MemoryCounters c) { return {c, {}}; }
  static CounterSample Failed(std::string why) { return {std::nullopt, std::move(why)}; }
};

// Port: reads the platform's two counters.
class MemoryCounterSource {
 public:
  virtual ~MemoryCounterSource() = default;
  virtual CounterSample Read() = 0;
};

// What the tick needs to write its log line; given only while logging is on.
struct LogTarget {
  LogFile& file;
  const TimeStyle& style;
  TimeOfDay now;
};

// How far a tick got; what it shows follows from it (ApplyTick).
enum class TickEnd {
  // The counters could not be read: nothing of the tick is shown, only
  // `error` is reported.
  CountersUnreadable,
  // The log line could not be appended: the figures, icon and title are
  // shown, `error` is reported, and the caption and the tray tip are not.
  LogFailed,
  // Everything is shown; logging was off, so no line was tried.
  Shown,
  // Everything is shown and the tick's line was appended to the log.
  ShownAndLogged,
};

// Everything one tick shows, from one sample.
struct TickResult {
  TickEnd end = TickEnd::CountersUnreadable;

  int gauge1 = 0;  // FreePercent
  int gauge2 = 0;  // MinPercent
  int gauge3 = 0;  // MaxPercent
  Level level = Level::Green;
  Rgb gauge1Colour = kLime;
  bool label7Visible = false;
  std::string label1;
  std::string title;  // the application title, caption of the error box
  // The window caption, also the tray tip; empty unless the tick was
  // shown to its end.
  std::string caption;

  // Label2's new text, set when it changes: the tick learnt the total for
  // the first time (the start-up read had failed), or the total changed.
  std::optional<std::string> label2;

  // For the error report, unformatted: set when the tick ended with
  // CountersUnreadable or LogFailed.
  std::optional<std::string> error;
};

class Monitor {
 public:
  // The total-memory step: sets TotalKB and returns Label2's text. Each
  // tick takes the total again when its sample gives another one.
  std::string ReadTotal(const MemoryCounters& counters);

  // Maximum to 0, then minimum to 100; nothing else.
  void ResetMinMax();

  // One refresh tick. The log is written only when `log` is given.
  TickResult Tick(const CounterSample& sample, const std::optional<LogTarget>& log);

  double TotalKB() const { return totalKB_; }
  double FreeKB() const { return freeKB_; }
  std::int64_t FreePercentRaw() const { return freePercentRaw_; }
  int FreePercent() const { return freePercent_; }
  std::uint8_t MinPercent() const { return minPercent_; }
  std::uint8_t MaxPercent() const { return maxPercent_; }
  // The caption of the figures the last tick read, also of a tick whose
  // log append failed and so did not show it.
  std::string Caption() const;

 private:
  void UpdateMinMax(int freePercent);

  std::optional<std::uint64_t> totalBytes_;  // of the last total taken
  std::string label2_;                       // Label2's text for it
  double totalKB_ = 0;
  double freeKB_ = 0;
  std::int64_t freePercentRaw_ = 0;
  int freePercent_ = 0;
  std::uint8_t minPercent_ = 0;
  std::uint8_t maxPercent_ = 0;
};

}  // namespace pirkamero
