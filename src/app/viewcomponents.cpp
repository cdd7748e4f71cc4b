/*
 * Hands out one component per view file, keyed by its URL: the first request creates it in the
 * engine, and later ones get the same pointer. Prefetching is a request whose result is dropped.
 * The components are deleted here, not by the engine.
 */
#include "app/viewcomponents.h"

#include <QQmlComponent>
#include <QQmlEngine>

ViewComponents::ViewComponents(QQmlEngine& engine, QSet<QUrl> lazySources)
    : m_engine(engine)
    , m_lazySources(std::move(lazySources)) {}

ViewComponents::~ViewComponents() {
    qDeleteAll(m_components);
}

QQmlComponent* ViewComponents::component(const QUrl& source) {
    if (auto* existing = m_components.value(source))
        return existing;
    const auto mode =
        m_lazySources.contains(source) ? QQmlComponent::Asynchronous : QQmlComponent::PreferSynchronous;
    auto* created = new QQmlComponent(&m_engine, source, mode);
    m_components.insert(source, created);
    return created;
}

void ViewComponents::prefetch(const QList<QUrl>& sources) {
    for (const QUrl& source : sources)
        (void)component(source);
}
