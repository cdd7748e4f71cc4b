#pragma once

#include "host/qmlinstances.h"
#include "sites/records.h"

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class ApiClient;
class BoardListModel;
class CatalogThreadListModel;
class SiteConfig;
template <typename T>
struct Fetched;

// The current site's board list and the catalog of the board being viewed. Catalogs are cached
// for 45 s per site, content mode and board; identical loads are merged; the latest call wins.
class CatalogStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("sites/boardlistmodel.h")
    Q_MOC_INCLUDE("sites/catalogthreadlistmodel.h")
    Q_PROPERTY(BoardListModel* boards READ boards CONSTANT)
    Q_PROPERTY(bool boardsLoaded READ boardsLoaded NOTIFY boardsChanged)
    Q_PROPERTY(QString boardsSource READ boardsSource NOTIFY boardsChanged)
    Q_PROPERTY(QString currentBoardId READ currentBoardId NOTIFY catalogChanged)
    Q_PROPERTY(QString lastLoadedBoardKey READ lastLoadedBoardKey NOTIFY catalogChanged)
    Q_PROPERTY(CatalogThreadListModel* threads READ threads CONSTANT)
    Q_PROPERTY(CatalogThreadListModel* filteredThreads READ filteredThreads CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(QString sortOption READ sortOption WRITE setSortOption NOTIFY sortOptionChanged)
    Q_PROPERTY(QString viewMode READ viewMode WRITE setViewMode NOTIFY viewModeChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY catalogChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY catalogChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    // Why the last board-list request failed; empty once one succeeds.
    Q_PROPERTY(QString boardsError READ boardsError NOTIFY boardsChanged)
public:
    static CatalogStore* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<CatalogStore>(engine);
    }
    using Clock = std::function<qint64()>;
    static constexpr qint64 freshnessMs = 45000;

    CatalogStore(ApiClient& api, const SiteConfig& sites, QObject* parent = nullptr);
    ~CatalogStore() override;

    [[nodiscard]] BoardListModel* boards() const { return m_boardsModel; }
    [[nodiscard]] const QList<Board>& boardList() const { return m_boards; }
    [[nodiscard]] bool boardsLoaded() const { return m_boardsLoaded; }
    [[nodiscard]] QString boardsSource() const { return m_boardsSource; }
    [[nodiscard]] QString currentBoardId() const { return m_currentBoardId; }
    [[nodiscard]] QString lastLoadedBoardKey() const { return m_lastLoadedBoardKey; }
    [[nodiscard]] CatalogThreadListModel* threads() const { return m_threadsModel; }
    [[nodiscard]] CatalogThreadListModel* filteredThreads() const { return m_filteredModel; }
    [[nodiscard]] const QList<CatalogThread>& threadList() const { return m_threads; }
    [[nodiscard]] QString searchText() const { return m_searchText; }
    [[nodiscard]] QString sortOption() const { return m_sortOption; }
    [[nodiscard]] QString viewMode() const { return m_viewMode; }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool isRefreshing() const { return m_isRefreshing; }
    [[nodiscard]] QString error() const { return m_error; }
    [[nodiscard]] QString boardsError() const { return m_boardsError; }

    [[nodiscard]] static QString cacheKey(const QString& site, bool showNsfw, const QString& boardId);

    Q_INVOKABLE void fetchBoards(bool force = false, bool showNsfw = false,
                                 const QString& site = QStringLiteral("4chan"));
    Q_INVOKABLE void fetchCatalog(const QString& boardId, bool showNsfw = false,
                                  const QString& site = QStringLiteral("4chan"), bool force = false);
    Q_INVOKABLE void prefetchCatalog(const QString& boardId, bool showNsfw = false,
                                     const QString& site = QStringLiteral("4chan"));
    void setSearchText(const QString& text);
    void setSortOption(const QString& option);
    void setViewMode(const QString& mode);
    [[nodiscard]] QList<CatalogThread> getFilteredThreads() const;

    // Awaitable forms of the actions (tests and callers that chain work).
    QCoro::Task<void> fetchBoardsTask(bool force, bool showNsfw, QString site);
    QCoro::Task<void> fetchCatalogTask(QString boardId, bool showNsfw, QString site, bool force);
    QCoro::Task<Fetched<QList<CatalogThread>>> loadCatalog(QString boardId, bool showNsfw, QString site,
                                                           bool force);

    void setClock(Clock clock);

signals:
    void boardsChanged();
    void catalogChanged();
    void searchTextChanged();
    void sortOptionChanged();
    void viewModeChanged();
    void errorChanged();

private:
    struct Cache;
    void setThreads(QList<CatalogThread> threads);
    void setError(const QString& error);
    void refreshFiltered();

    ApiClient& m_api;
    const SiteConfig& m_sites;
    std::unique_ptr<Cache> m_cache;
    BoardListModel* m_boardsModel;
    CatalogThreadListModel* m_threadsModel;
    CatalogThreadListModel* m_filteredModel;
    QList<Board> m_boards;
    bool m_boardsLoaded = false;
    QString m_boardsSource = QStringLiteral("4chan");
    QString m_currentBoardId;
    QString m_lastLoadedBoardKey;
    QList<CatalogThread> m_threads;
    QString m_searchText;
    QString m_sortOption = QStringLiteral("bumpOrder");
    QString m_viewMode = QStringLiteral("catalog");
    bool m_isLoading = false;
    bool m_isRefreshing = false;
    QString m_error;
    QString m_boardsError;
    int m_generation = 0;
};
