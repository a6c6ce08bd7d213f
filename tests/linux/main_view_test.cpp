// The main window's contents with the ports faked: the layout and texts,
// the menus, the keyboard, the transparency, the context and help menus.
#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QGuiApplication>
#include <QKeySequence>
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
#include "form.h"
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

namespace {

// Builds the main window through its controller, TForm1, on faked ports, and compares the live
// widgets with the constant tables in the form namespace. Table texts and names are UTF-8 views,
// turned into QString here; widgets and actions are matched to their entries by object name or by
// position. Further tests show the window and send it keys and context menu events, or let a modal
// help box open and answer it from a timer. Each test makes its own ports, controller and window,
// so no window state passes from one to the next.
QString Utf8(std::string_view text) {
  // The length comes from the view, which need not end in a zero byte.
  return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The shortcut an access key gives, none without one.
QKeySequence Mnemonic(char32_t key) {
  // An empty sequence is also what QKeySequence::mnemonic() gives for a text without an ampersand,
  // so entries without a key compare equal.
  if (key == form::kNoKey) return {};
  // Qt's key codes for letters are those of the capitals, so a key 's' must become Alt+S to equal
  // the mnemonic of "&Súgó".
  return QKeySequence(
      QKeyCombination(Qt::AltModifier, Qt::Key(QChar::toUpper(static_cast<char32_t>(key)))));
}

}  // namespace

// Qt Test finds the test functions as private slots through the meta-object; one moved out of that
// section would no longer run.
class MainViewTest : public QObject {
  Q_OBJECT

 private slots:
  // Runs after each test function, a failed one too, so a box left open is not carried into the
  // next test.
  void cleanup() { CloseBoxes(); }

  // At scale 1 every control is in its box of the table, with its text and
  // access key.
  void layoutFollowsTheTable() {
    // Declared before the controller so that it is destroyed after it: the tray host query in the
    // ports captures a pointer to this object.
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    QWidget* client = form.centralWidget();
    // The table's numbers are compared unscaled below, which holds only at a pixel ratio of 1.
    QCOMPARE(client->devicePixelRatioF(), 1.0);
    QCOMPARE(client->size(), QSize(form::kForm1.client.width, form::kForm1.client.height));
    for (const form::Control& c : form::kForm1.controls) {
      const QString name = Utf8(c.name);
      QWidget* w = client->findChild<QWidget*>(name);
      QVERIFY2(w != nullptr, qPrintable(name));
      const QRect box(c.box.left, c.box.top, c.box.width, c.box.height);
      if (c.fit == form::Fit::Text) {
        // Self-sizing labels keep their corner and height and stop at the
        // window's edge.
        QCOMPARE(w->pos(), box.topLeft());
        QCOMPARE(w->height(), box.height());
        // QRect::right() is the last column inside, left + width - 1, so "less than the client
        // width" lets a label touch the edge but not cross it.
        QVERIFY2(w->geometry().right() < form::kForm1.client.width, qPrintable(name));
      } else {
        QCOMPARE(w->geometry(), box);
      }
      // The figures' labels show the ticks' texts instead.
      const bool figures = name == "Label1" || name == "Label2" || name == "Label4";
      if (auto* label = qobject_cast<QLabel*>(w); label && !figures) {
        QCOMPARE(label->text(), Utf8(c.text));
      }
      // Covers push buttons and check boxes alike; for any other widget the cast gives null and
      // the block is skipped.
      if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        QCOMPARE(button->text(), Utf8(form::WithAccessKey(c.text, c.key)));
        // Reads the key back from the text shown, which proves that the ampersand stands before
        // the right letter.
        QCOMPARE(QKeySequence::mnemonic(button->text()), Mnemonic(c.key));
      }
    }
    // The texts, letter for letter.
    QCOMPARE(Text(form, "Label3"), QString("Átlátszóság"));
    // These texts are spelled out because the loop above compares the window with the table only,
    // and a misspelt table entry would pass there.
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

