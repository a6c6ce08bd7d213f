// The sliders' mappings and the logging switch.
#pragma once

#include <cstdint>
#include <string>

namespace pirkamero {

inline constexpr int kIntervalMinPosition = 1;
inline constexpr int kIntervalMaxPosition = 15;
inline constexpr int kIntervalStartPosition = 5;
inline constexpr int kAlphaMinPosition = 0;
inline constexpr int kAlphaMaxPosition = 10;
inline constexpr int kAlphaStartPosition = 10;
inline constexpr std::uint32_t kStartIntervalMs = 1000;

// TrackBar1: position x 200 ms.
std::uint32_t IntervalForPosition(int position);

// Label4: "Frissítés: 1000 ms".
std::string IntervalCaption(std::uint32_t intervalMs);

// TrackBar2: position x 25 + 5, as one byte; never fully transparent.
std::uint8_t AlphaForPosition(int position);

// Timer1's interval and whether the system granted the timer.
class RefreshTimer {
 public:
  // Asks for an interval; `start(ms)` (re)starts the system's timer and
  // says whether it was granted. The same interval leaves a running timer
  // undisturbed; after a refused start it is asked for again, so working
  // the slider once more at the same position brings the ticks back.
  template <class Start>
  bool SetInterval(std::uint32_t intervalMs, Start&& start) {
    if (intervalMs == intervalMs_ && running_) return true;
    intervalMs_ = intervalMs;
    running_ = start(intervalMs);
    return running_;
  }
  std::uint32_t IntervalMs() const { return intervalMs_; }
  bool Running() const { return running_; }

 private:
  std::uint32_t intervalMs_ = 0;
  bool running_ = false;
};

// CheckBox1, the menu item "Naplózás" and LogEnabled always agree; this is the
// one place that sets them.
class LoggingSwitch {
 public:
  // What the box and the menu item show.
  struct Checks {
    bool boxChecked = false;
    bool menuChecked = false;
    friend bool operator==(const Checks&, const Checks&) = default;
  };

  // The box's checked state changed (by the user or the program).
  Checks CheckBox1Click(bool boxChecked);

  // The menu item was chosen: the box turns over and CheckBox1Click follows.
  Checks OnLoggingItemClicked();

  bool LogEnabled() const { return logEnabled_; }
  Checks Current() const { return {logEnabled_, logEnabled_}; }

 private:
  bool logEnabled_ = false;
};

}  // namespace pirkamero
