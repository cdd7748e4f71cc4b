#pragma once

#include "ui/library/stats/boardviewcounts.h"
#include "ui/library/stats/daystats.h"

#include <QDate>
#include <QVariantMap>

// Counts over a span of days.
struct StatsPeriod {
    qint64 threadsViewed = 0;
    qint64 boardsVisited = 0;
    qint64 secondsSpent = 0;

    [[nodiscard]] QVariantMap toVariant() const;
    friend bool operator==(const StatsPeriod&, const StatsPeriod&) = default;
};

// What the stats view shows: today, the last seven days, all time, streaks and the top boards.
struct StatsSummary {
    static constexpr qsizetype topBoardLimit = 8;
    static constexpr int weekDays = 7;

    StatsPeriod today;
    StatsPeriod week;
    StatsPeriod allTime;
    qint64 totalSessions = 0;
    qint64 currentStreak = 0;
    qint64 longestStreak = 0;
    QList<BoardViewCounts::Entry> topBoards;

    // liveSeconds: the running session's seconds so far (already capped), 0 without one. It counts
    // towards today's, the week's and all-time time, and makes today active.
    [[nodiscard]] static StatsSummary compute(const DailyStats& daily, const BoardViewCounts& boardViews,
                                              qint64 totalSessions, qint64 totalSeconds, qint64 liveSeconds,
                                              QDate today);
    // {today, week, allTime: {threadsViewed, boardsVisited, secondsSpent}, totalSessions,
    //  currentStreak, longestStreak, topBoards: [{boardId, views}]}
    [[nodiscard]] QVariantMap toVariant() const;

    // "0m", "45m", "1h 1m".
    [[nodiscard]] static QString formatDuration(qint64 seconds);
};
