#pragma once

#include "ui/library/filters/filterregex.h"

#include <QHash>
#include <QMutex>
#include <QString>

#include <memory>

// The process-wide cache of compiled filter expressions, keyed by rule id + ":" + pattern + ":" + "cs"
// or "ci". A pattern that does not compile is remembered as a failure (a null entry) and never
// compiled again for that key. Entries live as long as the process. Thread-safe.
class FilterRegexCache {
public:
    [[nodiscard]] static FilterRegexCache& instance();

    [[nodiscard]] static QString keyOf(const QString& ruleId, const QString& pattern, bool caseSensitive);

    // The compiled expression of a rule's trimmed pattern, compiled on first use; null when it does not
    // compile.
    [[nodiscard]] std::shared_ptr<const FilterRegex> lookup(const QString& ruleId, const QString& pattern,
                                                            bool caseSensitive);

    [[nodiscard]] bool contains(const QString& key) const;
    [[nodiscard]] qsizetype size() const;

private:
    FilterRegexCache() = default;

    mutable QMutex m_mutex;
    QHash<QString, std::shared_ptr<const FilterRegex>> m_entries;
};
