// The toolkit's floor for a tray program: one icon, one timer, nothing else.
// Used as the baseline of the footprint benchmark.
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
  QTimer timer;
  QObject::connect(&timer, &QTimer::timeout, [] {});
  timer.start(interval);
  return QApplication::exec();
}