  void menusFollowTheTable() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    const auto expectItems = [](const QList<QAction*>& actions,
                                std::span<const form::MenuItem> items) {
      // The sizes come first, so that the loop cannot index past the end of the actions. A failing
      // QCOMPARE in here leaves the lambda, not the test function.
      QCOMPARE(actions.size(), qsizetype(items.size()));
      for (std::size_t i = 0; i < items.size(); ++i) {
        QAction* action = actions[qsizetype(i)];
        QCOMPARE(action->objectName(), Utf8(items[i].name));
        QCOMPARE(action->text(), Utf8(form::WithAccessKey(items[i].text, items[i].key)));
        QCOMPARE(QKeySequence::mnemonic(action->text()), Mnemonic(items[i].key));
      }
    };
    const QList<QAction*> bar = form.menuBar()->actions();
    QCOMPARE(bar.size(), qsizetype(form::kMainMenu1.size()));
    for (std::size_t i = 0; i < form::kMainMenu1.size(); ++i) {
      const form::Menu& m = form::kMainMenu1[i];
      QMenu* menu = bar[qsizetype(i)]->menu();
      QCOMPARE(menu->objectName(), Utf8(m.name));
      QCOMPARE(bar[qsizetype(i)]->text(), Utf8(form::WithAccessKey(m.text, m.key)));
      QCOMPARE(QKeySequence::mnemonic(bar[qsizetype(i)]->text()), Mnemonic(m.key));
      expectItems(menu->actions(), m.items);
    }
    expectItems(controller.PopupMenu()->actions(), form::kPopupMenu1);
    // The popup menu and MenuItems() are held to the same table, order included, so an item added
    // to just one of them fails.
    expectItems(controller.MenuItems(), form::kPopupMenu1);
    // Letter for letter, as the user reads them.
    QCOMPARE(bar[0]->text(), QString("&Súgó"));
    const QList<QAction*> help = bar[0]->menu()->actions();
    QCOMPARE(help[0]->text(), QString("&Névjegy"));
    QCOMPARE(help[1]->text(), QString("&Súgó"));
    const QList<QAction*> popup = controller.PopupMenu()->actions();
    QCOMPARE(popup[0]->text(), QString("&Naplózás"));
    QCOMPARE(popup[1]->text(), QString("&Ablakban"));
    QCOMPARE(popup[2]->text(), QString("&Kilép"));
    for (QAction* action : controller.MenuItems()) {
      // Comparing the two truth values checks both ways: loggingItem must be checkable and the
      // others must not be.
      QCOMPARE(action->isCheckable(), action->objectName() == "loggingItem");
    }
  }

  // Tab runs through the controls in the table's order, and round again.
  void tabOrderFollowsTheTable() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form = controller.View();
    controller.OnShowClicked();
    // Without an active window QApplication::focusWidget() is null, and the first comparison below
    // would dereference it.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    QStringList order;
    for (const form::Control& c : form::kForm1.controls) {
      // The table need not be in tab order. The list is padded with blanks up to the wanted index:
      // an entry with tab 2 met first gives two blanks and then its name, and later entries fill
      // the blanks.
      if (c.tab == form::kNoTabStop) continue;
      while (order.size() <= c.tab) order << QString();
      order[c.tab] = Utf8(c.name);
    }
    // A blank left over means a gap in the table's tab numbers.
    QVERIFY(!order.contains(QString()));
    // The first name is repeated at the end, so the last Tab press checks the way round.
    order << order.front();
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
    // The expected alpha is 5 + 25 * position: 0 gives 5, 4 gives 105, 10 gives 255. The tolerance
    // of 0.005 is a little over one step of 1/255, about 0.0039, and leaves room for rounding to 8
    // bits.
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
      // The QString makes this a comparison of text; two plain char pointers would be compared by
      // address.
      QWidget* w = name == QString("client") ? form.centralWidget()
                                             : form.centralWidget()->findChild<QWidget*>(name);
      QVERIFY2(w != nullptr, name);
      const QPoint local(3, 3);
      QContextMenuEvent event(QContextMenuEvent::Mouse, local, w->mapToGlobal(local));
      QApplication::sendEvent(w, &event);
      // sendEvent() returns once the event is handled, so the menu must already be open here, and
      // must have opened without waiting for a choice.
      QVERIFY2(controller.PopupMenu()->isVisible(), name);
      QCOMPARE(controller.PopupMenu()->pos(), w->mapToGlobal(local));
      // Hidden before the next round, or the visibility check there could pass on the menu left
      // from this one.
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
    // Set before the box opens, because OnHelpClicked() returns only after the box is closed; the
    // timer fires in the box's own event loop. The lambda only collects values and clicks: a
    // failing QCOMPARE in it would return before the click and leave the box waiting.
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
    // Comparing whole lists fixes the number of lines too. The last two literals join into one
    // string, so three are expected.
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
    // The event carries a point inside the slider that must not be used: for a keyboard request
    // the menu belongs at the client area's corner, unlike the mouse case above.
    QContextMenuEvent event(QContextMenuEvent::Keyboard, QPoint(5, 5),
                            slider->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(slider, &event);
    QVERIFY(controller.PopupMenu()->isVisible());
    QCOMPARE(controller.PopupMenu()->pos(), form.centralWidget()->mapToGlobal(QPoint(0, 0)));
    controller.PopupMenu()->hide();
  }
};

// Widgets need a QApplication, which this main creates before it runs the tests.
QTEST_MAIN(MainViewTest)
#include "main_view_test.moc"
