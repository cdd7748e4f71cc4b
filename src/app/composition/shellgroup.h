#pragma once

#include "ui/shell/routetable.h"

#include <memory>

class AppEvents;
class AppShell;
class ErrorBoundary;
class FilterWatcherTimer;
class HostBridge;
class LibraryGroup;
class QWindow;
class QmlInstances;
class ReadingGroup;
class Router;
class ScrollMemory;
class SessionStorage;
class SettingsGroup;

// The shell: the router and the views' navigation requests, the application shell, the scroll
// memory, the error boundary, and the filter watcher's scans while the window is shown.
class ShellGroup {
public:
    struct Needs {
        HostBridge& bridge;
        SessionStorage& session;
        const SettingsGroup& settings;
        const LibraryGroup& library;
        const ReadingGroup& reading;
        // The window whose visibility starts and stops the watcher's scans; none when headless.
        QWindow* window = nullptr;
    };
    ShellGroup(const Needs& needs, const QString& location, QList<Route> routes, QmlInstances& instances);
    ~ShellGroup();

    [[nodiscard]] Router& router() const { return *m_router; }
    [[nodiscard]] AppEvents& events() const { return *m_events; }
    [[nodiscard]] AppShell& shell() const { return *m_shell; }
    [[nodiscard]] ErrorBoundary& errorBoundary() const { return *m_errorBoundary; }
    [[nodiscard]] FilterWatcherTimer& watcherTimer() const { return *m_watcherTimer; }

private:
    void followWindow(QWindow* window);

    std::unique_ptr<Router> m_router;
    std::unique_ptr<AppEvents> m_events;
    std::unique_ptr<AppShell> m_shell;
    std::unique_ptr<ScrollMemory> m_scrollMemory;
    std::unique_ptr<ErrorBoundary> m_errorBoundary;
    std::unique_ptr<FilterWatcherTimer> m_watcherTimer;
};
