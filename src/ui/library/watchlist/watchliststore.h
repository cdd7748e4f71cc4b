#pragma once

#include "host/qmlinstances.h"
#include "sites/contentsource.h"
#include "sites/documents.h"
#include "storage/persistedstore.h"
#include "ui/library/records/storedrecords.h"

#include <QList>
#include <QVariant>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>
#include <memory>
#include <qcoro/qcorotask.h>

class ApiClient;
class SiteConfig;
class WatchlistListModel;
template <typename T>
class QPromise;

// The watchlist store "ostrivane-watchlist-v1": the threads the user watches, most recently added
// first, one record (`WatchedThread`) per thread with the number of posts it had when the user last
// saw it and at the last successful check. Records are kept as JSON in this field order: id,
// boardId, threadNo, title, thumbnail (absent without media), lastSeenReplyCount,
// currentReplyCount, addedAt, lastCheckedAt, archived (absent until the first successful check),
// site. A record saved without `site` is a 4chan thread. A record's key is its id, with the site
// and ":" in front for sites other than 4chan (siteRecordKey). Saved: `threads`, whole (no cap).
// Counts are refreshed only on demand (checkForUpdates), each thread on its own site: there is
// no timer. Records are never removed automatically: a thread that is gone (a failed request, such
// as a 404) keeps its counts and its "Checked" time; an archived one keeps its tag and is no longer
// checked.
class WatchlistStore : public PersistedStore {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("ui/library/watchlist/watchlistlistmodel.h")
    Q_PROPERTY(QVariantList threads READ threads NOTIFY threadsChanged)
    Q_PROPERTY(int count READ count NOTIFY threadsChanged)
    Q_PROPERTY(int totalUnread READ totalUnread NOTIFY threadsChanged)
    Q_PROPERTY(WatchlistListModel* model READ model CONSTANT)
public:
    static WatchlistStore* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<WatchlistStore>(engine);
    }
    static const QString storeName; // "ostrivane-watchlist-v1"
    // Thread requests of one check in flight at once.
    static constexpr qsizetype batchSize = 5;
    // A title taken from the comment keeps this many characters.
    static constexpr qsizetype commentTitleLength = 60;

    // sources: read once per check (`showNsfw` and `selectedSource` of the settings store).
    WatchlistStore(PersistenceAdapter* storage, ApiClient& api, const SiteConfig& sites,
                   ContentSourceReader sources, QObject* parent = nullptr, EpochClock clock = systemClock());
    ~WatchlistStore() override;

    [[nodiscard]] QVariantList threads() const;
    [[nodiscard]] const RecordList& threadRecords() const { return m_threads; }
    [[nodiscard]] int count() const { return int(m_threads.size()); }
    [[nodiscard]] WatchlistListModel* model() const { return m_model; }
    // The sum of unseen posts, max(0, currentReplyCount − lastSeenReplyCount), over every record,
    // archived ones included.
    [[nodiscard]] int totalUnread() const;

    // posts: the thread's post list as loaded, opening post first. Nothing when the thread is
    // watched already (its counts stay); else a new record goes to the front with title and
    // thumbnail from the first post and both counts = the number of posts.
    // An empty site is the site being read.
    void addThread(const QString& boardId, qint64 threadNo, const QList<Post>& posts,
                   const QString& site = {});
    // From QML: posts is the thread store's PostListModel or a list of post objects; the thread
    // number may be a number or its text.
    Q_INVOKABLE void addThread(const QString& boardId, const QVariant& threadNo, const QVariant& posts);
    // key: the record's key (its id for a 4chan thread).
    Q_INVOKABLE void removeThread(const QString& key);
    // An empty site is the site being read.
    Q_INVOKABLE bool isWatching(const QString& boardId, const QVariant& threadNo,
                                const QString& site = {}) const;
    // lastSeenReplyCount = the stored currentReplyCount.
    Q_INVOKABLE void markSeen(const QString& key);
    // The key of a record, and of a thread on a site.
    [[nodiscard]] static QString keyOf(const boost::json::object& record);
    [[nodiscard]] static QString keyOf(const QString& site, const QString& boardId, qint64 threadNo);
    // Refreshes the counts of the records that are not archived, in batches of five concurrent
    // thread requests on the site and content mode the settings hold at the call; each batch is
    // applied in one change (and saved) before the next starts. Failed requests leave their records
    // unchanged; nothing is reported. Called before the saved records are loaded, it waits for them.
    Q_INVOKABLE void checkForUpdates();
    // The same, awaitable: completes when every batch is applied (or the store is gone).
    QCoro::Task<void> checkForUpdatesTask();

    // {"threads": [...]}
    [[nodiscard]] boost::json::object state() const override;

    // The record's title: the decoded subject, else the plain comment cut to 60 characters.
    [[nodiscard]] static QString titleOf(const Post& openingPost);

signals:
    void threadsChanged();

protected:
    void setState(boost::json::object next) override;
    void afterLoad(const QString& error) override;

private:
    struct Target {
        QString key;
        QString site;
        QString boardId;
        qint64 threadNo = 0;
    };
    void applyBatch(const QList<Target>& targets, const QList<Fetched<ThreadDocumentPtr>>& answers);
    [[nodiscard]] qsizetype indexOf(const QString& key) const;
    void refreshRow(qsizetype index);
    void changed();

    ApiClient& m_api;
    const SiteConfig& m_sites;
    ContentSourceReader m_sources;
    EpochClock m_clock;
    RecordList m_threads;
    WatchlistListModel* m_model;
    // Checks called before the load, released when it ends.
    QList<std::shared_ptr<QPromise<void>>> m_waitingForLoad;
};
