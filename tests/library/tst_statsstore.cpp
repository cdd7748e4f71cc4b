// The stats store on a real app-data file, in a zone with daylight saving (central European rules,
// given as a POSIX rule so no zone database is needed): local day buckets across midnight, session
// credit, the merge rule of older installations, streaks, the summary, pruning and the overview.
#include "librarytesthelpers.h"

#include "ui/library/stats/localdatekey.h"
#include "ui/library/stats/statsdaylistmodel.h"
#include "ui/library/stats/statsoverview.h"
#include "ui/library/stats/statsstore.h"
#include "ui/library/stats/statstopboardlistmodel.h"

#include <QAbstractItemModelTester>
#include <QDateTime>

using namespace librarytest;

namespace {

// Epoch milliseconds of a local time.
qint64 local(int year, int month, int day, int hour = 12, int minute = 0, int second = 0) {
    // Qt::LocalTime makes the result depend on the TZ that main() sets, so the same arguments give
    // other milliseconds in another zone. Leaving the time out gives noon: local(2024, 3, 4) is
    // 12:00:00, well away from midnight and from the hours when the clocks change.
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second), Qt::LocalTime).toMSecsSinceEpoch();
}

// `members` lands behind a comma, so it must hold at least one complete JSON member, or several
// joined by commas; an empty text would leave a trailing comma. Revision 2 is what lets
// trackingEnabled survive the load, see mergeOnLoad.
QString stateWith(const QString& members) {
    return QStringLiteral(R"({"defaultsRevision":2,"trackingEnabled":true,%1})").arg(members);
}

// {"2024-01-01":{"threadsViewed":1,...}, ...} for days with one thread each, after any `idle` days
// (a bucket with nothing viewed and no time).
QString activeDays(const QStringList& keys, const QStringList& idle = {}) {
    // The idle days come first in the object and the active ones after them, whatever their dates.
    // A key given in both lists would appear twice in the JSON, so keep the lists apart.
    QStringList members;
    for (const QString& key : idle)
        members
            << QStringLiteral(R"("%1":{"threadsViewed":0,"boardsVisited":["g"],"secondsSpent":0})").arg(key);
    for (const QString& key : keys)
        members
            << QStringLiteral(R"("%1":{"threadsViewed":1,"boardsVisited":["g"],"secondsSpent":0})").arg(key);
    return QStringLiteral("{%1}").arg(members.join(QLatin1Char(',')));
}

// The store works with a pointer to `clock` and with files in `dir`. Members are destroyed in
// reverse order, so `store` has to stay the last one: it goes first, while the clock and the
// directory still exist.
struct Fixture {
    QTemporaryDir dir;
    FakeClock clock;
    std::unique_ptr<Loaded<StatsStore>> store;

    // The clock is set and the file written before the store is made, because the store takes its
    // time and its saved state from them. Without a `state` no file is written. A failed seed ends
    // the program, since QVERIFY here would only leave the constructor and let the test go on.
    explicit Fixture(qint64 now, const QString& state = {}) {
        clock.now = now;
        if (!state.isEmpty() && !seed(dir, StatsStore::storeName, state))
            qFatal("could not seed the app-data file");
        store = std::make_unique<Loaded<StatsStore>>(dir, &clock);
    }
    // Gives tests two ways in: stats->x() goes to the StatsStore itself, stats.x to the fixture,
    // such as its clock.
    StatsStore* operator->() const { return store->store.get(); }
    // Returns nullptr when the day has no bucket, which tests use to tell "no bucket" from "a
    // bucket of zeros". The pointer leads into the store's own container, so look the day up again
    // after a reset or after pruning.
    [[nodiscard]] const DayStats* day(const QString& key) const {
        const auto& daily = (*store)->daily();
        const auto found = daily.find(key);
        return found == daily.end() ? nullptr : &found->second;
    }
    // Reads the field from the saved entry and not from the store's members, so a comparison with
    // it also proves that the change was written.
    [[nodiscard]] boost::json::value stored(const char* field) {
        return store->run->storedList(StatsStore::storeName, field);
    }
};

} // namespace

