#pragma once

#include <QMetaObject>
#include <QQuickItem>
#include <QTimer>
#include <QtQmlIntegration/qqmlintegration.h>

// Tells whether the item is within `margin` pixels of what its window shows, clipped by every
// clipping ancestor (the scrolling panes). Checked on each frame the window draws, so scrolling,
// resizing and layout changes all count without watching them one by one. Coming near counts only
// once it still holds a moment later: items are created where their positioner has not placed
// them yet, and content scrolled past quickly is not worth loading.
class ViewportSensor : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(qreal margin READ margin WRITE setMargin NOTIFY marginChanged)
    Q_PROPERTY(bool near READ near NOTIFY nearChanged)
public:
    explicit ViewportSensor(QQuickItem* parent = nullptr);

    [[nodiscard]] qreal margin() const { return m_margin; }
    void setMargin(qreal margin);
    [[nodiscard]] bool near() const { return m_near; }

signals:
    void marginChanged();
    void nearChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void watch(QQuickWindow* window);
    void check();
    [[nodiscard]] bool measureNear() const;

    static constexpr int settleMs = 100;

    qreal m_margin = 0;
    bool m_near = false;
    QMetaObject::Connection m_frames;
    QTimer m_settle;
};
