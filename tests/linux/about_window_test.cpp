// The About window: shown over a disabled main window, hidden not
// destroyed, where it was left.
#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <cmath>

#include "about_window.h"
#include "form.h"
#include "linux_fakes.h"
#include "main_view.h"
#include "main_window.h"

using namespace pirkamero;
using namespace pirkamero::linux;
using namespace pirkamero::testing;

// Drives the About window, TForm2, with direct calls, clicks and key presses and checks its layout
// and texts, how it locks and frees the main window, and the contrast of its texts. Two tests
// build TForm2 over a plain QWidget; the disabling test reaches it through a TForm1 controller on
// fake ports, by the main view's own click handler. TForm2 makes its controls at the first
// showing, so each test shows it before looking one up by name. The test that changes the
// application-wide palette puts it back.
class AboutWindowTest : public QObject {
  Q_OBJECT

 private slots:
  void layoutAndTexts() {
    QWidget form1;
    TForm2 form2(&form1);
    QCOMPARE(form2.size(), QSize(form::kForm2.client.width, form::kForm2.client.height));
    QCOMPARE(form2.windowTitle(), QString("Névjegy"));
    QVERIFY(form2.windowFlags() & Qt::Tool);
    QVERIFY(form2.windowFlags() & Qt::WindowStaysOnTopHint);
    QVERIFY(!(form2.windowFlags() & Qt::WindowMinimizeButtonHint));
    QCOMPARE(form2.palette().color(QPalette::Window), QColor(Qt::black));
    // Its contents are made at the first showing, not before.
    QVERIFY(form2.findChildren<QWidget*>().isEmpty());
    form2.ShowAbout();
    for (const form::Control& c : form::kForm2.controls) {
      // The name is passed with its length, so the conversion does not rely on a terminating zero.
      const QString name = QString::fromUtf8(c.name.data(), qsizetype(c.name.size()));
      auto* w = form2.findChild<QWidget*>(name);
      QVERIFY2(w != nullptr, qPrintable(name));
      QCOMPARE(w->geometry(), QRect(c.box.left, c.box.top, c.box.width, c.box.height));
      const std::string text = form::WithAccessKey(c.text, c.key);
      // The kind is tested besides the cast because the two images are QLabels as well, holding a
      // pixmap instead of a text.
      if (auto* label = qobject_cast<QLabel*>(w); label && c.kind == form::Kind::Label) {
        QCOMPARE(label->text(), QString::fromStdString(text));
      }
      if (auto* button = qobject_cast<QPushButton*>(w)) {
        QCOMPARE(button->text(), QString::fromStdString(text));
      }
    }
    // The texts, letter for letter.
    const struct {
      const char* name;
      const char* text;
    } labels[] = {
        {"Label1", "Lombvigyázó program"},
        {"Label3", "Készült: 2006. február - március"},
        {"Label5", "Írta:"},
        {"Label4", "2.1"},
    };
    // The loop above compares the window with the form table, so a wrong text in the table itself
    // would pass there; these literals catch it.
    for (const auto& l : labels)
      QCOMPARE(form2.findChild<QLabel*>(l.name)->text(), QString(l.text));
    QCOMPARE(form2.findChild<QPushButton*>("Button1")->text(), QString("OK"));
    auto* logo = form2.findChild<QLabel*>("Image1");
    auto* modules = form2.findChild<QLabel*>("Image2");
    QCOMPARE(logo->pixmap().size(), QSize(144, 73));
    QCOMPARE(modules->pixmap().size(), QSize(120, 260));
  }

