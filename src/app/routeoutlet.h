#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>

class QQmlComponent;

// Shows the view of a route: takes its compiled component from the UI layer, creates the view
// inside itself and sizes it to the outlet. The outlet's implicit height follows the view's, so a
// scrolling pane can size its content by it.
//
// Failures go to the shell by their source: a component that cannot load is a load failure (the
// UI layer reloads once); a view that cannot be created is a view error (the route error page).
class RouteOutlet : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QQuickItem* item READ item NOTIFY itemChanged)
public:
    explicit RouteOutlet(QQuickItem* parent = nullptr);
    ~RouteOutlet() override;

    [[nodiscard]] QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] QQuickItem* item() const { return m_item; }

signals:
    void sourceChanged();
    void loadingChanged();
    void itemChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    void load();
    void componentStatusChanged();
    void instantiate();
    void clearItem();
    void setLoading(bool loading);
    void layoutItem();
    void followImplicitHeight();

    QUrl m_source;
    QPointer<QQmlComponent> m_component;
    QPointer<QQuickItem> m_item;
    QMetaObject::Connection m_statusConnection;
    bool m_loading = false;
};
