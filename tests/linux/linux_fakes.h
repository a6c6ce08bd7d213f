// Doubles for the Linux windows' ports, beside the core's fakes.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <QString>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

#include "fakes.h"
#include "main_window_ports.h"
#include "memory_figures.h"
#include "monitor.h"
#include "notifications.h"
#include "time_style_linux.h"

namespace pirkamero::testing {

// The ports of one main window, faked, with a tray host present unless
// told otherwise. An error report stays open until closed, as the Linux
// edition's box does.
struct FakePorts {
  FakeCounters counters;
  FakeLogFile log;
  FixedClock clock;
  FakeAutostartStore autostart;
  FakeErrorReport errors = [] {
    FakeErrorReport report;
    report.staysOpen = true;
    return report;
  }();
  bool trayHost = true;

  linux::MainWindowPorts Ports() {
    return {counters, log,         TimeStyle{},
            clock,    autostart,   "[Desktop Entry]\nExec=\"/opt/p/pirkamero\"\n",
            errors,   "pirkamero", [this] { return trayHost; },
            false};
  }
};

// Records each call, then answers it at once with `done`, or keeps the
// answer for Answer() with `holds`.
class FakeNotifications : public linux::Notifications {
 public:
  // "send: SUMMARY | BODY" or "withdraw".
  std::vector<QString> calls;
  bool done = true;
  bool holds = false;
  std::vector<Answer> held;

  void Send(const QString& summary, const QString& body, Answer answered) override {
    calls.push_back("send: " + summary + " | " + body);
    Give(std::move(answered));
  }
  void Withdraw(Answer answered) override {
    calls.push_back("withdraw");
    Give(std::move(answered));
  }
  void Click() { emit Clicked(); }

 private:
  void Give(Answer answered) {
    if (holds) {
      held.push_back(std::move(answered));
    } else {
      answered(done);
    }
  }
};

// Runs as an ordinary user while it lives, when the test runs as root:
// root may write to read-only files and folders.
class Unprivileged {
 public:
  Unprivileged() : wasRoot_(::geteuid() == 0) {
    if (wasRoot_ && ::seteuid(65534) != 0) failed_ = true;
  }
  ~Unprivileged() {
    if (wasRoot_ && !failed_) (void)::seteuid(0);
  }
  Unprivileged(const Unprivileged&) = delete;
  Unprivileged& operator=(const Unprivileged&) = delete;
  bool ok() const { return !failed_; }

 private:
  bool wasRoot_;
  bool failed_ = false;
};

// A temporary folder another user can enter, for the Unprivileged cases.
inline std::unique_ptr<QTemporaryDir> OpenTempDir() {
  auto dir = std::make_unique<QTemporaryDir>();
  ::chmod(dir->path().toLocal8Bit().constData(), 0755);
  return dir;
}

}  // namespace pirkamero::testing