  void disablesTheMainWindowWhileShown() {
    FakePorts fake;
    TForm1 controller(fake.Ports());
    MainView& form1 = controller.View();
    controller.OnShowClicked();
    QVERIFY(QTest::qWaitForWindowExposed(&form1));

    QVERIFY(controller.AboutWindow() == nullptr);  // made when first asked for
    form1.OnAboutClicked();
    // The reference can be taken only after the click, since the pointer is null before it. The
    // same object is used to the end of the test, across two closings and reopenings.
    TForm2& form2 = *controller.AboutWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&form2));
    QVERIFY(form2.isVisible());
    QVERIFY(!form1.isEnabled());
    auto* ok = form2.findChild<QPushButton*>("Button1");
    QCOMPARE(form2.focusWidget(), ok);
    // The tray menu is not part of the disabled window.
    QVERIFY(controller.PopupMenu()->isEnabled());

    // Esc does nothing; OK closes.
    QTest::keyClick(&form2, Qt::Key_Escape);
    QVERIFY(form2.isVisible());
    QVERIFY(!form1.isEnabled());
    ok->click();
    QVERIFY(!form2.isVisible());
    QVERIFY(form1.isEnabled());

    // The close button does the same, and the window is kept where it was.
    form1.OnAboutClicked();
    QVERIFY(QTest::qWaitForWindowExposed(&form2));
    QTest::qWait(300);  // past the first placement's second look
    form2.move(30, 40);
    // The position is read back instead of taken as 30, 40, so the later comparison holds even if
    // the platform adjusts the move.
    const QPoint where = form2.pos();
    QVERIFY(form2.close());
    QVERIFY(!form2.isVisible());
    QVERIFY(form1.isEnabled());
    form1.OnAboutClicked();
    QVERIFY(form2.isVisible());
    QCOMPARE(form2.pos(), where);
    QVERIFY(!form1.isEnabled());
    ok->click();
  }

  void enterPressesOk() {
    QWidget form1;
    // Disabled by hand, as no main view is involved here; closing the window has to enable it
    // again.
    form1.setEnabled(false);
    TForm2 form2(&form1);
    form2.ShowAbout();
    QVERIFY(QTest::qWaitForWindowActive(&form2));
    QTest::keyClick(form2.findChild<QPushButton*>("Button1"), Qt::Key_Return);
    QVERIFY(!form2.isVisible());
    QVERIFY(form1.isEnabled());
  }

  // Every text of both windows stands out from what lies beneath it, on a
  // light and on a dark desktop palette.
  void textsStayReadableOnLightAndDarkPalettes_data() {
    // Qt Test runs the function of the same name without _data once for each row, and QFETCH there
    // finds the palette by this column name.
    QTest::addColumn<QPalette>("desktop");
    QPalette dark(QColor(53, 53, 53));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(60, 60, 60));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(35, 35, 35));
    QTest::newRow("light") << QPalette(QColor(240, 240, 240));
    QTest::newRow("dark") << dark;
  }

  void textsStayReadableOnLightAndDarkPalettes() {
    QFETCH(QPalette, desktop);
    const QPalette before = QApplication::palette();
    QApplication::setPalette(desktop);
    {
      FakePorts fake;
      TForm1 controller(fake.Ports());
      MainView& form1 = controller.View();
      TForm2 form2(&form1);
      form2.ShowAbout();  // its texts are made at the first showing
      // A failing QVERIFY2 returns from this lambda alone, so the remaining controls are still
      // checked and the palette is still restored.
      auto check = [](QWidget* w, QPalette::ColorRole text, QPalette::ColorRole ground) {
        const double ratio = Contrast(w->palette().color(text), w->palette().color(ground));
        QVERIFY2(ratio >= 3.0, qPrintable(w->objectName() + " " + QString::number(ratio)));
      };
      for (QLabel* label : form1.findChildren<QLabel*>()) {
        check(label, QPalette::WindowText, QPalette::Window);
      }
      for (QLabel* label : form2.findChildren<QLabel*>()) {
        check(label, QPalette::WindowText, QPalette::Window);
      }
      for (QAbstractButton* button : form1.findChildren<QAbstractButton*>()) {
        check(button, QPalette::ButtonText, QPalette::Button);
      }
      check(form2.findChild<QPushButton*>("Button1"), QPalette::ButtonText, QPalette::Button);
    }
    QApplication::setPalette(before);
  }

 private:
  // The contrast ratio of two colours as the accessibility guidelines
  // measure it: 1 for equal, 21 for black on white.
  static double Contrast(const QColor& a, const QColor& b) {
    auto luminance = [](const QColor& c) {
      auto channel = [](double v) {
        // Undoes the sRGB curve for a channel between 0 and 1: near black it is a straight line,
        // above that a power. Grey 53 is 0.208 and gives about 0.036; grey 230 is 0.902 and gives
        // about 0.79.
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
      };
      return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
             0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    // The lighter colour goes on top, so the order of the arguments does not matter, and 0.05
    // keeps black from dividing by zero. Grey 230 on grey 53 gives about 0.84 / 0.086, or 9.8.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
  }
};

// Supplies a main that creates the QApplication the widgets need, then runs the private slots. The
// moc include after it is required because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(AboutWindowTest)
#include "about_window_test.moc"
