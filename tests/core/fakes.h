// Test doubles for the core's ports.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "autostart.h"
#include "error_report.h"
#include "log_file.h"
#include "monitor.h"
#include "time_text.h"

namespace pirkamero::testing {

// Records every line; each call gives the next scripted outcome (Ok once
// the script runs out).
class FakeLogFile : public LogFile {
 public:
  std::vector<AppendOutcome> script;
  std::vector<std::string> lines;  // lines that were accepted

  AppendOutcome AppendLine(std::string_view line) override {
    AppendOutcome outcome = AppendOutcome::Ok();
    if (calls_ < script.size()) outcome = script[calls_];
    ++calls_;
    if (outcome.kind == AppendOutcome::Kind::Ok) lines.emplace_back(line);
    return outcome;
  }
  std::size_t calls() const { return calls_; }

 private:
  std::size_t calls_ = 0;
};

// Records the reports instead of showing them: each message, and the title
// it was shown under. A report is open while `whileOpen` runs, as a modal
// box's own message loop would run it; with `staysOpen` it stays open until
// Close(), as a box left on the screen does.
class FakeErrorReport : public ErrorReport {
 public:
  std::vector<std::string> shown;
  std::vector<std::string> titles;
  std::function<void()> whileOpen;
  bool staysOpen = false;

  void SetTitle(std::string title) override { title_ = std::move(title); }
  const std::string& Title() const override { return title_; }
  bool Show(std::string_view message) override {
    if (open_) return false;
    open_ = true;
    shown.emplace_back(message);
    titles.push_back(title_);
    if (whileOpen) whileOpen();
    open_ = staysOpen;
    return true;
  }
  bool Open() const override { return open_; }
  void Close() { open_ = false; }

 private:
  std::string title_;
  bool open_ = false;
};

inline constexpr std::uint64_t kMB = 1024 * 1024;

// Gives `next` at every read.
class FakeCounters : public MemoryCounterSource {
 public:
  CounterSample next = CounterSample::Of({2048 * kMB, 512 * kMB});
  int reads = 0;

  CounterSample Read() override {
    ++reads;
    return next;
  }
  void Available(std::uint64_t bytes) { next = CounterSample::Of({2048 * kMB, bytes}); }
};

// A clock that stands where it is set.
class FixedClock : public Clock {
 public:
  TimeOfDay now{14, 3, 27};
  TimeOfDay Now() override { return now; }
};

// An in-memory store with switchable rights and failures.
class FakeAutostartStore : public AutostartStore {
 public:
  StoredValue value;         // what the store holds
  bool canRead = true;       // Open(Read) succeeds
  bool canWrite = true;      // Open(ReadWrite) succeeds
  bool writeFails = false;   // Write on an open key fails
  bool deleteFails = false;  // Delete on an open key fails
  std::vector<std::string> writes;
  int deletes = 0;
  int openKeys = 0;  // keys not yet closed

  void Hold(std::string text) {
    value = {true, (text.size() + 1) * 2, true, true, std::move(text)};
  }

  std::unique_ptr<AutostartKey> Open(Access access) override {
    if (access == Access::ReadWrite ? !canWrite : !(canRead || canWrite)) return nullptr;
    return std::make_unique<Key>(*this, access == Access::ReadWrite);
  }

 private:
  class Key : public AutostartKey {
   public:
    Key(FakeAutostartStore& store, bool writable) : store_(store), writable_(writable) {
      ++store_.openKeys;
    }
    ~Key() override { --store_.openKeys; }
    StoredValue Read() override { return store_.value; }
    bool Write(std::string_view data) override {
      if (!writable_ || store_.writeFails) return false;
      store_.writes.emplace_back(data);
      store_.Hold(std::string(data));
      return true;
    }
    DeleteResult Delete() override {
      if (!writable_ || store_.deleteFails) return DeleteResult::Failed;
      ++store_.deletes;
      if (!store_.value.exists) return DeleteResult::Absent;
      store_.value = {};
      return DeleteResult::Deleted;
    }

   private:
    FakeAutostartStore& store_;
    bool writable_;
  };
};

}  // namespace pirkamero::testing
