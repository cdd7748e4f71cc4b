// Handing exported files to the user: numbered names instead of replacing a file, names from
// outside input kept inside the Downloads folder, the notices of a save and of a failure, and
// nothing left behind by a failed write.
#include "../storage/hostrun.h"

#include "host/newfilewriter.h"
#include "ui/export/textfilesaver.h"
#include "ui/shell/notices.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// A file that cannot be opened reads as empty, so compare the result with text that is not empty.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Hidden files are listed too, so a temporary file with a leading dot would be noticed. The list
// is sorted by name, and a folder that does not exist gives an empty one.
QStringList filesIn(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// The bytes and the name are taken by value so that they live in the coroutine's frame while it is
// suspended. The two pointers are not kept alive by it: the caller must hold the saver and the
// result until the result is set.
QCoro::Task<> saveInto(TextFileSaver* saver, QByteArray bytes, QString name,
                       std::optional<SavedFile>* result) {
    auto task = saver->saveFile(std::move(bytes), std::move(name));
    *result = co_await task;
}

// A run whose Download directory is `folder` and whose file manager records what it was asked.
struct SaverRun {
    // The saver is built from the run's bridge and the notices, so both must be declared before
    // it.
    explicit SaverRun(const QString& dataDir, const QString& folder)
        : run(dataDir)
        , saver(*run.bridge, notices) {
        run.host->setDownloadDirectory(folder);
        run.host->setPathOpener([this](const QString& path, bool reveal) {
            // A request to open rather than reveal is recorded as an empty string, so it cannot
            // pass for the expected path.
            revealed << (reveal ? path : QString());
            return true;
        });
    }
    // Makes the asynchronous save look like a plain call. The coroutine starts at once and goes on
    // although its task is dropped, while the event loop runs until the result is set.
    SavedFile save(const QByteArray& bytes, const QString& name) {
        std::optional<SavedFile> result;
        saveInto(&saver, bytes, name, &result);
        // Aborts instead of returning, because a save that ended later would write into a local
        // variable that is gone.
        if (!QTest::qWaitFor([&] { return result.has_value(); }, 5000))
            qFatal("the save did not end");
        return *result;
    }

    HostRun run;
    Notices notices;
    TextFileSaver saver;
    QStringList revealed;
};

} // namespace

