#pragma once

#include <QString>
#include <QStringList>
#include <boost/json/object.hpp>
#include <map>

// The counts of one local day.
struct DayStats {
    qint64 threadsViewed = 0;
    // Distinct board ids in first-visit order.
    QStringList boardsVisited;
    qint64 secondsSpent = 0;

    [[nodiscard]] bool isActive() const { return threadsViewed > 0 || secondsSpent > 0; }
    void visit(const QString& boardId) {
        if (!boardsVisited.contains(boardId))
            boardsVisited.append(boardId);
    }

    // Lenient: counts that are not numbers read as 0, board ids may be numbers.
    [[nodiscard]] static DayStats fromJson(const boost::json::object& object);
    [[nodiscard]] boost::json::object toJson() const;
};

// Day buckets by date key; text order is date order.
using DailyStats = std::map<QString, DayStats>;
