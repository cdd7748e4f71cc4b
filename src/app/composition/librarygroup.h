#pragma once

#include <memory>

class ArchiveStore;
class ArchivesPage;
class BlockedUsersStore;
class BookmarksStore;
class CollectionsStore;
class ViewStateGroup;
class DesktopNotifier;
class FilterWatcherStore;
class FiltersStore;
class HiddenPostsStore;
class HistoryStore;
class PersistenceAdapter;
class QmlInstances;
class SettingsGroup;
class SitesGroup;
class StatsStore;
class WatchlistStore;

// The user's library: one persisted store per kind of record, the filter watcher and its desktop
// notifications. Clearing the filters and deleting a collection act at once, and a notice offers
// the way back.
class LibraryGroup {
public:
    LibraryGroup(PersistenceAdapter& persistence, const SettingsGroup& settings, const SitesGroup& sites,
                 const ViewStateGroup& viewState, QmlInstances& instances);
    ~LibraryGroup();

    [[nodiscard]] BookmarksStore& bookmarks() const { return *m_bookmarks; }
    [[nodiscard]] HistoryStore& history() const { return *m_history; }
    [[nodiscard]] HiddenPostsStore& hidden() const { return *m_hidden; }
    [[nodiscard]] BlockedUsersStore& blocked() const { return *m_blocked; }
    [[nodiscard]] FiltersStore& filters() const { return *m_filters; }
    [[nodiscard]] StatsStore& stats() const { return *m_stats; }
    [[nodiscard]] WatchlistStore& watchlist() const { return *m_watchlist; }
    [[nodiscard]] FilterWatcherStore& filterWatcher() const { return *m_filterWatcher; }
    // Loaded on first use (`ensureLoaded`): by the collections view or the media viewer.
    [[nodiscard]] CollectionsStore& collections() const { return *m_collections; }
    // Loaded on first use: by the thread view's automatic archiving or the archives view.
    [[nodiscard]] ArchiveStore& archives() const { return *m_archives; }
    // The archives view's state; its navigationRequested goes to the router.
    [[nodiscard]] ArchivesPage& archivesPage() const { return *m_archivesPage; }

private:
    void offerUndo(const ViewStateGroup& viewState);

    std::unique_ptr<BookmarksStore> m_bookmarks;
    std::unique_ptr<HistoryStore> m_history;
    std::unique_ptr<HiddenPostsStore> m_hidden;
    std::unique_ptr<BlockedUsersStore> m_blocked;
    std::unique_ptr<FiltersStore> m_filters;
    std::unique_ptr<StatsStore> m_stats;
    std::unique_ptr<WatchlistStore> m_watchlist;
    std::unique_ptr<DesktopNotifier> m_notifier;
    std::unique_ptr<FilterWatcherStore> m_filterWatcher;
    std::unique_ptr<CollectionsStore> m_collections;
    std::unique_ptr<ArchiveStore> m_archives;
    std::unique_ptr<ArchivesPage> m_archivesPage;
};