// QTest runs each private slot as a test and feeds it the rows of the slot of the same name ending
// in _data. The class has no members: a test that needs a store builds its own, so tests can run
// alone or in any order. Time moves only when a test adds to its fake clock.
class TestStatsStore : public QObject {
    Q_OBJECT

private slots:
    // The summer row tells local from UTC dates: 00:30 on 1 July is two hours ahead of UTC, so in
    // UTC it is still 22:30 on 30 June. In winter the offset is one hour, which puts 00:00:01 on 1
    // January at 23:00:01 on 31 December.
    void dateKeys_data() {
        QTest::addColumn<qint64>("moment");
        QTest::addColumn<QString>("key");
        QTest::newRow("last second of a day") << local(2024, 3, 4, 23, 59, 59) << "2024-03-04";
        QTest::newRow("midnight") << local(2024, 3, 5, 0, 0, 0) << "2024-03-05";
        QTest::newRow("local date, not UTC") << local(2024, 7, 1, 0, 30) << "2024-07-01";
        QTest::newRow("new year") << local(2025, 1, 1, 0, 0, 1) << "2025-01-01";
    }
    void dateKeys() {
        QFETCH(qint64, moment);
        QFETCH(QString, key);
        QCOMPARE(localdatekey::of(moment), key);
        // Goes the other way, from the key to a date and on to its first moment, and compares with
        // the midnight that Qt works out for the same moment.
        QCOMPARE(localdatekey::localMidnight(*localdatekey::dateOf(key)),
                 QDateTime(QDateTime::fromMSecsSinceEpoch(moment).date(), QTime(0, 0)).toMSecsSinceEpoch());
    }

