/*
 * Builds the window-level objects and wires them to the groups below. Navigation requests from the
 * thread page, board navigation, palette and archives page all end in Router::navigate. The filter
 * watcher's timer gets two callbacks into the library's store and is told whether the window is
 * shown. The objects are registered with QML last, when the wiring is complete.
 */
#include "app/composition/shellgroup.h"

#include "app/composition/librarygroup.h"
#include "app/composition/readinggroup.h"
#include "app/composition/settingsgroup.h"
#include "host/qmlinstances.h"
#include "ui/library/archives/archivespage.h"
#include "ui/library/filterwatcher/filterwatcherstore.h"
#include "ui/reading/navigation/boardnavigation.h"
#include "ui/reading/palette/commandpalette.h"
#include "ui/reading/thread/threadpage.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/appevents.h"
#include "ui/shell/appshell.h"
#include "ui/shell/errorboundary.h"
#include "ui/shell/filterwatchertimer.h"
#include "ui/shell/router.h"
#include "ui/shell/scrollmemory.h"

#include <QWindow>

// The router comes first because the shell and the scroll memory take a reference to it, and the
// events precede the error boundary for the same reason. The scroll memory gets a callback, so
// restoreNavigation is read at each call, not fixed at startup.
ShellGroup::ShellGroup(const Needs& needs, const QString& location, QList<Route> routes,
                       QmlInstances& instances)
    : m_router(std::make_unique<Router>(location, std::move(routes)))
    , m_events(std::make_unique<AppEvents>())
    , m_shell(std::make_unique<AppShell>(*m_router, needs.session))
    , m_scrollMemory(std::make_unique<ScrollMemory>(
          *m_router, [settings = &needs.settings.settings()] { return settings->restoreNavigation(); }))
    , m_errorBoundary(std::make_unique<ErrorBoundary>(needs.bridge, *m_events)) {
    QObject::connect(&needs.reading.threadPage(), &ThreadPage::navigationRequested, m_router.get(),
                     &Router::navigate);
    QObject::connect(&needs.reading.navigation(), &BoardNavigation::navigationRequested, m_router.get(),
                     &Router::navigate);
    QObject::connect(&needs.reading.palette(), &CommandPalette::navigationRequested, m_router.get(),
                     &Router::navigate);
    QObject::connect(&needs.library.archivesPage(), &ArchivesPage::navigationRequested, m_router.get(),
                     &Router::navigate);
    // The callbacks capture the store's pointer rather than `needs`, which is only a constructor
    // parameter.
    FilterWatcherStore* watcher = &needs.library.filterWatcher();
    m_watcherTimer = std::make_unique<FilterWatcherTimer>([watcher] { return watcher->hasEnabledPattern(); },
                                                          [watcher] { watcher->scanAll(); });
    // Must follow the creation of m_watcherTimer, which followWindow dereferences.
    followWindow(needs.window);
    instances.add(m_router.get());
    instances.add(m_events.get());
    instances.add(m_shell.get());
    instances.add(m_scrollMemory.get());
    instances.add(m_errorBoundary.get());
    instances.add(m_watcherTimer.get());
}

ShellGroup::~ShellGroup() = default;

// The watcher scans while the window is shown (the timer itself starts with the views).
void ShellGroup::followWindow(QWindow* window) {
    FilterWatcherTimer* timer = m_watcherTimer.get();
    // Without a window there is no visibility to follow, so the timer is told once that nothing is
    // shown.
    if (window == nullptr) {
        timer->setWindowVisible(false);
        return;
    }
    // Windowed, maximised and full screen count as shown; hidden and minimised do not.
    const auto shown = [](QWindow::Visibility visibility) {
        return visibility != QWindow::Hidden && visibility != QWindow::Minimized;
    };
    // The signal reports only later changes, so the present state is passed on first.
    timer->setWindowVisible(shown(window->visibility()));
    // With the timer as context object, Qt drops the connection when the timer is destroyed, so
    // the captured pointer is not used afterwards.
    QObject::connect(
        window, &QWindow::visibilityChanged, timer,
        [timer, shown](QWindow::Visibility visibility) { timer->setWindowVisible(shown(visibility)); });
}
