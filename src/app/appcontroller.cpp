/*
 * Keeps one window alive while the UI layer inside it can be torn down and rebuilt. The
 * constructor only prepares the hidden window; start() builds a UiRoot for the initial location
 * and shows the window once that succeeds. A reload request from the current root leads to
 * reload(), which deletes that root and builds another through the same buildUiRoot().
 */
#include "app/appcontroller.h"

#include "app/composition/settingsgroup.h"
#include "app/uiroot.h"
#include "host/appinfo.h"
#include "host/host.h"
#include "ui/settings/theme.h"

#include <QGuiApplication>
#include <QIcon>
#include <QQuickItem>
#include <QQuickWindow>

namespace {

// The icon at every size it is rendered at (the desktop entry's icon, compiled in).
QIcon applicationIcon() {
    QIcon icon;
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/%1x%1/apps/%2.png")
                         .arg(size)
                         .arg(QLatin1String(appinfo::bundleIdentifier)),
                     QSize(size, size));
    return icon;
}

} // namespace

AppController::AppController(Host& host, const QString& initialLocation, QObject* parent)
    : QObject(parent)
    , m_host(host)
    , m_initialLocation(initialLocation)
    , m_window(std::make_unique<QQuickWindow>()) {
    const QIcon icon = applicationIcon();
    QGuiApplication::setWindowIcon(icon);
    m_window->setIcon(icon);
    m_window->setTitle(QString::fromLatin1(appinfo::productName));
    m_window->resize(1200, 800);
    m_window->setMinimumSize(QSize(800, 600));
    m_window->setColor(QColor(QStringLiteral("#0b0d12")));
}

AppController::~AppController() {
    // ~QObject would delete this child only after the members, m_window included, are gone; the
    // root was given a pointer to that window, so it goes first.
    delete m_uiRoot;
}

bool AppController::start() {
    if (!buildUiRoot(m_initialLocation))
        return false;
    m_window->show();
    m_window->requestActivate();
    return true;
}

bool AppController::buildUiRoot(const QString& location) {
    auto* root = new UiRoot(m_host, m_window.get(), location, routeTable(), this);
    if (!root->start()) {
        delete root;
        return false;
    }
    m_uiRoot = root;
    // Queued, because reload() deletes the sender: the root's emit must return before the slot
    // runs.
    connect(root, &UiRoot::reloadRequested, this, &AppController::reload, Qt::QueuedConnection);
    const Theme* theme = &root->settings().theme();
    const auto followTheme = [this, theme] { m_window->setColor(theme->background()); };
    connect(theme, &Theme::changed, this, followTheme);
    followTheme();
    // The root item fills the window's content item.
    auto fill = [this, root] {
        if (QQuickItem* item = root->rootItem())
            item->setSize(m_window->contentItem()->size());
    };
    // With root as context these connections end with it, so a resize after a reload never reaches
    // a deleted root.
    connect(m_window->contentItem(), &QQuickItem::widthChanged, root, fill);
    connect(m_window->contentItem(), &QQuickItem::heightChanged, root, fill);
    fill();
    return true;
}

void AppController::reload(const QString& location) {
    // Every persisted store loads again and every in-memory store starts empty; the host stays.
    delete m_uiRoot;
    if (!buildUiRoot(location))
        qFatal("The views could not be rebuilt");
}
