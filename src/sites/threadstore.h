/*
 * Declares the object through which QML opens, prefetches and refreshes a thread and reads its
 * state. The invokable loading calls do not wait for the network; results arrive through the
 * change signals, with the posts in one model that stays the same object. The task versions of
 * fetch and refresh do the same work for C++ callers that want to await the end.
 */
#pragma once

#include "host/qmlinstances.h"
#include "sites/documents.h"

#include <QObject>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>
#include <functional>
#include <memory>
#include <qcoro/qcorotask.h>

class ApiClient;
class PostListModel;
class SiteConfig;

// The posts of the thread being viewed with its reply and quote maps. Threads are cached for
// 30 s per site, content mode, board and number; identical loads are merged; the latest call wins.
class ThreadStore : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("sites/postlistmodel.h")
    Q_PROPERTY(QString boardId READ boardId NOTIFY threadChanged)
    Q_PROPERTY(qint64 threadNo READ threadNo NOTIFY threadChanged)
    Q_PROPERTY(bool showNsfw READ showNsfw NOTIFY threadChanged)
    Q_PROPERTY(QString source READ source NOTIFY threadChanged)
    Q_PROPERTY(QString lastLoadedThreadKey READ lastLoadedThreadKey NOTIFY threadChanged)
    Q_PROPERTY(PostListModel* posts READ posts CONSTANT)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY threadChanged)
    Q_PROPERTY(bool isRefreshing READ isRefreshing NOTIFY threadChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
public:
    // The QML engine calls this factory to get the singleton, as the class has no default
    // constructor.
    static ThreadStore* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<ThreadStore>(engine);
    }
    using Clock = std::function<qint64()>;
    // In milliseconds. fetchThread still shows an entry past this age while a new copy is loaded.
    static constexpr qint64 freshnessMs = 30000;

    ThreadStore(ApiClient& api, const SiteConfig& sites, QObject* parent = nullptr);
    ~ThreadStore() override;

    [[nodiscard]] QString boardId() const { return m_boardId; }
    [[nodiscard]] qint64 threadNo() const { return m_threadNo; } // 0 = none
    [[nodiscard]] bool showNsfw() const { return m_showNsfw; }
    [[nodiscard]] QString source() const { return m_source; }
    [[nodiscard]] QString lastLoadedThreadKey() const { return m_lastLoadedThreadKey; }
    [[nodiscard]] PostListModel* posts() const { return m_postsModel; }
    [[nodiscard]] const QList<Post>& postList() const;
    [[nodiscard]] const QuoteMap& replyMap() const;
    [[nodiscard]] const QuoteMap& quoteMap() const;
    // Null while there is nothing to show; postList, replyMap and quoteMap then refer to a shared
    // empty document.
    [[nodiscard]] ThreadDocumentPtr document() const { return m_document; }
    [[nodiscard]] QString searchText() const { return m_searchText; }
    [[nodiscard]] bool isLoading() const { return m_isLoading; }
    [[nodiscard]] bool isRefreshing() const { return m_isRefreshing; }
    [[nodiscard]] QString error() const { return m_error; }

    // lastLoadedThreadKey has this same form, so a caller can compare the two to see whether a
    // given thread is the one last loaded.
    [[nodiscard]] static QString cacheKey(const QString& site, bool showNsfw, const QString& boardId,
                                          qint64 threadNo);

    Q_INVOKABLE void fetchThread(const QString& boardId, qint64 threadNo, bool showNsfw = false,
                                 const QString& site = QStringLiteral("4chan"));
    Q_INVOKABLE void prefetchThread(const QString& boardId, qint64 threadNo, bool showNsfw = false,
                                    const QString& site = QStringLiteral("4chan"));
    // Does nothing while no thread is set, that is, with an empty board id or number 0.
    Q_INVOKABLE void refreshThread();
    Q_INVOKABLE void clear();
    Q_INVOKABLE QVariantList repliesTo(qint64 postNo) const;
    Q_INVOKABLE QVariantList quotesOf(qint64 postNo) const;
    void setSearchText(const QString& text);

    // Arguments are taken by value because the coroutine may go on after the caller's strings are
    // gone.
    QCoro::Task<void> fetchThreadTask(QString boardId, qint64 threadNo, bool showNsfw, QString site);
    QCoro::Task<void> refreshThreadTask();
    QCoro::Task<Fetched<ThreadDocumentPtr>> loadThread(QString boardId, qint64 threadNo, bool showNsfw,
                                                       QString site, bool force);

    void setClock(Clock clock);

signals:
    // Shared by the thread's identity, flags and key, which change together; error and search text
    // have signals of their own.
    void threadChanged();
    void searchTextChanged();
    void errorChanged();

private:
    // Only declared here, which keeps the cache template out of this header. The destructor is
    // therefore defined in the source file, where unique_ptr can see the complete type.
    struct Cache;
    // Loads the thread the store holds and shows the answer unless a later call has taken a newer
    // generation.
    QCoro::Task<void> loadCurrentThread(bool force, int generation);
    void showDocument(ThreadDocumentPtr document);
    void setError(const QString& error);

    // Held by reference, so the client must outlive the store's use of it.
    ApiClient& m_api;
    std::unique_ptr<Cache> m_cache;
    // A child of this QObject, which deletes it.
    PostListModel* m_postsModel;
    ThreadDocumentPtr m_document;
    QString m_boardId;
    qint64 m_threadNo = 0;
    bool m_showNsfw = false;
    QString m_source = QStringLiteral("4chan");
    // Changes when a document is shown, not when one is asked for: while an uncached thread loads,
    // or after that load fails, it still names the thread before.
    QString m_lastLoadedThreadKey;
    QString m_searchText;
    // Set while a thread without a cached copy loads. A refresh started meanwhile sets
    // m_isRefreshing too, so both can be true.
    bool m_isLoading = false;
    bool m_isRefreshing = false;
    QString m_error;
    int m_generation = 0;
};
