#pragma once

#include "ui/library/filters/filterregex.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <QString>

#include <memory>

// The process-wide cache of compiled filter expressions, keyed by rule id + ":" + pattern + ":" + "cs"
// or "ci". A pattern that does not compile is remembered as a failure (a null entry with the engine's
// message) and never compiled again for that key. Entries live as long as the process. Thread-safe.
//
// An expression switched off for exceeding the matching bound is announced by switchedOff (emitted on
// the searching thread; receivers on other threads get it queued).
class FilterRegexCache : public QObject {
    Q_OBJECT
public:
    [[nodiscard]] static FilterRegexCache& instance();

    [[nodiscard]] static QString keyOf(const QString& ruleId, const QString& pattern, bool caseSensitive);

    // The compiled expression of a rule's trimmed pattern, compiled on first use; null when it does not
    // compile, error then holding the engine's message.
    [[nodiscard]] std::shared_ptr<const FilterRegex> lookup(const QString& ruleId, const QString& pattern,
                                                            bool caseSensitive, QString* error = nullptr);

    [[nodiscard]] bool contains(const QString& key) const;
    [[nodiscard]] qsizetype size() const;

signals:
    void switchedOff(const QString& key);

private:
    struct Entry {
        std::shared_ptr<const FilterRegex> regex;
        QString error;
    };

    FilterRegexCache() = default;

    mutable QMutex m_mutex;
    QHash<QString, Entry> m_entries;
};
