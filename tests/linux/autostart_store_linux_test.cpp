// The desktop-entry store on a real folder, alone and under the core's
// decisions.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "autostart_store_linux.h"
#include "linux_fakes.h"
#include "program_path_linux.h"

using namespace pirkamero;
using namespace pirkamero::linux;
using namespace pirkamero::testing;

namespace {

const char* kName = "Kolbrix.desktop";

QByteArray Contents(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return "<unreadable>";
  return f.readAll();
}

void Put(const QString& path, const QByteArray& content) {
  QFile f(path);
  if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(content);
}

ino_t InodeOf(const QString& path) {
  struct stat st = {};
  if (::stat(path.toLocal8Bit().constData(), &st) != 0) return 0;
  return st.st_ino;
}

mode_t ModeOf(const QString& path) {
  struct stat st = {};
  if (::stat(path.toLocal8Bit().constData(), &st) != 0) return 0;
  return st.st_mode & 07777;
}

}  // namespace

class AutostartLinuxTest : public QObject {
  Q_OBJECT

  static void Validate(const QString& entry) {
    QProcess validator;
    validator.start("desktop-file-validate", {entry});
    QVERIFY2(validator.waitForFinished(30000), "desktop-file-validate did not run");
    const QByteArray said = validator.readAllStandardOutput() + validator.readAllStandardError();
    QVERIFY2(validator.exitStatus() == QProcess::NormalExit && validator.exitCode() == 0 &&
                 said.isEmpty(),
             said.constData());
  }

 private slots:
  void folderFromTheEnvironment() {
    const QByteArray config = qgetenv("XDG_CONFIG_HOME");
    const QByteArray home = qgetenv("HOME");
    qputenv("XDG_CONFIG_HOME", "/x/config");
    QCOMPARE(AutostartFolder(), std::string("/x/config/autostart"));
    qputenv("XDG_CONFIG_HOME", "relative/ignored");
    qputenv("HOME", "/home/u");
    QCOMPARE(AutostartFolder(), std::string("/home/u/.config/autostart"));
    qunsetenv("XDG_CONFIG_HOME");
    QCOMPARE(AutostartFolder(), std::string("/home/u/.config/autostart"));
    qputenv("XDG_CONFIG_HOME", config);
    qputenv("HOME", home);
    if (config.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
  }

  void writeCreatesTheFolderAndReadsBack() {
    QTemporaryDir config;
    const QString folder = config.filePath("autostart");
    const QString entry = folder + "/" + kName;
    AutostartStoreLinux store(folder.toStdString(), kName);

    auto reader = store.Open(AutostartStore::Access::Read);
    QVERIFY(reader != nullptr);
    QVERIFY(!reader->Read().exists);
    QVERIFY(!QFileInfo::exists(folder));  // reading creates nothing

    auto key = store.Open(AutostartStore::Access::ReadWrite);
    QVERIFY(key != nullptr);
    const std::string text = DesktopEntryText("/opt/my apps/pirkamero");
    QVERIFY(key->Write(text));
    QCOMPARE(ModeOf(folder), mode_t{0700});
    QCOMPARE(ModeOf(entry), mode_t{0644});
    QCOMPARE(Contents(entry), QByteArray::fromStdString(text));
    QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList({kName}));  // no temporary left

    const StoredValue value = key->Read();
    QVERIFY(value.exists);
    QVERIFY(value.isString);
    QVERIFY(value.dataRead);
    QCOMPARE(value.dataBytes, text.size());
    QCOMPARE(value.text, std::string("\"/opt/my apps/pirkamero\""));

    QCOMPARE(key->Delete(), DeleteResult::Deleted);
    QVERIFY(!QFileInfo::exists(entry));
    QCOMPARE(key->Delete(), DeleteResult::Absent);
  }