// Most tests save through a SaverRun, which takes a name through the saver and the bridge to the
// host and brings back a SavedFile and a notice. The tests of numbering, refused names and failed
// writes call newfilewriter directly, to check the host's own rules without the saver in front of
// it. The last one uses Notices alone.
class TestTextFileSaver : public QObject {
    Q_OBJECT

private slots:
    // Number 0 leaves the name as it is. Higher ones go before the last dot, so "backup.tar.gz"
    // with 2 gives "backup.tar (2).gz". A dot at the very start does not begin an extension.
    void numberedNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("numbered");
        QTest::newRow("first keeps its name") << "g-100.md" << 0 << "g-100.md";
        QTest::newRow("before the extension") << "g-100.md" << 1 << "g-100 (1).md";
        QTest::newRow("last extension only") << "backup.tar.gz" << 2 << "backup.tar (2).gz";
        QTest::newRow("no extension") << "notes" << 3 << "notes (3)";
        QTest::newRow("hidden name") << ".profile" << 1 << ".profile (1)";
    }
    void numberedNames() {
        QFETCH(QString, name);
        QFETCH(int, number);
        QFETCH(QString, numbered);
        QCOMPARE(newfilewriter::numberedName(name, number), numbered);
    }

    // The third save of one name: nothing saved before is replaced.
    void aTakenNameIsNumbered() {
        QTemporaryDir data;
        QTemporaryDir downloads;
        // Neither level of this folder exists, so the first save has to create both.
        const QString folder = downloads.filePath("Downloads/not yet made");
        SaverRun run(data.path(), folder);
        QStringList saved;
        for (const char* text : {"first", "second", "third"})
            saved << QFileInfo(run.save(text, "g-100.md").path).fileName();
        QCOMPARE(saved, (QStringList{"g-100.md", "g-100 (1).md", "g-100 (2).md"}));
        // In name order a space comes before a dot, so the numbered files are listed first.
        QCOMPARE(filesIn(folder), (QStringList{"g-100 (1).md", "g-100 (2).md", "g-100.md"}));
        QCOMPARE(readAll(QDir(folder).filePath("g-100.md")), QByteArray("first"));
        QCOMPARE(readAll(QDir(folder).filePath("g-100 (2).md")), QByteArray("third"));
    }

    void theNoticeNamesTheFileAndShowsItInItsFolder() {
        QTemporaryDir data;
        QTemporaryDir downloads;
        SaverRun run(data.path(), downloads.path());
        // An empty file takes the name beforehand, so the notice must give the name really used,
        // not the one asked for.
        QFile(downloads.filePath("g-100.md")).open(QIODevice::WriteOnly);
        const SavedFile saved = run.save("# Thread", "g-100.md");
        QVERIFY(saved.ok());
        QVERIFY(run.notices.shown());
        QVERIFY(!run.notices.isError());
        QCOMPARE(run.notices.text(), QStringLiteral("Saved g-100 (1).md"));
        QCOMPARE(run.notices.actionLabel(), QStringLiteral("Show in folder"));
        run.notices.runAction();
        QCOMPARE(run.revealed, QStringList{saved.path});
        // Running the action also closes the notice.
        QVERIFY(!run.notices.shown());
    }

    // Names come from outside input (a collection's name): they never leave the folder.
    void namesStayInsideTheFolder_data() {
        // Separators and control characters become underscores, and a dot at the start gives way
        // to "download". "../../evil.md" turns into ".._.._evil.md" and then
        // "download._.._evil.md".
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("savedAs");
        QTest::newRow("parent folders") << "../../evil.md"
                                        << "download._.._evil.md";
        QTest::newRow("absolute path") << "/etc/passwd"
                                       << "_etc_passwd";
        QTest::newRow("backslashes") << "..\\x.json"
                                     << "download._x.json";
        QTest::newRow("only dots") << ".."
                                   << "download";
        QTest::newRow("control characters") << "a\nb\x01.md"
                                            << "a_b_.md";
    }
    void namesStayInsideTheFolder() {
        QFETCH(QString, name);
        QFETCH(QString, savedAs);
        QTemporaryDir data;
        QTemporaryDir downloads;
        // One level below the temporary folder, so a file that climbed out would show up beside
        // "inner" in the last check.
        const QString folder = downloads.filePath("inner");
        SaverRun run(data.path(), folder);
        const SavedFile saved = run.save("x", name);
        QVERIFY(saved.ok());
        QCOMPARE(saved.path, QDir(folder).filePath(savedAs));
        QCOMPARE(filesIn(folder), QStringList{savedAs});
        QCOMPARE(QDir(downloads.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"inner"});
    }

    void theHostRefusesNamesThatAreNotPlain_data() {
        // The saver turns ".." into "download", but the host cleans nothing: it refuses such a
        // name and writes no file.
        QTest::addColumn<QString>("name");
        QTest::newRow("empty") << "";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("separator") << "a/b";
        QTest::newRow("backslash") << "a\\b";
    }
    void theHostRefusesNamesThatAreNotPlain() {
        QFETCH(QString, name);
        QTemporaryDir downloads;
        const SavedFile saved = newfilewriter::write(downloads.path(), name, "x");
        QVERIFY(!saved.ok());
        QVERIFY(filesIn(downloads.path()).isEmpty());
    }

    void failuresShowAnErrorNotice_data() {
        QTest::addColumn<QString>("failure");
        QTest::newRow("read-only folder") << "read-only";
        QTest::newRow("folder cannot be made") << "under a file";
        QTest::newRow("no Downloads folder known") << "unknown";
    }
    void failuresShowAnErrorNotice() {
        QFETCH(QString, failure);
        QTemporaryDir data;
        QTemporaryDir downloads;
        // Stays null in the "unknown" case, which stands for having no Downloads folder.
        QString folder;
        if (failure == u"read-only") {
            folder = downloads.filePath("locked");
            QVERIFY(QDir().mkpath(folder));
            // Without the owner's write permission the folder can be entered and listed, but no
            // file can be made in it.
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
            // The superuser writes anywhere on a normal file system; /proc refuses new files to all.
            if (::geteuid() == 0)
                folder = QStringLiteral("/proc");
        } else if (failure == u"under a file") {
            // A plain file where a parent folder is needed makes creating file/Downloads fail,
            // even for the superuser.
            QFile(downloads.filePath("file")).open(QIODevice::WriteOnly);
            folder = downloads.filePath("file/Downloads");
        }
        SaverRun run(data.path(), folder);
        QSignalSpy failed(&run.saver, &TextFileSaver::saveFailed);
        // An ignored message must also arrive, or the test fails. With no folder known no such
        // warning is expected, so none is announced.
        if (failure != u"unknown")
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot .*"));
        const SavedFile saved = run.save("{}", "ostrivane-walls-selection.json");
        QVERIFY(!saved.ok());
        QCOMPARE(failed.count(), 1);
        QVERIFY(run.notices.shown());
        QVERIFY(run.notices.isError());
        QVERIFY2(run.notices.text().startsWith("Could not save ostrivane-walls-selection.json: "),
                 qPrintable(run.notices.text()));
        // There is no file to show, so an error offers no action.
        QCOMPARE(run.notices.actionLabel(), QString());
        // /proc is left out because it has files of its own.
        if (failure == u"read-only" && folder != u"/proc")
            QVERIFY(filesIn(folder).isEmpty());
        // Gives the write permission back after the read-only case. In the other cases there is no
        // such folder and the call does nothing.
        QFile::setPermissions(downloads.filePath("locked"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A write that fails part-way (the disk fills up: here the file size limit) leaves no file, no
    // temporary file and no claimed name behind.
    void aFailedWriteLeavesNothing() {
        // A write past the size limit raises SIGXFSZ, which ends the process by default. With the
        // signal ignored the write fails with an error instead, and the writer can report it.
        QTemporaryDir downloads;
        ::signal(SIGXFSZ, SIG_IGN);
        rlimit previous{};
        ::getrlimit(RLIMIT_FSIZE, &previous);
        // Only the soft limit is lowered. The hard limit stays, so the old value can be put back
        // without special rights.
        rlimit small = previous;
        // 1024 bytes against the 65536 written below, so the write starts but cannot finish.
        small.rlim_cur = 1024;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &small) == 0);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression("cannot write .*"));
        const SavedFile saved =
            newfilewriter::write(downloads.path(), "big.json", QByteArray(64 * 1024, 'x'));
        ::setrlimit(RLIMIT_FSIZE, &previous);
        // The limit holds for the whole process and a failed check leaves the function at once, so
        // it is restored before the first check on the result.
        QVERIFY(!saved.ok());
        QVERIFY(saved.error.contains("could not be written"));
        // Lists hidden entries and folders as well, so leftovers of any kind would be seen.
        QCOMPARE(QDir(downloads.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
    }

    void noticesGoAwayByThemselves() {
        Notices notices(nullptr, 200, 400);
        // Counts how often the action runs; it must still be 0 after the notice has gone.
        int ran = 0;
        notices.show("Saved x", "Show in folder", [&ran] { ++ran; });
        QVERIFY(notices.shown());
        notices.setHovered(true); // resting on it keeps it
        QTest::qWait(50);
        QVERIFY(notices.shown());
        notices.setHovered(false);
        // The 5000 ms are only an upper bound for slow machines; the check passes as soon as the
        // notice closes.
        QTRY_VERIFY_WITH_TIMEOUT(!notices.shown(), 5000);
        notices.runAction(); // gone: nothing runs
        QCOMPARE(ran, 0);
        notices.show("Plain", {}, std::function<void()>());
        QCOMPARE(notices.actionLabel(), QString()); // no action, no label
    }
};

// No window is shown here, so a core application is enough and no display is needed.
QTEST_GUILESS_MAIN(TestTextFileSaver)
#include "tst_textfilesaver.moc"
