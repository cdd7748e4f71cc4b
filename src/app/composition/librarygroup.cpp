/*
 * Builds the stores that hold the user's records, plus the watcher, notifier and archives page
 * that work with them, and registers each object with the QML instances. Most stores need only
 * persistence; the watchlist, filter watcher and archives page also take services from the
 * settings, sites and view state groups, so those groups must be built first. After construction
 * the group only lends its objects out, while the connections made in offerUndo() turn two store
 * signals into notices with an Undo action.
 */
#include "app/composition/librarygroup.h"

#include "app/composition/settingsgroup.h"
#include "app/composition/sitesgroup.h"
#include "app/composition/viewstategroup.h"
#include "host/qmlinstances.h"
#include "ui/library/archives/archivespage.h"
#include "ui/library/archives/archivestore.h"
#include "ui/library/blocked/blockedusersstore.h"
#include "ui/library/bookmarks/bookmarksstore.h"
#include "ui/library/collections/collectionsstore.h"
#include "ui/library/filters/filtersstore.h"
#include "ui/library/filterwatcher/filterwatcherstore.h"
#include "ui/library/filterwatcher/hitnotifier.h"
#include "ui/library/hidden/hiddenpostsstore.h"
#include "ui/library/history/historystore.h"
#include "ui/library/stats/statsstore.h"
#include "ui/library/watchlist/watchliststore.h"
#include "ui/shell/notices.h"

#include <QDBusConnection>

// Members initialize in the header's declaration order, whatever the order here: m_notifier must
// precede m_filterWatcher and m_archives must precede m_archivesPage, since the later one takes
// the earlier by pointer or reference. Destruction runs in reverse, so the users go first.
LibraryGroup::LibraryGroup(PersistenceAdapter& persistence, const SettingsGroup& settings,
                           const SitesGroup& sites, const ViewStateGroup& viewState, QmlInstances& instances)
    : m_bookmarks(std::make_unique<BookmarksStore>(&persistence))
    , m_history(std::make_unique<HistoryStore>(&persistence))
    , m_hidden(std::make_unique<HiddenPostsStore>(&persistence))
    , m_blocked(std::make_unique<BlockedUsersStore>(&persistence))
    , m_filters(std::make_unique<FiltersStore>(&persistence))
    , m_stats(std::make_unique<StatsStore>(&persistence))
    , m_watchlist(std::make_unique<WatchlistStore>(&persistence, sites.api(), sites.config(),
                                                   settings.contentSources()))
    , m_notifier(std::make_unique<DesktopNotifier>(QDBusConnection::sessionBus()))
    , m_filterWatcher(std::make_unique<FilterWatcherStore>(
          &persistence, FilterWatcherServices{.api = &sites.api(),
                                              .sites = &sites.config(),
                                              .settings = &settings.settings(),
                                              .catalogs = &sites.catalogs(),
                                              .notifier = m_notifier.get()}))
    , m_collections(std::make_unique<CollectionsStore>(&persistence))
    , m_archives(std::make_unique<ArchiveStore>(&persistence))
    , m_archivesPage(std::make_unique<ArchivesPage>(*m_archives, &viewState.fileSaver(), sites.config())) {
    m_bookmarks->setContentSources(settings.contentSources());
    offerUndo(viewState);
    // Registration passes bare pointers; the unique_ptr members keep ownership.
    instances.add(m_bookmarks.get());
    instances.add(m_history.get());
    instances.add(m_hidden.get());
    instances.add(m_blocked.get());
    instances.add(m_filters.get());
    instances.add(m_stats.get());
    instances.add(m_watchlist.get());
    instances.add(m_notifier.get());
    instances.add(m_filterWatcher.get());
    instances.add(m_collections.get());
    instances.add(m_archives.get());
    instances.add(m_archivesPage.get());
}

LibraryGroup::~LibraryGroup() = default;

void LibraryGroup::offerUndo(const ViewStateGroup& viewState) {
    Notices* notices = &viewState.notices();
    FiltersStore* filters = m_filters.get();
    // A count of 1 reads "Cleared 1 filter", a count of 3 "Cleared 3 filters". With notices as
    // context the connection ends when either object goes; the Undo callback holds only a bare
    // store pointer, so it relies on the store still existing when it runs.
    QObject::connect(filters, &FiltersStore::filtersCleared, notices, [notices, filters](int count) {
        notices->show(count == 1 ? QStringLiteral("Cleared 1 filter")
                                 : QStringLiteral("Cleared %1 filters").arg(count),
                      QStringLiteral("Undo"), [filters] { filters->undoClearAll(); });
    });
    CollectionsStore* collections = m_collections.get();
    // Only the name travels with the signal, and undoDeleteCollection() takes no argument, so the
    // store itself has to know which deletion to reverse.
    QObject::connect(collections, &CollectionsStore::collectionDeleted, notices,
                     [notices, collections](const QString& name) {
                         notices->show(QStringLiteral("Deleted collection \u201c%1\u201d").arg(name),
                                       QStringLiteral("Undo"),
                                       [collections] { collections->undoDeleteCollection(); });
                     });
}
