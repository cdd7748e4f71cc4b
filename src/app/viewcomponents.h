#pragma once

#include <QHash>
#include <QObject>
#include <QSet>
#include <QUrl>

class QQmlComponent;
class QQmlEngine;

// The compiled components of the routed views, one per file for the life of the UI layer. Lazy
// views compile asynchronously; the idle prefetch compiles them ahead without showing them.
class ViewComponents : public QObject {
    Q_OBJECT
public:
    ViewComponents(QQmlEngine& engine, QSet<QUrl> lazySources);
    ~ViewComponents() override;

    // The component of a view file, created (and its compilation started) on first use.
    [[nodiscard]] QQmlComponent* component(const QUrl& source);
    void prefetch(const QList<QUrl>& sources);

private:
    QQmlEngine& m_engine;
    QSet<QUrl> m_lazySources;
    QHash<QUrl, QQmlComponent*> m_components;
};
