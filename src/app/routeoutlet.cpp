/*
 * Turns the current source into a live item inside the outlet. A new source drops the old item
 * first, then goes straight on when its component is ready or waits for the component's status
 * with loading set. Both paths meet in componentStatusChanged, which reports an error to the shell
 * or creates the item. Sizes then run both ways: the outlet's size goes down to the item, and the
 * item's implicit height comes up.
 */
#include "app/routeoutlet.h"

#include "app/viewcomponents.h"
#include "host/qmlinstances.h"
#include "ui/shell/appshell.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace {

AppShell* shellOf(QObject* object) {
    const QmlInstances* instances = QmlInstances::of(qmlEngine(object));
    return instances != nullptr ? instances->find<AppShell>() : nullptr;
}

} // namespace

RouteOutlet::RouteOutlet(QQuickItem* parent)
    : QQuickItem(parent) {}

RouteOutlet::~RouteOutlet() = default;

void RouteOutlet::setSource(const QUrl& source) {
    if (source == m_source)
        return;
    m_source = source;
    emit sourceChanged();
    // While QML is still assigning the initial properties nothing loads; componentComplete makes
    // the first load, so an initial source loads once.
    if (isComponentComplete())
        load();
}

void RouteOutlet::componentComplete() {
    QQuickItem::componentComplete();
    load();
}

void RouteOutlet::load() {
    clearItem();
    // A late signal from the previous component would run componentStatusChanged against the new
    // one and could create a second item.
    disconnect(m_statusConnection);
    m_component = nullptr;
    const QmlInstances* instances = QmlInstances::of(qmlEngine(this));
    ViewComponents* views = instances != nullptr ? instances->find<ViewComponents>() : nullptr;
    if (m_source.isEmpty() || views == nullptr) {
        setLoading(false);
        return;
    }
    m_component = views->component(m_source);
    if (m_component->isLoading()) {
        setLoading(true);
        m_statusConnection =
            connect(m_component, &QQmlComponent::statusChanged, this, &RouteOutlet::componentStatusChanged);
        return;
    }
    componentStatusChanged();
}

void RouteOutlet::componentStatusChanged() {
    if (m_component == nullptr || m_component->isLoading())
        return;
    disconnect(m_statusConnection);
    setLoading(false);
    if (m_component->isError()) {
        if (AppShell* shell = shellOf(this))
            shell->reportViewLoadFailure(m_source, m_component->errorString().trimmed());
        return;
    }
    instantiate();
}

void RouteOutlet::instantiate() {
    QObject* created = m_component->create(qmlContext(this));
    auto* item = qobject_cast<QQuickItem*>(created);
    if (item == nullptr) {
        // Null when creation failed, which delete accepts. An object that is no item leaves the
        // error list empty, hence the "is not a view" text.
        delete created;
        const QList<QQmlError> errors = m_component->errors();
        const QString message = errors.isEmpty() ? QStringLiteral("%1 is not a view").arg(m_source.toString())
                                                 : errors.constFirst().description();
        if (AppShell* shell = shellOf(this))
            shell->reportViewError(message, m_component->errorString().trimmed());
        return;
    }
    // Keeps the JavaScript garbage collector off the item. The QObject parent then decides its
    // lifetime, the parent item its place in the scene.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(this);
    item->setParentItem(this);
    m_item = item;
    connect(item, &QQuickItem::implicitHeightChanged, this, &RouteOutlet::followImplicitHeight);
    // Sized before its implicit height is read, since wrapped content takes its height from its
    // width.
    layoutItem();
    followImplicitHeight();
    emit itemChanged();
}

void RouteOutlet::clearItem() {
    if (m_item == nullptr)
        return;
    // Out of the scene at once; deleted once the event that replaced it has finished.
    m_item->setParentItem(nullptr);
    m_item->setVisible(false);
    m_item->deleteLater();
    m_item = nullptr;
    // Otherwise a scrolling pane would keep the old view's height while the next one loads.
    setImplicitHeight(0);
    emit itemChanged();
}

void RouteOutlet::setLoading(bool loading) {
    if (m_loading == loading)
        return;
    m_loading = loading;
    emit loadingChanged();
}

void RouteOutlet::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) {
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    layoutItem();
}

void RouteOutlet::layoutItem() {
    if (m_item != nullptr)
        m_item->setSize(size());
}

void RouteOutlet::followImplicitHeight() {
    // An item already cleared can still signal until it is deleted; it must not set the height
    // then.
    if (m_item != nullptr)
        setImplicitHeight(m_item->implicitHeight());
}
