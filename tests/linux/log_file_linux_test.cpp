// "mem.log" against real files: creation, appending, line ends, character
// sets, and the codes of the failures.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <cerrno>
#include <csignal>

#include "linux_fakes.h"
#include "log_file_linux.h"

using namespace pirkamero;
using namespace pirkamero::linux;
using namespace pirkamero::testing;

namespace {

// Appends lines through a LogFileLinux to real files in temporary folders, then checks the
// returned AppendOutcome and the bytes on disk. Failures come from the system itself: a directory
// in the file's place, permission bits, a FIFO, /dev/full and a file-size limit. Some tests change
// state of the whole process (umask, effective user, size limit, signal handling) and put it back,
// because the tests share one process. The sample line has one non-ASCII letter, so in UTF-8 it
// takes 50 bytes, 51 with its line end.
const std::string kLine = "14:03:27 Szabad memória: 524288 kB (512.0 MB) 25%";

QByteArray Contents(const QString& path) {
  QFile f(path);
  // A marker instead of an empty array, so that a missing file cannot pass for an empty one in a
  // comparison.
  if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
  return f.readAll();
}

}  // namespace

Q_DECLARE_METATYPE(std::string)

class LogFileLinuxTest : public QObject {
  Q_OBJECT

 private slots:
  void createsThenAppendsWholeLines() {
    QTemporaryDir dir;
    const QString path = dir.filePath("mem.log");
    // The umask is pinned so that the mode checked below does not depend on the shell the test was
    // started from: 0666 under 022 leaves 0644.
    const mode_t old = ::umask(022);
    LogFileLinux log(path.toStdString(), "UTF-8");
    QCOMPARE(log.AppendLine(kLine), AppendOutcome::Ok());
    ::umask(old);
    QCOMPARE(Contents(path), QByteArray::fromStdString(kLine + "\n"));
    struct stat st = {};
    QCOMPARE(::stat(path.toLocal8Bit().constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, mode_t{0644});

    // A second append through the same object must neither truncate the file nor leave out the
    // line end between the two.
    QCOMPARE(log.AppendLine("second"), AppendOutcome::Ok());
    QCOMPARE(Contents(path), QByteArray::fromStdString(kLine + "\nsecond\n"));
  }

  void keepsWhatIsThere() {
    QTemporaryDir dir;
    const QString path = dir.filePath("mem.log");
    {
      // The inner block closes the QFile, which flushes its buffer, before the log appends to the
      // same path.
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("from an earlier run\n");
    }
    LogFileLinux log(path.toStdString(), "UTF-8");
    QCOMPARE(log.AppendLine("next"), AppendOutcome::Ok());
    QCOMPARE(Contents(path), QByteArray("from an earlier run\nnext\n"));
  }

  void writesTheLocaleCharacterSet_data() {
    QTest::addColumn<QString>("codeset");
    QTest::addColumn<QByteArray>("word");  // how "memória" comes out
    QTest::newRow("UTF-8 as is") << "UTF-8" << QByteArray("mem\xc3\xb3ria");
    QTest::newRow("Latin-2: one byte") << "ISO-8859-2" << QByteArray("mem\xf3ria");
    QTest::newRow("Windows-1250") << "CP1250" << QByteArray("mem\xf3ria");
    // An empty word marks the row with no single right answer; the test then accepts either of two
    // spellings.
    QTest::newRow("ASCII: transliterated or ?") << "ANSI_X3.4-1968" << QByteArray();
  }

  void writesTheLocaleCharacterSet() {
    QFETCH(QString, codeset);
    QFETCH(QByteArray, word);
    QTemporaryDir dir;
    const QString path = dir.filePath("mem.log");
    LogFileLinux log(path.toStdString(), codeset.toStdString());
    QCOMPARE(log.AppendLine(kLine), AppendOutcome::Ok());
    const QByteArray bytes = Contents(path);
    // Start and end are plain ASCII, the same bytes in each of these sets, so only the accented
    // letter between them can differ.
    QVERIFY(bytes.startsWith("14:03:27 Szabad mem"));
    QVERIFY(bytes.endsWith(" kB (512.0 MB) 25%\n"));
    QCOMPARE(bytes.count('\n'), 1);
    if (!word.isEmpty()) {
      QVERIFY(bytes.contains(word));
    } else {
      // Plain char may be signed, and a byte such as 0xf3 would then be negative and pass the
      // test; the cast prevents that.
      for (const char c : bytes) QVERIFY(static_cast<unsigned char>(c) < 0x80);
      QVERIFY(bytes.contains("memoria") || bytes.contains("mem?ria"));
    }
  }

  void aCharacterTheSetLacksBecomesAQuestionMark() {
    // U+0151 (ő) exists in Latin-2, U+20AC (€) does not and has no
    // one-letter transliteration there; a CJK letter has none at all.
    QCOMPARE(ToCharset("\xc5\x91", "ISO-8859-2"), std::string("\xf5"));
    // The letter is three bytes in UTF-8 but must give one question mark, not three.
    QCOMPARE(ToCharset("a\xe6\x97\xa5z", "ISO-8859-2"), std::string("a?z"));
    QCOMPARE(ToCharset("same", "UTF-8"), std::string("same"));
  }

  void openFailuresAreIoError103() {
    // A directory of that name.
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("mem.log"));
    LogFileLinux inDirectory(dir.filePath("mem.log").toStdString(), "UTF-8");
    QCOMPARE(inDirectory.AppendLine(kLine), AppendOutcome::OpenFailed());

    // A read-only file, and a folder without the right to create one.
    auto open = OpenTempDir();
    const QString readOnly = open->filePath("mem.log");
    {
      QFile f(readOnly);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write("kept\n");
    }
    // The text is written before the mode drops to 0444, so the check at the end can tell that the
    // refused append left it alone.
    QVERIFY(::chmod(readOnly.toLocal8Bit().constData(), 0444) == 0);
    const QString closedDir = open->filePath("closed");
    QVERIFY(QDir(open->path()).mkdir("closed"));
    QVERIFY(::chmod(closedDir.toLocal8Bit().constData(), 0555) == 0);
    {
      // Root would pass both permission checks, so the effective user changes for this block only.
      // As the block ends root is back, before the file is read and the folder removed.
      Unprivileged user;
      QVERIFY(user.ok());
      QCOMPARE(LogFileLinux(readOnly.toStdString(), "UTF-8").AppendLine(kLine),
               AppendOutcome::OpenFailed());
      QCOMPARE(LogFileLinux((closedDir + "/mem.log").toStdString(), "UTF-8").AppendLine(kLine),
               AppendOutcome::OpenFailed());
    }
    QCOMPARE(Contents(readOnly), QByteArray("kept\n"));
    QCOMPARE(IoErrorText(AppendOutcome::OpenFailed()), std::optional<std::string>("I/O error 103"));
  }

