/*
 * Follows the router's two signals to file main-pane offsets under the location key they belong to
 * and to request a scroll after each change of key.
 */
#include "ui/shell/scrollmemory.h"

#include "ui/shell/router.h"

ScrollMemory::ScrollMemory(Router& router, Setting restoreNavigation, QObject* parent)
    : QObject(parent)
    , m_router(router)
    , m_restoreNavigation(std::move(restoreNavigation))
    , m_currentKey(router.locationKey()) {
    connect(&m_router, &Router::aboutToLeave, this, [this] { m_leaving = true; });
    connect(&m_router, &Router::locationChanged, this, &ScrollMemory::changeLocation);
}

void ScrollMemory::record(qreal offset) {
    if (!m_leaving && !m_router.boardPage())
        m_offsets.insert(m_currentKey, offset);
}

void ScrollMemory::changeLocation() {
    // Cleared before the early return, or recording would stay off after a change that keeps the
    // key.
    m_leaving = false;
    const QString newKey = m_router.locationKey();
    if (newKey == m_currentKey)
        return;
    m_currentKey = newKey;
    if (!m_router.boardPage())
        emit scrollRequested(m_restoreNavigation() ? offsetOf(newKey) : 0);
}
