// The Linux edition's main block: the adapters, the main window's
// controller (the windows come when first shown), the loop.
//
// Diagnostic: with PIRKAMERO_TRACE=1 in the environment the program prints
// to stderr Label2 at start, each tick's figures, texts and log outcome, the
// state of CheckBox2, Label4 when it changes and each error report shown, so
// the end-to-end tests can read what the window shows. Nothing else changes.
#include <malloc.h>
#include <QApplication>
#include <QDBusConnection>
#include <QSystemTrayIcon>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>

#include "accessibility.h"
#include "app_title.h"
#include "autostart_store_linux.h"
#include "desktop_entry.h"
#include "error_report_linux.h"
#include "level_icons.h"
#include "log_file_linux.h"
#include "main_window.h"
#include "memory_counters_linux.h"
#include "notifications_dbus.h"
#include "program_path_linux.h"
#include "qt_text.h"
#include "time_style_linux.h"
#include "ui_strings.h"

using namespace pirkamero;
using namespace pirkamero::linux;

namespace {
constexpr int kTrayWaitMs = 10000;

// Any peer on the session bus may send the tray's objects calls of
// megabytes. Qt reads every argument out of a message (a 1 MiB string
// becomes 2 MiB of UTF-16) before the objects can refuse it, so those blocks
// are allocated whatever the objects do. glibc's malloc serves them with
// mmap, but raises its threshold to the size of the first such block freed,
// and from then on serves them from the heap, whose freed pages it keeps: a
// burst of such calls left the program 5 to 7 MB larger for good. A fixed
// threshold (its usual starting value) keeps every large block mapped on
// its own and returned when freed; it also fixes the trim threshold, so
// the heap gives its free top back as before.
constexpr int kMmapThresholdBytes = 128 * 1024;

void ReturnLargeBlocksWhenFreed() {
  mallopt(M_MMAP_THRESHOLD, kMmapThresholdBytes);
}
}  // namespace

int main(int argc, char** argv) {
  ReturnLargeBlocksWhenFreed();
  QApplication app(argc, argv);
  InstallAccessibility();
  // The log's character set and the time style follow the user's locale.
  std::setlocale(LC_ALL, "");
  // The tray icon keeps the program alive with every window hidden.
  QApplication::setQuitOnLastWindowClosed(false);
  QApplication::setWindowIcon(MainIcon());
  // The name compositors and panels know the program by (Wayland's app id).
  QGuiApplication::setDesktopFileName(Q(kAppId));

  const std::string programPath = ProgramPath();
  std::string fileName = programPath.substr(programPath.find_last_of('/') + 1);
  if (fileName.empty()) fileName = "pirkamero";

  MemoryCountersLinux counters;
  LogFileLinux log(std::string(text::kLogFileName));
  ClockLinux clock;
  ErrorReportLinux errors;
  AutostartStoreLinux autostart(AutostartFolder(), std::string(text::kAutostartName) + ".desktop");
  const char* trace = std::getenv("PIRKAMERO_TRACE");

  // In a desktop session (it has a session bus) the panel may start after
  // the program; elsewhere no panel is coming.
  const bool session = std::getenv("DBUS_SESSION_BUS_ADDRESS") != nullptr;
  // The launcher's name is the application id.
  NotificationsDbus notifications(QDBusConnection::sessionBus(), Q(text::kProductName),
                                  NotificationIconName(), Q(kAppId), Q(text::kMenuShow));
  MainWindowPorts ports{counters,
                        log,
                        UserTimeStyle(),
                        clock,
                        autostart,
                        DesktopEntryText(programPath),
                        errors,
                        DefaultTitle(fileName),
                        [] { return QSystemTrayIcon::isSystemTrayAvailable(); },
                        trace != nullptr && std::strcmp(trace, "1") == 0,
                        true,
                        session ? kTrayWaitMs : 0};
  ports.notifications = &notifications;
  auto controller = std::make_unique<TForm1>(std::move(ports));

  const int code = QApplication::exec();
  // The windows go first, then the icon leaves the tray.
  controller.reset();
  return code;
}