  void aFifoWithoutReaderDoesNotHold() {
    QTemporaryDir dir;
    const QString path = dir.filePath("mem.log");
    QCOMPARE(::mkfifo(path.toLocal8Bit().constData(), 0644), 0);
    LogFileLinux log(path.toStdString(), "UTF-8");
    // Without a reader the open is refused at once instead of waiting.
    QCOMPARE(log.AppendLine(kLine), AppendOutcome::OpenFailed());

    // With one, the line reaches it.
    const int reader = ::open(path.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK);
    QVERIFY(reader >= 0);
    QCOMPARE(log.AppendLine(kLine), AppendOutcome::Ok());
    char buffer[256] = {};
    // The 51 bytes fit in the pipe, so the append finishes with nobody reading yet and one read
    // fetches the whole line.
    const ssize_t n = ::read(reader, buffer, sizeof buffer);
    ::close(reader);
    QCOMPARE(QByteArray(buffer, static_cast<int>(n)), QByteArray::fromStdString(kLine + "\n"));
  }

  void aFullDiskIs112() {
    QTemporaryDir dir;
    const QString link = dir.filePath("mem.log");
    // /dev/full opens normally and refuses each write with ENOSPC, so this reaches the write
    // failure and not the open failure.
    QVERIFY(QFile::link("/dev/full", link));
    LogFileLinux log(link.toStdString(), "UTF-8");
    QCOMPARE(log.AppendLine(kLine), AppendOutcome::WriteFailed(112));
    QCOMPARE(IoErrorText(log.AppendLine(kLine)), std::optional<std::string>("I/O error 112"));
  }

  void aLineCutShortIsTakenBack() {
    // A file-size limit takes the part of a write that fits below it and
    // refuses the rest, as a full disk does with the file's last block.
    QTemporaryDir dir;
    const QString path = dir.filePath("mem.log");
    const QByteArray kept = QByteArray::fromStdString(kLine + "\n");
    {
      QFile f(path);
      QVERIFY(f.open(QIODevice::WriteOnly));
      f.write(kept);
    }
    LogFileLinux log(path.toStdString(), "UTF-8");
    rlimit old{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process; ignored, it lets the write beyond the limit fail with
    // EFBIG instead.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit is lowered. The hard limit stays, so the old value can be restored
    // without privileges.
    rlimit tight = old;
    // The file holds 51 bytes and the limit is 61, so 10 of the next line's 51 bytes fit and the
    // rest do not.
    tight.rlim_cur = static_cast<rlim_t>(kept.size() + 10);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &tight), 0);
    // The outcome is kept and compared only after limit and signal are restored: a failing
    // QCOMPARE returns at once and would leave both in force for later tests.
    const AppendOutcome cut = log.AppendLine(kLine);
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, previous);

    QCOMPARE(cut, AppendOutcome::WriteFailed(223));
    QCOMPARE(Contents(path), kept);
    QCOMPARE(log.AppendLine(kLine), AppendOutcome::Ok());
    // Two whole lines, 102 bytes: none of the 10 bytes from the cut line may remain between them.
    QCOMPARE(Contents(path), kept + kept);
  }

  // Pairs of errno and expected code. Several errno values share a code, such as ENOSPC and EDQUOT
  // with 112, so the errno cannot be had back from the code.
  void systemErrorsMapToWindowsStyleCodes() {
    const int cases[][2] = {{ENOSPC, 112}, {EDQUOT, 112}, {EACCES, 5}, {EPERM, 5},
                            {EROFS, 5},    {ENOENT, 2},   {EMFILE, 4}, {ENFILE, 4},
                            {EIO, 29},     {EFBIG, 223},  {EBADF, 6}};
    for (const auto& c : cases) {
      QCOMPARE(WindowsStyleCode(c[0]), c[1]);
    }
  }
};

// Runs the tests under a QCoreApplication, so they need no display.
QTEST_GUILESS_MAIN(LogFileLinuxTest)
#include "log_file_linux_test.moc"
