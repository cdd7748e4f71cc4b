/*
 * Maps moments to local calendar dates, dates to text keys and back, and measures the distance
 * between days. Both key builders share one format, so their keys compare equal.
 */
#include "ui/library/stats/localdatekey.h"

#include <QDateTime>
#include <QStringList>
#include <cmath>

namespace localdatekey {

QString of(qint64 epochMs) {
    return ofDate(QDateTime::fromMSecsSinceEpoch(epochMs, Qt::LocalTime).date());
}

QString ofDate(QDate date) {
    // Zero padding makes text order match date order: "2024-03-05" sorts before "2024-03-10".
    return QStringLiteral("%1-%2-%3")
        .arg(date.year(), 4, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.day(), 2, 10, QLatin1Char('0'));
}

std::optional<QDate> dateOf(const QString& key) {
    const QStringList parts = key.split(QLatin1Char('-'));
    int fields[3] = {0, 1, 1};
    for (qsizetype i = 0; i < parts.size() && i < 3; ++i) {
        bool ok = false;
        fields[i] = parts[i].toInt(&ok);
        if (!ok)
            return std::nullopt;
    }
    // Starting at 1 January and adding the rest makes overflow roll over: "2024-02-30" goes to 1
    // February, then 29 days on to 1 March.
    const QDate date = QDate(fields[0], 1, 1).addMonths(fields[1] - 1).addDays(fields[2] - 1);
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

qint64 localMidnight(QDate date) {
    return QDateTime(date, QTime(0, 0), Qt::LocalTime).toMSecsSinceEpoch();
}

qint64 daysBetween(QDate from, QDate to) {
    constexpr double dayMs = 86'400'000.0;
    // A day with a clock change may last 23 hours, 0.96 of a day, which truncation would turn into
    // 0.
    return qint64(std::llround(double(localMidnight(to) - localMidnight(from)) / dayMs));
}

} // namespace localdatekey
