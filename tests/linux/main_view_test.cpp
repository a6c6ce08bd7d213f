// The main window's contents with the ports faked: the layout and texts,
// the menus, the keyboard, the transparency, the context and help menus.
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>

#include "about_window.h"
#include "gauge.h"
#include "level_icons.h"
#include "linux_fakes.h"
#include "main_view.h"
#include "main_window.h"
#include "tray_icon.h"
#include "window_probes.h"

using namespace pirkamero;
using namespace pirkamero::linux;
using namespace pirkamero::testing;

class MainViewTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { CloseBoxes(); }

  void layoutBoundsAndTexts() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    QCOMPARE(form.centralWidget()->size(), QSize(289, 209));
    const struct {
      const char* name;
      QRect bounds;
    } fixed[] = {
        {"Gauge1", {8, 40, 273, 25}},       {"Gauge2", {8, 104, 129, 17}},
        {"Gauge3", {152, 104, 129, 17}},    {"Label5", {152, 88, 129, 13}},
        {"Label6", {8, 88, 129, 13}},       {"Label7", {8, 72, 273, 16}},
        {"TrackBar1", {0, 144, 289, 33}},   {"Button1", {120, 128, 49, 17}},
        {"TrackBar2", {0, 192, 289, 17}},   {"CheckBox1", {224, 128, 65, 17}},
        {"CheckBox2", {176, 168, 113, 17}},
    };
    for (const auto& c : fixed) {
      QWidget* w = form.centralWidget()->findChild<QWidget*>(c.name);
      QVERIFY2(w != nullptr, c.name);
      QCOMPARE(w->geometry(), c.bounds);
    }
    // Self-sizing labels keep their corner and stop at the window's edge.
    for (const auto* name : {"Label1", "Label2", "Label3", "Label4"}) {
      QLabel* label = form.findChild<QLabel*>(name);
      QCOMPARE(label->x(), 8);
      QCOMPARE(label->height(), 13);
      QVERIFY(label->geometry().right() < 289);
    }
    QCOMPARE(form.findChild<QLabel*>("Label1")->y(), 24);
    QCOMPARE(form.findChild<QLabel*>("Label3")->y(), 176);
    QCOMPARE(Text(form, "Label3"), QString("Átlátszóság"));
    QCOMPARE(Text(form, "Label5"), QString("Maximum"));
    QCOMPARE(Text(form, "Label6"), QString("Minimum"));
    QCOMPARE(Text(form, "Label7"), QString("Figyelem! Nagyon alacsony érték!"));
    QCOMPARE(form.findChild<QPushButton*>("Button1")->text(), QString("Nulláz"));
    QCOMPARE(form.findChild<QCheckBox*>("CheckBox1")->text(), QString("Naplózás"));
    QCOMPARE(form.findChild<QCheckBox*>("CheckBox2")->text(), QString("Automatikus indítás"));
    QCOMPARE(form.findChild<QCheckBox*>("CheckBox1")->toolTip(),
             QString("Egy fájlba menti az értékeket"));
    QCOMPARE(form.findChild<QCheckBox*>("CheckBox2")->toolTip(),
             QString("A program elindul a bejelentkezéssel együtt"));
  }

  void menusCarryTheirAccessKeys() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    const QList<QAction*> bar = form.menuBar()->actions();
    QCOMPARE(bar.size(), 1);
    QCOMPARE(bar[0]->text(), QString("&Súgó"));
    const QList<QAction*> help = bar[0]->menu()->actions();
    QCOMPARE(help.size(), 2);
    QCOMPARE(help[0]->text(), QString("&Névjegy"));
    QCOMPARE(help[1]->text(), QString("&Súgó"));
    const QList<QAction*> popup = controller.PopupMenu()->actions();
    QCOMPARE(popup.size(), 3);
    QCOMPARE(popup[0]->text(), QString("&Naplózás"));
    QCOMPARE(popup[1]->text(), QString("&Ablakban"));
    QCOMPARE(popup[2]->text(), QString("&Kilép"));
    QVERIFY(popup[0]->isCheckable());
  }

  void tabOrderRunsThroughTheFiveControls() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    controller.OnShowClicked();
    QVERIFY(QTest::qWaitForWindowActive(&form));
    const QStringList order = {"TrackBar1", "Button1",   "TrackBar2",
                               "CheckBox1", "CheckBox2", "TrackBar1"};
    QCOMPARE(QApplication::focusWidget()->objectName(), order[0]);
    for (int i = 1; i < order.size(); ++i) {
      QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
      QCOMPARE(QApplication::focusWidget()->objectName(), order[i]);
    }
  }

  void transparencySlider() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    auto* slider = form.findChild<QSlider*>("TrackBar2");
    slider->setValue(0);
    QCOMPARE(int(controller.Alpha()), 5);
    QVERIFY(qAbs(form.windowOpacity() - 5 / 255.0) < 0.005);
    slider->setValue(4);
    QCOMPARE(int(controller.Alpha()), 105);
    slider->setValue(10);
    QCOMPARE(int(controller.Alpha()), 255);
    QCOMPARE(form.windowOpacity(), 1.0);
  }

  void rightClickAnywhereInTheClientAreaOpensThePopupMenu() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    controller.OnShowClicked();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    for (const char* name : {"client", "Gauge1", "Label1", "TrackBar1", "CheckBox2", "Button1"}) {
      QWidget* w = name == QString("client") ? form.centralWidget()
                                             : form.centralWidget()->findChild<QWidget*>(name);
      QVERIFY2(w != nullptr, name);
      const QPoint local(3, 3);
      QContextMenuEvent event(QContextMenuEvent::Mouse, local, w->mapToGlobal(local));
      QApplication::sendEvent(w, &event);
      QVERIFY2(controller.PopupMenu()->isVisible(), name);
      QCOMPARE(controller.PopupMenu()->pos(), w->mapToGlobal(local));
      controller.PopupMenu()->hide();
    }
  }

  void helpMessageHasThreeLinesAndOneOk() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    controller.OnShowClicked();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QString title, text;
    QStringList buttons;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      title = box->windowTitle();
      text = box->text();
      icon = box->icon();
      for (QAbstractButton* b : box->buttons()) buttons << b->text();
      box->defaultButton()->click();
    });
    form.OnHelpClicked();
    QCOMPARE(title, QString("Information"));
    QCOMPARE(icon, QMessageBox::Information);
    QCOMPARE(text.split('\n'),
             QStringList({"Az adatok frissítésének gyakoriságát a csúszkával lehet beállítani",
                          "A Nulláz gombbal a maximum és minimum értékeket lenullázza",
                          "Naplózáskor a program mappájába menti egy mem.log fájlba az "
                          "értékeket"}));
    QCOMPARE(buttons, QStringList({"OK"}));
  }

  void contextMenuFromTheKeyboardOpensAtTheClientCorner() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    controller.OnShowClicked();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* slider = form.findChild<QWidget*>("TrackBar1");
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            slider->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(slider, &event);
    QVERIFY(controller.PopupMenu()->isVisible());
    QCOMPARE(controller.PopupMenu()->pos(), form.centralWidget()->mapToGlobal(QPoint(0, 0)));
    controller.PopupMenu()->hide();
  }
};

QTEST_MAIN(MainViewTest)
#include "main_view_test.moc"
