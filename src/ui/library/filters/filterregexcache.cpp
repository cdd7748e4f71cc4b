#include "ui/library/filters/filterregexcache.h"

#include "ui/library/filters/filterslogging.h"

#include <QMutexLocker>

FilterRegexCache& FilterRegexCache::instance() {
    static FilterRegexCache cache;
    return cache;
}

QString FilterRegexCache::keyOf(const QString& ruleId, const QString& pattern, bool caseSensitive) {
    return ruleId + u':' + pattern + (caseSensitive ? QStringLiteral(":cs") : QStringLiteral(":ci"));
}

std::shared_ptr<const FilterRegex> FilterRegexCache::lookup(const QString& ruleId, const QString& pattern,
                                                            bool caseSensitive) {
    const QString key = keyOf(ruleId, pattern, caseSensitive);
    QMutexLocker lock(&m_mutex);
    if (const auto entry = m_entries.constFind(key); entry != m_entries.constEnd())
        return *entry;
    QString error;
    std::shared_ptr<const FilterRegex> compiled = FilterRegex::compile(pattern, caseSensitive, &error);
    if (compiled == nullptr)
        qCDebug(lcFilters).noquote() << "a filter pattern does not compile and will never match:" << error;
    m_entries.insert(key, compiled);
    return compiled;
}

bool FilterRegexCache::contains(const QString& key) const {
    QMutexLocker lock(&m_mutex);
    return m_entries.contains(key);
}

qsizetype FilterRegexCache::size() const {
    QMutexLocker lock(&m_mutex);
    return m_entries.size();
}
