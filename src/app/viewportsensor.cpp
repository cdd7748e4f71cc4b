/*
 * Measures the item against the visible part of its window on each frame and on changes of window,
 * visibility, geometry or margin. These lead to check(), which compares the new measurement with
 * m_near. Leaving is reported at once; coming near only starts the timer, whose timeout measures
 * again before setting m_near.
 */
#include "app/viewportsensor.h"

#include <QQuickWindow>

ViewportSensor::ViewportSensor(QQuickItem* parent)
    : QQuickItem(parent) {
    m_settle.setSingleShot(true);
    m_settle.setInterval(settleMs);
    connect(&m_settle, &QTimer::timeout, this, [this] {
        if (m_near || !measureNear())
            return;
        m_near = true;
        emit nearChanged();
    });
}

void ViewportSensor::setMargin(qreal margin) {
    if (qFuzzyCompare(margin, m_margin))
        return;
    m_margin = margin;
    emit marginChanged();
    check();
}

void ViewportSensor::componentComplete() {
    QQuickItem::componentComplete();
    watch(window());
}

void ViewportSensor::itemChange(ItemChange change, const ItemChangeData& data) {
    QQuickItem::itemChange(change, data);
    if (change == ItemSceneChange)
        watch(data.window);
    else if (change == ItemVisibleHasChanged)
        check();
}

void ViewportSensor::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    check();
}

void ViewportSensor::watch(QQuickWindow* window) {
    // Drops the old window first; its frames would otherwise go on calling check().
    disconnect(m_frames);
    if (window != nullptr)
        m_frames = connect(window, &QQuickWindow::afterAnimating, this, &ViewportSensor::check);
    check();
}

void ViewportSensor::check() {
    const bool near = measureNear();
    if (near == m_near) {
        m_settle.stop();
        return;
    }
    if (near) {
        // A timer restarted on each frame would not run out while the window keeps animating.
        if (!m_settle.isActive())
            m_settle.start();
        return;
    }
    m_settle.stop();
    m_near = false;
    emit nearChanged();
}

bool ViewportSensor::measureNear() const {
    QQuickWindow* shown = window();
    if (shown == nullptr || !isComponentComplete() || !isVisible())
        return false;
    QRectF visible(QPointF(0, 0), shown->size());
    for (QQuickItem* ancestor = parentItem(); ancestor != nullptr; ancestor = ancestor->parentItem())
        if (ancestor->clip())
            visible &= ancestor->mapRectToScene(ancestor->boundingRect());
    if (visible.isEmpty())
        return false;
    const QRectF reach = visible.adjusted(-m_margin, -m_margin, m_margin, m_margin);
    const QRectF own = mapRectToScene(boundingRect());
    // An item without size intersects nothing, so its top-left corner decides: in an 800 by 600
    // window with a margin of 200, one at (0, 790) is near.
    return reach.intersects(own) || reach.contains(own.topLeft());
}
