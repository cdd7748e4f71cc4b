/*
 * Turns the stored day buckets and totals into the figures of the stats view, without changing any
 * of them. compute() sorts the days into today, week and all time, lets periodOver() add up each
 * span, and derives the streaks from the set of active days. The running session arrives as a
 * plain number of seconds and is added on top. toVariant() and formatDuration() shape the results
 * for display.
 */
#include "ui/library/stats/statssummary.h"

#include "ui/library/stats/localdatekey.h"

#include <QSet>
#include <QVariantList>
#include <algorithm>

namespace {

StatsPeriod periodOver(const QList<const DayStats*>& days) {
    StatsPeriod period;
    // Boards are distinct across the span: "g" on two days counts as one, while views and seconds
    // add up.
    QSet<QString> boards;
    for (const DayStats* day : days) {
        period.threadsViewed += day->threadsViewed;
        period.secondsSpent += day->secondsSpent;
        for (const QString& board : day->boardsVisited)
            boards.insert(board);
    }
    period.boardsVisited = boards.size();
    return period;
}

// Sorts its own copy, then extends the run while neighbours are one day apart: the 1st, 2nd, 3rd
// and 7th give 3. The dates must be distinct, since a repeated one would restart the run.
qint64 longestRun(QList<QDate> active) {
    std::sort(active.begin(), active.end());
    qint64 longest = 0;
    qint64 run = 0;
    for (qsizetype i = 0; i < active.size(); ++i) {
        run = i > 0 && localdatekey::daysBetween(active.at(i - 1), active.at(i)) == 1 ? run + 1 : 1;
        longest = std::max(longest, run);
    }
    return longest;
}

} // namespace

QVariantMap StatsPeriod::toVariant() const {
    return {{QStringLiteral("threadsViewed"), threadsViewed},
            {QStringLiteral("boardsVisited"), boardsVisited},
            {QStringLiteral("secondsSpent"), secondsSpent}};
}

StatsSummary StatsSummary::compute(const DailyStats& daily, const BoardViewCounts& boardViews,
                                   qint64 totalSessions, qint64 totalSeconds, qint64 liveSeconds,
                                   QDate today) {
    StatsSummary summary;
    const QString todayKey = localdatekey::ofDate(today);

    QList<const DayStats*> todayDays;
    QList<const DayStats*> weekDaysList;
    QList<const DayStats*> allDays;
    QSet<QString> activeKeys;
    QList<QDate> activeDates;
    for (const auto& [key, day] : daily) {
        allDays.append(&day);
        if (day.isActive() || (key == todayKey && liveSeconds > 0)) {
            activeKeys.insert(key);
            // A key that does not parse as a date still counts in the all-time figures but cannot
            // join the longest streak.
            if (const auto date = localdatekey::dateOf(key))
                activeDates.append(*date);
        }
    }
    // Covers a today without a bucket, as when a session runs past midnight and nothing has been
    // viewed since.
    if (liveSeconds > 0 && !activeKeys.contains(todayKey)) {
        activeKeys.insert(todayKey);
        activeDates.append(today);
    }
    for (int back = 0; back < weekDays; ++back) {
        // Looks up today and the six days before it; find() is used because days without a bucket
        // are normal and must not be created.
        const auto found = daily.find(localdatekey::ofDate(today.addDays(-back)));
        if (found == daily.end())
            continue;
        weekDaysList.append(&found->second);
        if (back == 0)
            todayDays.append(&found->second);
    }

    summary.today = periodOver(todayDays);
    summary.today.secondsSpent += liveSeconds;
    summary.week = periodOver(weekDaysList);
    summary.week.secondsSpent += liveSeconds;
    summary.allTime = periodOver(allDays);
    // Replaces the sum over the days: the stored total also holds seconds of days already pruned,
    // whereas threads and boards cover just the days kept.
    summary.allTime.secondsSpent = totalSeconds + liveSeconds;
    summary.totalSessions = totalSessions;

    summary.longestStreak = longestRun(activeDates);
    // Walks back from today to the first inactive day, so an inactive today gives 0 even if
    // yesterday was active.
    for (QDate day = today; activeKeys.contains(localdatekey::ofDate(day)); day = day.addDays(-1))
        ++summary.currentStreak;

    summary.topBoards = boardViews.top(topBoardLimit);
    return summary;
}

QVariantMap StatsSummary::toVariant() const {
    QVariantList boards;
    for (const auto& [id, views] : topBoards)
        boards.append(QVariantMap{{QStringLiteral("boardId"), id}, {QStringLiteral("views"), views}});
    return {{QStringLiteral("today"), today.toVariant()},
            {QStringLiteral("week"), week.toVariant()},
            {QStringLiteral("allTime"), allTime.toVariant()},
            {QStringLiteral("totalSessions"), totalSessions},
            {QStringLiteral("currentStreak"), currentStreak},
            {QStringLiteral("longestStreak"), longestStreak},
            {QStringLiteral("topBoards"), boards}};
}

QString StatsSummary::formatDuration(qint64 seconds) {
    if (seconds <= 0)
        return QStringLiteral("0m");
    // Leftover seconds are dropped: 59 gives "0m" and 7,325 gives "2h 2m".
    const qint64 hours = seconds / 3600;
    const qint64 minutes = (seconds % 3600) / 60;
    if (hours == 0)
        return QStringLiteral("%1m").arg(minutes);
    return QStringLiteral("%1h %2m").arg(hours).arg(minutes);
}