    void parsingKeys_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QDate>("date"); // invalid: no date
        QTest::newRow("full") << "2024-03-05" << QDate(2024, 3, 5);
        // A missing part counts as 1, so a month stands for its first day and a year for 1
        // January.
        QTest::newRow("no day") << "2024-03" << QDate(2024, 3, 1);
        QTest::newRow("year only") << "2024" << QDate(2024, 1, 1);
        // February 2024 has 29 days, so day 30 is one day past its end and becomes 1 March. Dates
        // out of range are carried over, not refused.
        QTest::newRow("days roll over") << "2024-02-30" << QDate(2024, 3, 1);
        QTest::newRow("not a date") << "yesterday" << QDate();
    }
    void parsingKeys() {
        QFETCH(QString, key);
        QFETCH(QDate, date);
        const auto parsed = localdatekey::dateOf(key);
        // Comes first because a failed QCOMPARE returns from the test: below it, a valid `date`
        // means that `parsed` holds a value and may be dereferenced.
        QCOMPARE(parsed.has_value(), date.isValid());
        if (date.isValid())
            QCOMPARE(*parsed, date);
    }

    // Spring forward gives a 23-hour day, fall back a 25-hour one: still one day apart.
    void daylightSavingDaysAreOneApart_data() {
        QTest::addColumn<QDate>("from");
        QTest::newRow("spring") << QDate(2024, 3, 31);
        QTest::newRow("autumn") << QDate(2024, 10, 27);
    }
    void daylightSavingDaysAreOneApart() {
        QFETCH(QDate, from);
        // Makes sure the zone rule is in force. The two midnights are 82,800,000 ms apart in
        // spring and 90,000,000 ms in autumn; in a zone without clock changes both would be
        // 86,400,000 and the check below would prove nothing.
        QVERIFY(localdatekey::localMidnight(from.addDays(1)) - localdatekey::localMidnight(from) !=
                86'400'000);
        // Dividing the spring distance by 86,400,000 and cutting off the fraction would give 0
        // days, which would break a streak at the clock change.
        QCOMPARE(localdatekey::daysBetween(from, from.addDays(1)), 1);
    }

    void countsGoToTheLocalDay() {
        // Starts ten seconds before midnight, so the 20 seconds added further down lead to
        // 00:00:10 on 5 March. The same store then has to open a second bucket without being told
        // about the new day.
        Fixture stats(local(2024, 3, 4, 23, 59, 50), stateWith(R"("daily":{})"));
        stats->trackThreadView("g");
        stats->trackThreadView("g");
        stats->trackBoardVisit("v");
        stats.clock.now += 20'000; // past midnight
        stats->trackThreadView("a");
        // The two calls with an empty board id must leave no trace: the new day keeps one thread
        // and the single board "a", and no empty name turns up in boardViews.
        stats->trackBoardVisit("");
        stats->trackThreadView("");

        const DayStats* before = stats.day("2024-03-04");
        QVERIFY(before != nullptr);
        QCOMPARE(before->threadsViewed, 2);
        // A board is listed once a day however often it is viewed, and a plain visit is enough to
        // list it: "g" was viewed twice, "v" only visited.
        QCOMPARE(before->boardsVisited, QStringList({"g", "v"}));
        const DayStats* after = stats.day("2024-03-05");
        QVERIFY(after != nullptr);
        QCOMPARE(after->threadsViewed, 1);
        QCOMPARE(after->boardsVisited, QStringList({"a"}));
        // Only thread views add to boardViews, so "v" is missing here although its day lists it.
        // The text comparison also fixes the order, first counted first.
        QCOMPARE(dump(stats.stored("boardViews")), std::string(R"({"g":2,"a":1})"));
        const auto summary = stats->getSummary();
        QCOMPARE(summary["today"].toMap()["threadsViewed"].toLongLong(), 1);
        // The week adds the views of both days, 2 + 1 = 3, but counts each board once over the
        // whole period: g, v and a make 3.
        QCOMPARE(summary["week"].toMap()["threadsViewed"].toLongLong(), 3);
        QCOMPARE(summary["week"].toMap()["boardsVisited"].toLongLong(), 3);
    }

    // started/ended: local times as "hh:mm" on 4 March, or "+1 hh:mm" on the next day.
    void sessionCredit_data() {
        QTest::addColumn<qint64>("started");
        QTest::addColumn<qint64>("ended");
        QTest::addColumn<QString>("day");
        QTest::addColumn<qint64>("credited");
        // The span is 90,999 ms, and the started second is dropped, which leaves 90.
        QTest::newRow("whole seconds")
            << local(2024, 3, 4, 10) << local(2024, 3, 4, 10, 1, 30) + 999 << "2024-03-04" << qint64(90);
        // The 20 minutes are not split at midnight: all 1200 seconds go to 5 March, although half
        // of them passed on the 4th.
        QTest::newRow("across midnight: the day it ends")
            << local(2024, 3, 4, 23, 50) << local(2024, 3, 5, 0, 10) << "2024-03-05" << qint64(1200);
        // Six hours are 21,600 seconds; the credit stops at 4 x 3600 = 14,400.
        QTest::newRow("six hours: capped at four")
            << local(2024, 3, 4, 8) << local(2024, 3, 4, 14) << "2024-03-04" << qint64(14400);
        // An end before the start would be minus 3600 seconds. It counts as 0, so totals never
        // shrink when the system clock is set back.
        QTest::newRow("clock went back")
            << local(2024, 3, 4, 10) << local(2024, 3, 4, 9) << "2024-03-04" << qint64(0);
    }
    void sessionCredit() {
        QFETCH(qint64, started);
        QFETCH(qint64, ended);
        QFETCH(QString, day);
        QFETCH(qint64, credited);
        // The totals start above zero so that the test shows the session being added to them and
        // not replacing them: 100 seconds become 190 in the first row.
        Fixture stats(started, stateWith(R"("totalSeconds":100,"totalSessions":4)"));
        stats->startSession();
        QCOMPARE(stats->totalSessions(), 5);
        QCOMPARE(stats->currentSessionStartedAt(), started);
        stats->startSession(); // one session at a time
        QCOMPARE(stats->totalSessions(), 5);
        stats.clock.now = ended;
        stats->endSession();
        QVERIFY(!stats->sessionRunning());
        QCOMPARE(stats->totalSeconds(), 100 + credited);
        // The bucket of the day must exist even when the credit is 0, as in the row where the
        // clock goes back.
        QVERIFY(stats.day(day) != nullptr);
        QCOMPARE(stats.day(day)->secondsSpent, credited);
        QCOMPARE(stats.stored("totalSeconds").as_int64(), 100 + credited);
    }

    void trackingOffCountsNothing() {
        Fixture stats(local(2024, 3, 4), R"({"defaultsRevision":2,"trackingEnabled":false})");
        // Taken once the store is set up, so only saves caused by the calls below would change the
        // count. With tracking off they must neither change the counts nor write the file.
        const int saves = stats->savesIssued();
        stats->startSession();
        stats->trackThreadView("g");
        stats->trackBoardVisit("g");
        stats->endSession();
        QVERIFY(!stats->sessionRunning());
        QVERIFY(stats->daily().empty());
        QCOMPARE(stats->totalSessions(), 0);
        QCOMPARE(stats->savesIssued(), saves);
        QVERIFY(!stats->overview()->isLiveRefreshActive());
    }

    void switchingTrackingOffCreditsTheSession() {
        Fixture stats(local(2024, 3, 4, 10), R"({"defaultsRevision":2,"trackingEnabled":false})");
        // Turning tracking on starts a session by itself; the test never calls startSession(). The
        // same switch sets off the live refresh of the overview.
        stats->setTrackingEnabled(true);
        QVERIFY(stats->sessionRunning());
        QVERIFY(stats->overview()->isLiveRefreshActive());
        stats.clock.now += 300'000;
        // The summary already contains the running session, 300,000 ms or 300 seconds, although
        // nothing has been credited yet. Turning tracking off then books the same 300 seconds, and
        // totalSeconds shows that they are counted once.
        QCOMPARE(stats->getSummary()["today"].toMap()["secondsSpent"].toLongLong(), 300);
        stats->setTrackingEnabled(false);
        QVERIFY(!stats->sessionRunning());
        QVERIFY(!stats->overview()->isLiveRefreshActive());
        QCOMPARE(stats->totalSeconds(), 300);
        QCOMPARE(stats->totalSessions(), 1);
        QCOMPARE(stats.stored("trackingEnabled").as_bool(), false);
    }

    void resetDropsTheRunningSession() {
        Fixture stats(
            local(2024, 3, 4, 10),
            stateWith(R"("daily":{"2024-03-03":{"threadsViewed":3,"boardsVisited":["g"],"secondsSpent":60}},)"
                      R"("boardViews":{"g":3},"totalSessions":2,"totalSeconds":60)"));
        stats->startSession();
        stats.clock.now += 600'000;
        // 60 saved seconds plus 600 from the session that is still running.
        QCOMPARE(stats->getSummary()["allTime"].toMap()["secondsSpent"].toLongLong(), 660);
        stats->resetStats();
        QVERIFY(stats->trackingEnabled());
        QCOMPARE(stats->getSummary()["allTime"].toMap()["secondsSpent"].toLongLong(), 0);
        // The reset has already dropped the session, so ending it has nothing to credit. If the
        // start time had survived the reset, 600 seconds would come back into the cleared totals
        // here.
        stats->endSession();
        QCOMPARE(stats->totalSeconds(), 0);
        // Compares the whole entry as text, so a field too many fails as well: the start of a
        // session must not get into the file. Only trackingEnabled keeps its value through a
        // reset; the counts go back to empty or zero.
        QCOMPARE(
            dump(stats.store->run->storedEntry(StatsStore::storeName)),
            std::string(R"({"state":{"defaultsRevision":2,"trackingEnabled":true,"daily":{},"boardViews":{},)"
                        R"("totalSessions":0,"totalSeconds":0},"version":0})"));
    }

    void mergeOnLoad_data() {
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("tracking");
        // Below revision 2, tracking that is on stays on only if something has been recorded: a
        // day, a session or a board view, each enough by itself. With nothing recorded it is
        // switched off on loading. A revision that is missing or not a number is treated like an
        // old one.
        QTest::newRow("revision 1, tracking, nothing recorded")
            << R"({"defaultsRevision":1,"trackingEnabled":true,)"
               R"("daily":{},"boardViews":{},"totalSessions":0})"
            << false;
        QTest::newRow("no revision, tracking, nothing recorded") << R"({"trackingEnabled":true})" << false;
        QTest::newRow("revision as text counts as missing")
            << R"({"defaultsRevision":"2","trackingEnabled":true})" << false;
        QTest::newRow("revision 1 with a recorded day")
            << R"({"defaultsRevision":1,"trackingEnabled":true,"daily":{"2024-01-01":{"threadsViewed":1}}})"
            << true;
        QTest::newRow("revision 1 with sessions")
            << R"({"defaultsRevision":1,"trackingEnabled":true,"totalSessions":3})" << true;
        QTest::newRow("revision 1 with board views")
            << R"({"defaultsRevision":1,"trackingEnabled":true,"boardViews":{"g":1}})" << true;
        QTest::newRow("revision 2 keeps its choice")
            << R"({"defaultsRevision":2,"trackingEnabled":true})" << true;
        // A text is not read as a yes: any value but a real boolean falls back to tracking off,
        // with a warning.
        QTest::newRow("tracking not a boolean")
            << R"({"defaultsRevision":2,"trackingEnabled":"yes"})" << false;
        QTest::newRow("a session start in the file is not this run's")
            << R"({"defaultsRevision":2,"trackingEnabled":true,"currentSessionStartedAt":1})" << true;
    }
    void mergeOnLoad() {
        QFETCH(QString, state);
        QFETCH(bool, tracking);
        // The expected warning has to be announced before the fixture loads the file. It is
        // limited to this row because QTest fails a test whose announced message does not come.
        if (state.contains("\"yes\""))
            QTest::ignoreMessage(QtWarningMsg, QRegularExpression("trackingEnabled is not a boolean"));
        Fixture stats(local(2024, 3, 4), state);
        QCOMPARE(stats->trackingEnabled(), tracking);
        // Each row ends at revision 2 in memory, old files too. As the load itself saves nothing,
        // the file keeps its old revision until some later change is written.
        QCOMPARE(stats->defaultsRevision(), 2);
        QVERIFY(!stats->sessionRunning());
        QCOMPARE(stats->savesIssued(), 0); // nothing written back by a load
    }

    // The shell starts the session as the UI layer comes up, before the file has been read.
    void aSessionStartedBeforeTheLoadWaitsForIt_data() {
        QTest::addColumn<bool>("tracking");
        QTest::newRow("tracking on") << true;
        QTest::newRow("tracking off") << false;
    }
    void aSessionStartedBeforeTheLoadWaitsForIt() {
        QFETCH(bool, tracking);
        QTemporaryDir dir;
        QVERIFY(seed(dir, StatsStore::storeName,
                     QStringLiteral(R"({"defaultsRevision":2,"trackingEnabled":%1,"totalSessions":7})")
                         .arg(tracking ? "true" : "false")));
        // Builds the parts by hand because the test has to call the store before its file has been
        // read. The order matters: the store uses the adapter of `run` and the clock, so it is
        // declared last and destroyed first.
        Run run(dir.path());
        FakeClock clock;
        StatsStore store(run.adapter.get(), nullptr, clock.function());
        // The start is only remembered. Once the file is read, its trackingEnabled decides: with
        // tracking on the session begins and the saved 7 becomes 8, with tracking off the request
        // is dropped and 7 stays.
        store.startSession();
        QVERIFY(!store.sessionRunning());
        QVERIFY(waitLoaded(store));
        QCOMPARE(store.sessionRunning(), tracking);
        QCOMPARE(store.totalSessions(), tracking ? 8 : 7);
    }

    void streaks_data() {
        QTest::addColumn<QStringList>("active");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<bool>("live"); // a session running for a minute
        QTest::addColumn<qint64>("current");
        QTest::addColumn<qint64>("longest");
        // Two runs, 1 to 2 January and 4 January alone, so the longest streak is 2. The current
        // one is counted back from today and is 0 as long as today has no activity, even if
        // yesterday had some.
        const QStringList gap = {"2024-01-01", "2024-01-02", "2024-01-04"};
        QTest::newRow("no active day") << QStringList() << QDate(2024, 1, 5) << false << 0ll << 0ll;
        QTest::newRow("a gap, today inactive") << gap << QDate(2024, 1, 10) << false << 0ll << 2ll;
        QTest::newRow("a gap, today active") << gap << QDate(2024, 1, 4) << false << 1ll << 2ll;
        // Today, 5 January, has no bucket in the file; the minute of the running session makes it
        // active and joins it to the 4th, which gives 2.
        QTest::newRow("a running session makes today active")
            << gap << QDate(2024, 1, 5) << true << 2ll << 2ll;
        QTest::newRow("yesterday alone does not count") << gap << QDate(2024, 1, 5) << false << 0ll << 2ll;
        QTest::newRow("across spring forward") << QStringList{"2024-03-30", "2024-03-31", "2024-04-01"}
                                               << QDate(2024, 4, 1) << false << 3ll << 3ll;
        QTest::newRow("across fall back") << QStringList{"2024-10-26", "2024-10-27", "2024-10-28"}
                                          << QDate(2024, 10, 28) << false << 3ll << 3ll;
        QTest::newRow("across a year")
            << QStringList{"2023-12-31", "2024-01-01"} << QDate(2024, 1, 1) << false << 2ll << 2ll;
    }
    void streaks() {
        QFETCH(QStringList, active);
        QFETCH(QDate, today);
        QFETCH(bool, live);
        QFETCH(qint64, current);
        QFETCH(qint64, longest);
        // An idle bucket is not an active day.
        const QString daily = activeDays(active, {"2023-06-01"});
        // With a live session the clock starts a minute early, so that after the 60,000 ms below
        // it stands at noon of `today` in both cases.
        Fixture stats(QDateTime(today, QTime(12, 0)).toMSecsSinceEpoch() - (live ? 60'000 : 0),
                      stateWith(QStringLiteral(R"("daily":%1)").arg(daily)));
        if (live) {
            stats->startSession();
            stats.clock.now += 60'000;
        }
        const auto summary = stats->getSummary();
        QCOMPARE(summary["currentStreak"].toLongLong(), current);
        QCOMPARE(summary["longestStreak"].toLongLong(), longest);
    }

    void summaryPeriods() {
        // The week is today and the six days before it, 4 to 10 March, so the large numbers of 3
        // March may show up only under all time. Running for 30 seconds, the session adds to all
        // three periods.
        Fixture stats(
            local(2024, 3, 10, 12),
            stateWith(R"("daily":{)"
                      R"("2024-03-03":{"threadsViewed":5,"boardsVisited":["x"],"secondsSpent":500},)"
                      R"("2024-03-04":{"threadsViewed":2,"boardsVisited":["g","a"],"secondsSpent":100},)"
                      R"("2024-03-10":{"threadsViewed":1,"boardsVisited":["g"],"secondsSpent":10}},)"
                      R"("totalSessions":3,"totalSeconds":1000)"));
        stats->startSession();
        stats.clock.now += 30'000;
        const auto summary = stats->getSummary();
        auto period = [&](const char* name) {
            const auto map = summary[name].toMap();
            return QList<qint64>{map["threadsViewed"].toLongLong(), map["boardsVisited"].toLongLong(),
                                 map["secondsSpent"].toLongLong()};
        };
        QCOMPARE(period("today"), QList<qint64>({1, 1, 40}));
        QCOMPARE(period("week"), QList<qint64>({3, 2, 140})); // 4 to 10 March
        // Threads and boards are gathered from the days, 5 + 2 + 1 = 8 and x, g, a. The time is
        // not: it is the saved total of 1000 plus the 30 running seconds, where the days would
        // give only 610 + 30.
        QCOMPARE(period("allTime"), QList<qint64>({8, 3, 1030}));
        QCOMPARE(summary["totalSessions"].toLongLong(), 4);
    }

    void topBoards_data() {
        QTest::addColumn<QString>("boardViews");
        QTest::addColumn<QStringList>("counted"); // thread views added after the load
        QTest::addColumn<QString>("top");
        QTest::newRow("most first") << R"({"g":2,"a":5,"v":3})" << QStringList() << "a:5 v:3 g:2";
        // All five boards have 2 views. Ids that are numbers come first and by value, so 3 stands
        // before 10 although it was counted later and sorts after it as text. The others follow in
        // the order they were first counted: b and x from the file, then c.
        QTest::newRow("ties: number ids first, then first counted")
            << R"({"b":2,"10":2,"x":2})" << QStringList{"3", "3", "c", "c"} << "3:2 10:2 b:2 x:2 c:2";
        QTest::newRow("at most eight") << R"({"a":9,"b":8,"c":7,"d":6,"e":5,"f":4,"g":3,"h":2,"i":1})"
                                       << QStringList() << "a:9 b:8 c:7 d:6 e:5 f:4 g:3 h:2";
        QTest::newRow("none") << "{}" << QStringList() << "";
    }
    void topBoards() {
        QFETCH(QString, boardViews);
        QFETCH(QStringList, counted);
        QFETCH(QString, top);
        Fixture stats(local(2024, 3, 4), stateWith(QStringLiteral(R"("boardViews":%1)").arg(boardViews)));
        for (const QString& board : counted)
            stats->trackThreadView(board);
        QStringList shown;
        for (const QVariant& entry : stats->getSummary()["topBoards"].toList())
            shown << QStringLiteral("%1:%2").arg(entry.toMap()["boardId"].toString(),
                                                 entry.toMap()["views"].toString());
        QCOMPARE(shown.join(' '), top);

        auto* model = stats->overview()->topBoards();
        QAbstractItemModelTester tester(model);
        QCOMPARE(model->rowCount(), int(shown.size()));
        QCOMPARE(stats->overview()->hasTopBoards(), !shown.isEmpty());
        if (!shown.isEmpty()) {
            const QModelIndex first = model->index(0);
            // An entry such as "a:5" is cut at the colon: the part before it gives "1. /a/", the
            // part after it "5 views". Fractions are relative to the board with the most views, so
            // the first row has 1.0.
            QCOMPARE(first.data(StatsTopBoardListModel::RankTextRole).toString(),
                     "1. /" + shown.first().section(':', 0, 0) + "/");
            QCOMPARE(first.data(StatsTopBoardListModel::ViewsTextRole).toString(),
                     shown.first().section(':', 1) + " views");
            QCOMPARE(first.data(StatsTopBoardListModel::FractionRole).toDouble(), 1.0);
        }
    }

    void pruningKeepsTheMostRecentDays() {
        QStringList keys;
        // Fills the file with consecutive days up to exactly the limit. Loading must not drop any
        // of them; the view on 1 June 2024 then makes one day too many, and only the oldest, 1
        // January 2023, has to go.
        for (QDate day(2023, 1, 1); keys.size() < StatsStore::maxDays; day = day.addDays(1))
            keys << localdatekey::ofDate(day);
        Fixture stats(local(2024, 6, 1), stateWith(QStringLiteral(R"("daily":%1)").arg(activeDays(keys))));
        QCOMPARE(qsizetype(stats->daily().size()), StatsStore::maxDays);
        stats->trackThreadView("g");
        QCOMPARE(qsizetype(stats->daily().size()), StatsStore::maxDays);
        QVERIFY(stats.day("2023-01-01") == nullptr);
        QVERIFY(stats.day("2023-01-02") != nullptr);
        QVERIFY(stats.day("2024-06-01") != nullptr);
        QCOMPARE(qsizetype(stats.stored("daily").as_object().size()), StatsStore::maxDays);
    }

    void formatDuration_data() {
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative") << -5ll << "0m";
        QTest::newRow("zero") << 0ll << "0m";
        QTest::newRow("under a minute") << 59ll << "0m";
        QTest::newRow("minutes") << 2700ll << "45m";
        // 3700 seconds are one hour and 100 seconds; of those, one minute is shown and the other
        // 40 seconds are cut off, not rounded. From an hour on the minutes are shown even when
        // they are 0.
        QTest::newRow("an hour and a minute") << 3700ll << "1h 1m";
        QTest::newRow("whole hours") << 7200ll << "2h 0m";
    }
    void formatDuration() {
        QFETCH(qint64, seconds);
        QFETCH(QString, text);
        QCOMPARE(StatsSummary::formatDuration(seconds), text);
    }

    // The chart: 14 bars ending today, scaled to an axis of round steps.
    void dailyChart() {
        // The 14 bars run from 26 February to 10 March. The 40 threads of 20 February lie outside
        // them and must not stretch the axis.
        Fixture stats(
            local(2024, 3, 10, 12),
            stateWith(R"("daily":{)"
                      R"("2024-02-20":{"threadsViewed":40,"boardsVisited":["g"],"secondsSpent":0},)"
                      R"("2024-03-04":{"threadsViewed":7,"boardsVisited":["g","a"],"secondsSpent":3700},)"
                      R"("2024-03-10":{"threadsViewed":1,"boardsVisited":["g"],"secondsSpent":0}})"));
        StatsOverview* overview = stats->overview();
        auto* days = overview->days();
        QAbstractItemModelTester tester(days);
        QCOMPARE(days->rowCount(), StatsOverview::chartDays);
        const QModelIndex last = days->index(days->rowCount() - 1);
        QCOMPARE(last.data(StatsDayListModel::DateKeyRole).toString(), "2024-03-10");
        QVERIFY(last.data(StatsDayListModel::IsTodayRole).toBool());
        // Index 0 is 26 February, so index 7 is 4 March, seven days later with the leap day in
        // between.
        const QModelIndex busy = days->index(7);
        QCOMPARE(busy.data(StatsDayListModel::DateKeyRole).toString(), "2024-03-04");
        QCOMPARE(busy.data(StatsDayListModel::WeekdayLabelRole).toString(), "Mon");
        QCOMPARE(busy.data(StatsDayListModel::ValueTextRole).toString(), "7");
        QCOMPARE(busy.data(StatsDayListModel::FractionRole).toDouble(), 7.0 / 8.0); // axis 0, 2, 4, 6, 8
        QCOMPARE(busy.data(StatsDayListModel::ToolTipRole).toString(),
                 "Mon, Mar 4: 7 threads, 2 boards, 1h 1m");
        QCOMPARE(overview->chartTicks().last().toMap()["text"].toString(), "8");

        // Changing the metric gives the same rows new values: the indexes fetched above go on
        // being used. The busiest day has 3700 seconds, and the next full step of 1800 is 5400, an
        // axis up to 1h 30m. A bar without time has no text at all, not "0m".
        overview->setChartMetric("time");
        QCOMPARE(busy.data(StatsDayListModel::ValueTextRole).toString(), "1h 1m");
        QCOMPARE(overview->chartTicks().last().toMap()["text"].toString(), "1h 30m"); // steps of 30 minutes
        QCOMPARE(last.data(StatsDayListModel::ValueTextRole).toString(), "");
    }
};

// Written out in place of a QTEST macro because the zone has to be set before the first local time
// is worked out.
int main(int argc, char* argv[]) {
    // Central European time with its daylight-saving rules.
    qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
    QCoreApplication app(argc, argv);
    TestStatsStore test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_statsstore.moc"
