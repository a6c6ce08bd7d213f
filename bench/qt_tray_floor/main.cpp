// The toolkit's floor for a tray program: one icon, one timer, nothing else.
// Used as the baseline of the footprint benchmark. With a second argument
// "--read-counters" each tick also reads /proc/meminfo whole (open, read,
// close), the one thing a memory monitor cannot leave out: the benchmark
// reports it beside the floor, to show how much of the budget that read
// takes by itself.
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QSystemTrayIcon>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setQuitOnLastWindowClosed(false);
  QImage image(32, 32, QImage::Format_ARGB32);
  image.fill(Qt::green);
  QSystemTrayIcon tray(QIcon(QPixmap::fromImage(image)));
  tray.setToolTip(QStringLiteral("floor"));
  tray.show();
  int interval = 200;
  if (argc > 1) interval = QString::fromLocal8Bit(argv[1]).toInt();
  const bool readCounters = argc > 2 && QByteArray(argv[2]) == "--read-counters";
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [readCounters] {
    if (!readCounters) return;
    const int fd = ::open("/proc/meminfo", O_RDONLY | O_CLOEXEC);
    if (fd < 0) return;
    char buffer[4096];
    while (::read(fd, buffer, sizeof buffer) > 0) {
    }
    ::close(fd);
  });
  timer.start(interval);
  return QApplication::exec();
}
