// The blocked-users store on a real app-data file: blocks by ID on every board, the count line,
// the rows' avatar colour, initials and date line, and the ID set rebuilt on load.
#include "librarytesthelpers.h"

#include "ui/library/blocked/blockeduserlistmodel.h"
#include "ui/library/blocked/blockedusersstore.h"
#include "ui/library/blocked/posteridcolor.h"

#include <QAbstractItemModelTester>

using namespace librarytest;

class TestBlockedUsersStore : public QObject {
    Q_OBJECT

private slots:
    void blocksMatchTheIdOnEveryBoard() {
        QTemporaryDir dir;
        Loaded<BlockedUsersStore> store(dir);
        // The tester watches the model while the test runs and turns any breach of the model
        // rules, such as wrong row signals, into a test failure.
        QAbstractItemModelTester tester(store->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        store->blockUser("abc", "g");
        // Another board and a reason make no second entry, because the ID alone is the key. That
        // is also why isBlocked takes no board.
        store->blockUser("abc", "v", "again"); // blocked already
        QCOMPARE(store->count(), 1);
        QVERIFY(store->isBlocked("abc"));
        QVERIFY(!store->isBlocked("abd"));
        store->unblockUser("abc");
        QVERIFY(!store->isBlocked("abc"));
        // The row has to leave the model together with the ID, so both are checked after
        // unblocking.
        QCOMPARE(store->model()->rowCount(), 0);
    }

    void countLine_data() {
        QTest::addColumn<int>("blocked");
        QTest::addColumn<QString>("line");
        QTest::newRow("none") << 0 << "0 blocked users";
        // Only the count of one takes the singular; zero reads as a plural.
        QTest::newRow("one") << 1 << "1 blocked user";
        QTest::newRow("two") << 2 << "2 blocked users";
    }
    void countLine() {
        QFETCH(int, blocked);
        QFETCH(QString, line);
        QTemporaryDir dir;
        Loaded<BlockedUsersStore> store(dir);
        // Each pass blocks a different ID, id0, id1 and so on, since a repeated one would be
        // counted once.
        for (int i = 0; i < blocked; ++i)
            store->blockUser(QStringLiteral("id%1").arg(i), "g");
        QCOMPARE(store->countText(), line);
    }

    void dateLine_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<QString>("ending");
        // Without a reason the line must stop after the date, with no separator left hanging.
        QTest::newRow("no reason") << QString() << QString();
        QTest::newRow("a reason") << QStringLiteral("spam") << QStringLiteral(" · spam");
    }
    void dateLine() {
        QFETCH(QString, reason);
        QFETCH(QString, ending);
        QTemporaryDir dir;
        FakeClock clock;
        Loaded<BlockedUsersStore> store(dir, &clock);
        store->blockUser("Ab3fG7kQ", "pol", reason);
        const QString line = store->model()->index(0).data(BlockedUserListModel::DateLineRole).toString();
        QVERIFY2(line.startsWith(QStringLiteral("/pol/ · ")), qPrintable(line));
        // The prefix "/pol/ · " is 8 characters, 5 for the board and 3 for the separator. Cutting
        // it and the ending, 7 characters for " · spam", leaves just the date.
        const QString date = line.mid(8, line.size() - 8 - ending.size());
        // The fake clock stands in 2023. Only the year is checked, so the test does not depend on
        // how the date is written otherwise.
        QVERIFY2(date.contains(QStringLiteral("2023")), qPrintable(line)); // the whole year
        QVERIFY(!date.contains(QStringLiteral(" · ")));
        QVERIFY(line.endsWith(ending));
        // An empty reason is left out of the record altogether, not saved as an empty text.
        QCOMPARE(store->blockedRecords().first().contains("reason"), !reason.isEmpty());
    }

    // Hues as the web view's 32-bit string hash gives them (checked against a JavaScript engine).
    void posterIdColours_data() {
        QTest::addColumn<QString>("posterId");
        QTest::addColumn<int>("hue");
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("one unit") << "a" << 97;
        // The expected hues fit a hash that multiplies by 31 and adds each unit: a, b and c (97,
        // 98, 99) give 97, then 3105, then 96354, and 96354 modulo 360 is 234.
        QTest::newRow("abc") << "abc" << 234;
        QTest::newRow("beyond 32 bits") << "Ab3fG7kQ" << 74;
        QTest::newRow("negative") << "xYz12345" << 262;
        QTest::newRow("far beyond 32 bits") << "3Zq9pLm0" << 206;
        // The emoji counts as its two UTF-16 units, 55357 and 57003, as in JavaScript. With the x
        // this gives 54965290, whose remainder by 360 is 130. Hashing code points or UTF-8 bytes
        // would give another hue.
        QTest::newRow("surrogate pair") << "🚫x" << 130;
    }
    void posterIdColours() {
        QFETCH(QString, posterId);
        QFETCH(int, hue);
        QCOMPARE(posterIdColorText(posterId), QStringLiteral("hsl(%1, 50%, 45%)").arg(hue));
        const QColor colour = posterIdColor(posterId);
        // The text and the colour must describe the same shade, so the hue in degrees is scaled to
        // the 0 to 1 range that fromHslF expects.
        QCOMPARE(colour, QColor::fromHslF(hue / 360.0f, 0.5f, 0.45f));
    }

    void rowsAndIdsSurviveARestart() {
        QTemporaryDir dir;
        {
            // The inner scope ends the first store before a second one opens the same directory,
            // which stands for a restart.
            Loaded<BlockedUsersStore> store(dir);
            store->blockUser("Ab3fG7kQ", "g");
            store->blockUser("xYz12345", "v", "spam");
        }
        Loaded<BlockedUsersStore> store(dir);
        QAbstractItemModelTester tester(store->model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The lookup by ID must work straight after loading, without any new call to blockUser.
        QVERIFY(store->isBlocked("Ab3fG7kQ"));
        QVERIFY(store->isBlocked("xYz12345"));
        const QModelIndex first = store->model()->index(0);
        // The newest block comes first, so the ID blocked second is row 0, also after loading.
        QCOMPARE(first.data(BlockedUserListModel::PosterIdRole).toString(), QStringLiteral("xYz12345"));
        // The initials are the first two characters with their case kept.
        QCOMPARE(first.data(BlockedUserListModel::InitialsRole).toString(), QStringLiteral("xY"));
        QCOMPARE(first.data(BlockedUserListModel::AvatarColorRole).value<QColor>(),
                 posterIdColor("xYz12345"));
        // Clearing has to empty the lookup by ID as well as the list, or a user would stay blocked
        // without a row to unblock.
        store->clearAll();
        QVERIFY(!store->isBlocked("Ab3fG7kQ"));
        QCOMPARE(store->countText(), QStringLiteral("0 blocked users"));
    }
};

QTEST_GUILESS_MAIN(TestBlockedUsersStore)
#include "tst_blockedusersstore.moc"
