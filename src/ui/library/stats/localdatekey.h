#pragma once

#include <QDate>
#include <QString>
#include <optional>

// Day buckets are keyed by the local calendar date ("2024-03-05"), so a day follows the user's
// clock rather than UTC.
namespace localdatekey {

// The key of the local date of a moment.
[[nodiscard]] QString of(qint64 epochMs);
[[nodiscard]] QString ofDate(QDate date);
// The local date a key names; a missing month or day counts as 1 and overflowing days or months
// roll over (2024-02-30 is 1 March). Nothing when the key does not start with numbers.
[[nodiscard]] std::optional<QDate> dateOf(const QString& key);
// Local midnight of that date, epoch milliseconds.
[[nodiscard]] qint64 localMidnight(QDate date);
// Whole days between two local midnights, rounded, so a daylight-saving change between them does
// not matter.
[[nodiscard]] qint64 daysBetween(QDate from, QDate to);

} // namespace localdatekey
