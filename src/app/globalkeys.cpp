/*
 * Handles the window's application-wide keys ahead of its items. The event filter passes key
 * presses sent to the window to handleKey, along with whether a text field has focus. That picks
 * an overlay action, a refresh or search event for the current path, or the closing of the topmost
 * layer. Returning true consumes the key; false lets it travel on.
 */
#include "app/globalkeys.h"

#include "app/windowkeysensor.h"
#include "ui/reading/viewer/mediaviewerstate.h"
#include "ui/shell/appevents.h"
#include "ui/shell/router.h"
#include "ui/viewstate/locationrules.h"
#include "ui/viewstate/overlaystore.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QQuickWindow>

GlobalKeys::GlobalKeys(QQuickWindow* window, const Services& services, QObject* parent)
    : QObject(parent)
    , m_window(window)
    , m_services(services) {
    // On the application, not the window: a filter of the window installed later (the views' key
    // sensors, the reading focus) would otherwise see Escape first.
    qGuiApp->installEventFilter(this);
}

GlobalKeys::~GlobalKeys() {
    // The application object may already be gone at shutdown.
    if (qGuiApp != nullptr)
        qGuiApp->removeEventFilter(this);
}

bool GlobalKeys::eventFilter(QObject* watched, QEvent* event) {
    // An application filter sees the events of every object, so only those addressed to this
    // window are taken.
    if (event->type() != QEvent::KeyPress || watched != m_window || m_window == nullptr)
        return false;
    return handleKey(*static_cast<QKeyEvent*>(event),
                     WindowKeySensor::isTextEntry(m_window->activeFocusItem()));
}

bool GlobalKeys::handleKey(const QKeyEvent& key, bool typing) {
    OverlayStore& overlays = *m_services.overlays;
    // Cmd on macOS arrives as Control; Meta is the other modifier key there.
    const bool mod = (key.modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) != 0;
    const QString target = locationrules::refreshTargetForPath(m_services.router->path());
    // These shortcuts also work while typing, and extra modifiers such as Shift do not prevent a
    // match. Other combinations pass through, so Ctrl+Escape closes nothing.
    if (mod) {
        switch (key.key()) {
        case Qt::Key_K:
            overlays.openCommandPalette();
            return true;
        case Qt::Key_Slash:
            overlays.toggleShortcutHelp();
            return true;
        case Qt::Key_R:
            m_services.events->dispatchRefresh(target);
            return true;
        case Qt::Key_F:
            m_services.events->dispatchSearch(target);
            return true;
        default:
            return false;
        }
    }
    if (key.key() == Qt::Key_Escape) {
        // A held Escape closes one thing, not everything in turn.
        if (key.isAutoRepeat())
            return anythingToClose();
        return closeTopmost();
    }
    // Compares the produced text, since the key for a question mark varies by keyboard layout.
    // Shift is allowed because many layouts need it; in a text field the character is typed as
    // usual.
    if (key.text() == QLatin1String("?") && !typing &&
        (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == 0) {
        overlays.openShortcutHelp();
        return true;
    }
    return false;
}

// Decides whether a repeated Escape is swallowed. It must test the same layers as closeTopmost.
bool GlobalKeys::anythingToClose() const {
    const OverlayStore& overlays = *m_services.overlays;
    return overlays.isContextMenuOpen() || overlays.isCommandPaletteOpen() || overlays.isShortcutHelpOpen() ||
           (m_services.viewer != nullptr && m_services.viewer->shown());
}

// Closes one layer per call: with the palette open over the viewer, the first Escape closes the
// palette and the second the viewer. False means nothing was open.
bool GlobalKeys::closeTopmost() {
    OverlayStore& overlays = *m_services.overlays;
    if (overlays.isContextMenuOpen()) {
        overlays.closeContextMenu();
    } else if (overlays.isCommandPaletteOpen()) {
        overlays.closeCommandPalette();
    } else if (overlays.isShortcutHelpOpen()) {
        overlays.closeShortcutHelp();
    } else if (m_services.viewer != nullptr && m_services.viewer->shown()) {
        m_services.viewer->close();
    } else {
        return false;
    }
    return true;
}
