#pragma once

#include <QObject>
#include <QPointer>

class AppEvents;
class MediaViewerState;
class OverlayStore;
class QKeyEvent;
class QQuickWindow;
class Router;

// The window-wide keys, seen before any item or other filter of the window: Ctrl/Cmd+K opens the
// command palette, Ctrl/Cmd+/ toggles the shortcut help and "?" (not while typing) opens it,
// Ctrl/Cmd+R and Ctrl/Cmd+F ask the views of the current path to refresh or focus their search,
// and Escape closes exactly one thing, the top one: context menu, palette, shortcut help, media
// viewer. Keys it does not take go on to the focused item and the views' own key handlers.
class GlobalKeys : public QObject {
    Q_OBJECT
public:
    struct Services {
        OverlayStore* overlays = nullptr;
        MediaViewerState* viewer = nullptr;
        AppEvents* events = nullptr;
        const Router* router = nullptr;
    };
    GlobalKeys(QQuickWindow* window, const Services& services, QObject* parent = nullptr);
    ~GlobalKeys() override;

    // Whether the press was taken; `typing`: a text input has the focus.
    bool handleKey(const QKeyEvent& key, bool typing);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool closeTopmost();
    [[nodiscard]] bool anythingToClose() const;

    QPointer<QQuickWindow> m_window;
    Services m_services;
};
