#include "app/viewportsensor.h"

#include <QQuickWindow>

ViewportSensor::ViewportSensor(QQuickItem* parent)
    : QQuickItem(parent) {}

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
    disconnect(m_frames);
    if (window != nullptr)
        m_frames = connect(window, &QQuickWindow::afterAnimating, this, &ViewportSensor::check);
    check();
}

void ViewportSensor::check() {
    bool near = false;
    if (QQuickWindow* shown = window(); shown != nullptr && isComponentComplete() && isVisible()) {
        QRectF visible(QPointF(0, 0), shown->size());
        for (QQuickItem* ancestor = parentItem(); ancestor != nullptr; ancestor = ancestor->parentItem())
            if (ancestor->clip())
                visible &= ancestor->mapRectToScene(ancestor->boundingRect());
        if (!visible.isEmpty()) {
            const QRectF reach = visible.adjusted(-m_margin, -m_margin, m_margin, m_margin);
            const QRectF own = mapRectToScene(boundingRect());
            near = reach.intersects(own) || reach.contains(own.topLeft());
        }
    }
    if (near == m_near)
        return;
    m_near = near;
    emit nearChanged();
}