  void hiddenOrEmptyEntriesCountAsAbsent() {
    QTemporaryDir config;
    AutostartStoreLinux store(config.path().toStdString(), kName);
    const QString entry = config.filePath(kName);
    const struct {
      const char* content;
      const char* command;
    } cases[] = {
        {"[Desktop Entry]\nExec=/usr/bin/x\nHidden=true\n", ""},
        {"[Desktop Entry]\nExec=/usr/bin/x\nX-GNOME-Autostart-enabled=false\n", ""},
        {"[Desktop Entry]\nName=x\n", ""},
        {"", ""},
        {"[Desktop Entry]\nExec=\"/usr/bin/x\"\n", "\"/usr/bin/x\""},
    };
    for (const auto& c : cases) {
      QFile f(entry);
      QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
      f.write(c.content);
      f.close();
      const StoredValue value = store.Open(AutostartStore::Access::Read)->Read();
      QCOMPARE(value.text, std::string(c.command));
    }
  }

  void aFolderWithoutWriteRightsRefusesWriting() {
    auto config = OpenTempDir();
    const QString folder = config->filePath("autostart");
    QVERIFY(QDir(config->path()).mkdir("autostart"));
    QFile f(folder + "/" + kName);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Desktop Entry]\nExec=\"/old/pirkamero\"\n");
    f.close();
    QVERIFY(::chmod(f.fileName().toLocal8Bit().constData(), 0644) == 0);
    QVERIFY(::chmod(folder.toLocal8Bit().constData(), 0555) == 0);
    // Nor may a missing folder be made where its parent is closed.
    const QString closedParent = config->filePath("closed");
    QVERIFY(QDir(config->path()).mkdir("closed"));
    QVERIFY(::chmod(closedParent.toLocal8Bit().constData(), 0555) == 0);

    Unprivileged user;
    QVERIFY(user.ok());
    AutostartStoreLinux store(folder.toStdString(), kName);
    QVERIFY(store.Open(AutostartStore::Access::ReadWrite) == nullptr);
    auto reader = store.Open(AutostartStore::Access::Read);
    QVERIFY(reader != nullptr);
    QCOMPARE(reader->Read().text, std::string("\"/old/pirkamero\""));
    AutostartStoreLinux below((closedParent + "/autostart").toStdString(), kName);
    QVERIFY(below.Open(AutostartStore::Access::ReadWrite) == nullptr);

    // Under the core: shown as registered, not renewed; a click that cannot
    // take effect is reported and the box shows the truth.
    Autostart autostart(store, DesktopEntryText("/new/pirkamero"), "Kolbrix");
    QCOMPARE(autostart.StartupRead(), (AutostartOutcome{true, std::nullopt}));
    const AutostartOutcome untick = autostart.CheckBox2Click(false, true);
    QVERIFY(untick.boxChecked);
    QCOMPARE(untick.error, std::optional<std::string>("Failed to delete data for 'Kolbrix'"));
  }

  void tickingAndUntickingUnderTheCore() {
    QTemporaryDir config;
    const QString folder = config.filePath("autostart");
    AutostartStoreLinux store(folder.toStdString(), kName);
    Autostart autostart(store, DesktopEntryText("/opt/p/pirkamero"), "Kolbrix");
    QCOMPARE(autostart.StartupRead(), AutostartOutcome{});
    QVERIFY(!QFileInfo::exists(folder));

    QCOMPARE(autostart.CheckBox2Click(true, false), (AutostartOutcome{true, std::nullopt}));
    QVERIFY(Contents(folder + "/" + kName).contains("\nExec=\"/opt/p/pirkamero\"\n"));
    QCOMPARE(autostart.StartupRead(), (AutostartOutcome{true, std::nullopt}));
    QCOMPARE(autostart.CheckBox2Click(false, true), (AutostartOutcome{false, std::nullopt}));
    QVERIFY(!QFileInfo::exists(folder + "/" + kName));
  }

  void startupRenewsAnOldPath() {
    QTemporaryDir config;
    QFile f(config.filePath(kName));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("[Desktop Entry]\nType=Application\nExec=\"/old/place/pirkamero\"\n");
    f.close();
    AutostartStoreLinux store(config.path().toStdString(), kName);
    Autostart autostart(store, DesktopEntryText("/new/place/pirkamero"), "Kolbrix");
    QCOMPARE(autostart.StartupRead(), (AutostartOutcome{true, std::nullopt}));
    QCOMPARE(Contents(f.fileName()), QByteArray("[Desktop Entry]\nType=Application\n"
                                                "Exec=\"/new/place/pirkamero\"\n"
                                                "TryExec=/new/place/pirkamero\n"));
  }

  // What the user or a desktop tool added stays; only Exec and TryExec
  // follow the program. An entry that already names it is not rewritten.
  void renewalKeepsTheUsersEntry() {
    QTemporaryDir config;
    const QString entry = config.filePath(kName);
    Put(entry,
        "# edited by hand\n[Desktop Entry]\nType=Application\nName=Saját név\n"
        "Exec=\"/old/place/pirkamero\"\nTryExec=/old/place/pirkamero\n"
        "X-GNOME-Autostart-Delay=5\n\n[X-Mine]\nKey=value\n");
    AutostartStoreLinux store(config.path().toStdString(), kName);
    Autostart autostart(store, DesktopEntryText("/new/place/pirkamero"), "Kolbrix");
    QCOMPARE(autostart.StartupRead(), (AutostartOutcome{true, std::nullopt}));
    QCOMPARE(Contents(entry),
             QByteArray("# edited by hand\n[Desktop Entry]\nType=Application\nName=Saját név\n"
                        "Exec=\"/new/place/pirkamero\"\nTryExec=/new/place/pirkamero\n"
                        "X-GNOME-Autostart-Delay=5\n\n[X-Mine]\nKey=value\n"));
    const ino_t inode = InodeOf(entry);
    QCOMPARE(autostart.StartupRead(), (AutostartOutcome{true, std::nullopt}));
    QCOMPARE(InodeOf(entry), inode);
  }

  // Switched off in the desktop's settings: shown unticked and left alone
  // at start; ticking switches it on again with our command, keeping the
  // rest; unticking removes it.
  void anEntrySwitchedOffByTheDesktop() {
    const QByteArray offs[] = {"Hidden=true", "X-GNOME-Autostart-enabled=false"};
    const QByteArray ons[] = {"Hidden=false", "X-GNOME-Autostart-enabled=true"};
    for (int i = 0; i < 2; ++i) {
      QTemporaryDir config;
      const QString entry = config.filePath(kName);
      const QByteArray held = "[Desktop Entry]\nType=Application\nName=P\nExec=\"/old/p\"\n" +
                              offs[i] + "\nComment=mine\n";
      Put(entry, held);
      AutostartStoreLinux store(config.path().toStdString(), kName);
      Autostart autostart(store, DesktopEntryText("/new/p"), "Kolbrix");
      QCOMPARE(autostart.StartupRead(), AutostartOutcome{});
      QCOMPARE(Contents(entry), held);

      QCOMPARE(autostart.CheckBox2Click(true, false), (AutostartOutcome{true, std::nullopt}));
      QCOMPARE(Contents(entry), "[Desktop Entry]\nType=Application\nName=P\nExec=\"/new/p\"\n" +
                                    ons[i] + "\nComment=mine\nTryExec=/new/p\n");
      QCOMPARE(autostart.StartupRead(), (AutostartOutcome{true, std::nullopt}));

      QCOMPARE(autostart.CheckBox2Click(false, true), (AutostartOutcome{false, std::nullopt}));
      QVERIFY(!QFileInfo::exists(entry));
    }
  }

  // The entries written by ticking and by renewal pass the freedesktop
  // validator, whatever the path holds.
  void entriesPassDesktopFileValidate() {
    const char* paths[] = {"/usr/bin/pirkamero", "/opt/my apps/pirkamero",
                           "/home/a\"b$c`d\\e/100%/Pirkamérő"};
    for (const char* path : paths) {
      QTemporaryDir config;
      const QString entry = config.filePath(kName);
      AutostartStoreLinux store(config.path().toStdString(), kName);
      Autostart autostart(store, DesktopEntryText(path), "Kolbrix");
      QCOMPARE(autostart.CheckBox2Click(true, false), (AutostartOutcome{true, std::nullopt}));
      Validate(entry);
      Put(entry, "[Desktop Entry]\nType=Application\nName=P\nExec=/old\nHidden=true\n");
      QCOMPARE(autostart.CheckBox2Click(true, false), (AutostartOutcome{true, std::nullopt}));
      Validate(entry);
      QCOMPARE(QString::fromStdString(DesktopEntryProgram(Contents(entry).toStdString())),
               QString::fromUtf8(path));
    }
  }

  // What lies at the entry's name that is not a plain, small file of its
  // own: a FIFO is neither waited on nor taken for an entry (ticking puts
  // one in its place), a linked entry is renewed where the link points and
  // stays a link, the file's own mode is kept, and a huge file is not read.
  void entriesThatAreNotPlainFiles() {
    {
      QTemporaryDir config;
      const QString entry = config.filePath(kName);
      QVERIFY(::mkfifo(entry.toLocal8Bit().constData(), 0644) == 0);
      AutostartStoreLinux store(config.path().toStdString(), kName);
      Autostart autostart(store, DesktopEntryText("/opt/p/pirkamero"), "Kolbrix");
      QCOMPARE(autostart.StartupRead(), AutostartOutcome{});
      QCOMPARE(autostart.CheckBox2Click(true, false), (AutostartOutcome{true, std::nullopt}));
      QVERIFY(QFileInfo(entry).isFile());
      QVERIFY(Contents(entry).contains("\nExec=\"/opt/p/pirkamero\"\n"));
    }
    {
      QTemporaryDir config;
      QVERIFY(QDir(config.path()).mkpath("autostart"));
      QVERIFY(QDir(config.path()).mkpath("dotfiles"));
      const QString kept = config.filePath("dotfiles/Kolbrix.desktop");
      const QString entry = config.filePath(QString("autostart/") + kName);
      Put(kept, "[Desktop Entry]\nType=Application\nExec=\"/old/p\"\n");
      QVERIFY(::chmod(kept.toLocal8Bit().constData(), 0600) == 0);
      QVERIFY(QFile::link("../dotfiles/Kolbrix.desktop", entry));
      AutostartStoreLinux store(config.filePath("autostart").toStdString(), kName);
      Autostart autostart(store, DesktopEntryText("/new/p"), "Kolbrix");
      QCOMPARE(autostart.StartupRead(), (AutostartOutcome{true, std::nullopt}));
      QVERIFY(QFileInfo(entry).isSymLink());
      QCOMPARE(Contents(kept),
               QByteArray("[Desktop Entry]\nType=Application\nExec=\"/new/p\"\nTryExec=/new/p\n"));
      QCOMPARE(ModeOf(kept), mode_t{0600});
      QCOMPARE(QDir(config.filePath("dotfiles")).entryList(QDir::Files),
               QStringList({"Kolbrix.desktop"}));
      // Unticking removes the link, not what it names.
      QCOMPARE(autostart.CheckBox2Click(false, true), (AutostartOutcome{false, std::nullopt}));
      QVERIFY(!QFileInfo(entry).isSymLink() && !QFileInfo::exists(entry));
      QVERIFY(QFileInfo::exists(kept));
    }
    {
      QTemporaryDir config;
      const QString entry = config.filePath(kName);
      QByteArray huge = "[Desktop Entry]\nType=Application\nExec=\"/old/p\"\n# ";
      huge.append(QByteArray(4 * 1024 * 1024, 'x'));
      Put(entry, huge);
      AutostartStoreLinux store(config.path().toStdString(), kName);
      Autostart autostart(store, DesktopEntryText("/new/p"), "Kolbrix");
      QCOMPARE(autostart.StartupRead(),
               (AutostartOutcome{false, std::string("Failed to get data for 'Kolbrix'")}));
      QCOMPARE(Contents(entry).size(), huge.size());
    }
  }

  void runningProgramPath() {
    QCOMPARE(QString::fromStdString(ProgramPath()),
             QFileInfo(QCoreApplication::applicationFilePath()).canonicalFilePath());
  }
};

QTEST_GUILESS_MAIN(AutostartLinuxTest)
#include "autostart_store_linux_test.moc"
