/*
 * Keeps one compiled expression per key, so rules with equal id, pattern and case setting share it
 * along with its switched-off state. lookup compiles while holding the mutex, which keeps two
 * threads from compiling the same key twice but makes other lookups wait.
 */
#include "ui/library/filters/filterregexcache.h"

#include "ui/library/filters/filterslogging.h"

#include <QMutexLocker>

FilterRegexCache& FilterRegexCache::instance() {
    static FilterRegexCache cache;
    return cache;
}

// Rule "r1" with pattern "a+", ignoring case, gives "r1:a+:ci". The id keeps equal patterns of two
// rules apart, so each is switched off on its own.
QString FilterRegexCache::keyOf(const QString& ruleId, const QString& pattern, bool caseSensitive) {
    return ruleId + u':' + pattern + (caseSensitive ? QStringLiteral(":cs") : QStringLiteral(":ci"));
}

std::shared_ptr<const FilterRegex> FilterRegexCache::lookup(const QString& ruleId, const QString& pattern,
                                                            bool caseSensitive, QString* error) {
    const QString key = keyOf(ruleId, pattern, caseSensitive);
    QMutexLocker lock(&m_mutex);
    auto entry = m_entries.constFind(key);
    if (entry == m_entries.constEnd()) {
        Entry made;
        std::shared_ptr<FilterRegex> compiled = FilterRegex::compile(pattern, caseSensitive, &made.error);
        if (compiled == nullptr)
            qCDebug(lcFilters).noquote()
                << "a filter pattern does not compile and will never match:" << made.error;
        else
            compiled->setOnSwitchedOff([this, key] { emit switchedOff(key); });
        // The callback has to be set before this move, as the entry holds the expression as const.
        made.regex = std::move(compiled);
        entry = m_entries.insert(key, std::move(made));
    }
    if (error != nullptr)
        *error = entry->error;
    return entry->regex;
}

bool FilterRegexCache::contains(const QString& key) const {
    QMutexLocker lock(&m_mutex);
    return m_entries.contains(key);
}

qsizetype FilterRegexCache::size() const {
    QMutexLocker lock(&m_mutex);
    return m_entries.size();
}
