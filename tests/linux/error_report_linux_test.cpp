// The Linux edition's error box: what it shows, that it does not wait for
// its OK, and that a report made while one is open is not stacked on it.
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include "error_report_linux.h"
#include "window_probes.h"

using namespace pirkamero;
using namespace pirkamero::linux;
using namespace pirkamero::testing;

class ErrorReportLinuxTest : public QObject {
  Q_OBJECT

 private slots:
  void cleanup() { CloseBoxes(); }

  void showsAnErrorBoxUnderTheTitle() {
    ErrorReportLinux report;
    report.SetTitle("25% szabad memória");
    QVERIFY(!report.Open());
    QVERIFY(report.Show("Cannot open /proc/meminfo: No such file"));
    // Shown without waiting: the caller goes on with the box open.
    QVERIFY(report.Open());
    QCOMPARE(OpenBoxes().size(), 1);
    QMessageBox* box = OpenBoxes()[0];
    QCOMPARE(box->windowTitle(), QString("25% szabad memória"));
    QCOMPARE(box->text(), QString("Cannot open /proc/meminfo: No such file."));
    QCOMPARE(box->icon(), QMessageBox::Critical);
    QCOMPARE(box->windowModality(), Qt::NonModal);
    QCOMPARE(box->buttons().size(), 1);
    QCOMPARE(box->buttons()[0]->text(), QString("OK"));
  }

  void theFullStopFollowsTheCoreRule() {
    // No full stop after a closing quotation mark.
    ErrorReportLinux report;
    QVERIFY(report.Show("Failed to set data for 'Kolbrix'"));
    QCOMPARE(OpenBoxes()[0]->text(), QString("Failed to set data for 'Kolbrix'"));
  }

  void aReportWhileOneIsOpenIsNotStacked() {
    ErrorReportLinux report;
    report.SetTitle("pirkamero");
    QVERIFY(report.Show("I/O error 103"));
    report.SetTitle("0% szabad memória");
    QVERIFY(!report.Show("I/O error 112"));
    QCOMPARE(OpenBoxes().size(), 1);
    QCOMPARE(OpenBoxes()[0]->text(), QString("I/O error 103."));

    // Once closed, the next one is shown, under the title of the moment.
    CloseBoxes();
    QVERIFY(!report.Open());
    QVERIFY(report.Show("I/O error 112"));
    QCOMPARE(OpenBoxes().size(), 1);
    QCOMPARE(OpenBoxes()[0]->text(), QString("I/O error 112."));
    QCOMPARE(OpenBoxes()[0]->windowTitle(), QString("0% szabad memória"));
  }

  void anOpenBoxGoesWithTheReport() {
    {
      ErrorReportLinux report;
      QVERIFY(report.Show("I/O error 5"));
      QCOMPARE(OpenBoxes().size(), 1);
    }
    QVERIFY(OpenBoxes().isEmpty());
  }
};

QTEST_MAIN(ErrorReportLinuxTest)
#include "error_report_linux_test.moc"
