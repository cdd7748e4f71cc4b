#pragma once

#include <QSet>
#include <QString>

// The URLs whose picture finished loading. The process keeps one set for its whole life, so a
// reload of the UI layer does not load them again.
class PrefetchedImages {
public:
    [[nodiscard]] static PrefetchedImages& process();

    [[nodiscard]] bool contains(const QString& url) const { return m_urls.contains(url); }
    void insert(const QString& url) { m_urls.insert(url); }
    [[nodiscard]] qsizetype size() const { return m_urls.size(); }

private:
    QSet<QString> m_urls;
};
