/*
 * Fetches boards, catalogs and threads and decodes them off the calling thread. Each call builds
 * its URL with buildApiUrl, downloads it in fetchDocument through the request router, and hands
 * the bytes to a decoder in Qt's thread pool. A failed download returns its error text without
 * decoding. The coroutines take their arguments by value because they outlive the calling
 * expression, and they read members only before they first suspend.
 */
#include "ui/sites/apiclient.h"

#include "ui/sites/requestrouter.h"

#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

ApiClient::ApiClient(RequestRouter& router, const QString& apiBaseUrl,
                     std::shared_ptr<const CommentParser> parser)
    : m_router(router)
    , m_apiBaseUrl(apiBaseUrl)
    , m_parser(std::move(parser)) {}

QString ApiClient::contentMode(bool showNsfw) {
    return showNsfw ? QStringLiteral("minimal") : QStringLiteral("appstore");
}

QUrl ApiClient::buildApiUrl(const QString& relativePath, bool showNsfw, const QString& site) const {
    QString base = m_apiBaseUrl;
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    QString path = relativePath;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    QUrl url = QUrl(base + QLatin1Char('/')).resolved(QUrl(path));
    // Starts from the query already in the path, so the "board" item of "catalog?board=g" is kept
    // next to mode and source.
    QUrlQuery query(url);
    // Removed first so that mode appears once, even when the path brought its own.
    query.removeAllQueryItems(QStringLiteral("mode"));
    query.addQueryItem(QStringLiteral("mode"), contentMode(showNsfw));
    if (site != QLatin1String("4chan")) {
        query.removeAllQueryItems(QStringLiteral("source"));
        query.addQueryItem(QStringLiteral("source"), site);
    }
    url.setQuery(query);
    return url;
}

QCoro::Task<Fetched<QByteArray>> ApiClient::fetchDocument(QUrl url, QString failurePrefix) {
    HttpRequest request{url.toString(QUrl::FullyEncoded)};
    request.maxBodyBytes = m_maxDocumentBytes;
    auto task = m_router.fetch(std::move(request));
    const HttpResponse response = co_await task;
    // A request that failed outright passes on its own error; one answered with a bad status gets
    // the prefix and the code, as in "Failed to fetch boards: 404".
    if (response.failed())
        co_return Fetched<QByteArray>{{}, response.error};
    if (!response.ok())
        co_return Fetched<QByteArray>{{}, failurePrefix + QString::number(response.status)};
    co_return Fetched<QByteArray>{response.body, {}};
}

QCoro::Task<Fetched<QList<Board>>> ApiClient::fetchBoardList(bool showNsfw, QString site) {
    const auto bytes = co_await fetchDocument(buildApiUrl(QStringLiteral("boards.json"), showNsfw, site),
                                              QStringLiteral("Failed to fetch boards: "));
    if (!bytes.ok())
        co_return Fetched<QList<Board>>{{}, bytes.error};
    QFuture<Fetched<QList<Board>>> decoded = QtConcurrent::run(documents::decodeBoardList, bytes.value);
    co_return co_await decoded;
}

QCoro::Task<Fetched<QList<Post>>> ApiClient::fetchCatalogPosts(QString boardId, bool showNsfw, QString site) {
    // 4chan paths take the board id as it is; the other sites' query form encodes it.
    const QString path =
        site == QLatin1String("4chan")
            ? boardId + QStringLiteral("/catalog.json")
            : QStringLiteral("catalog?board=") + QString::fromUtf8(QUrl::toPercentEncoding(boardId));
    auto download =
        fetchDocument(buildApiUrl(path, showNsfw, site), QStringLiteral("Failed to fetch catalog: "));
    const auto bytes = co_await download;
    if (!bytes.ok())
        co_return Fetched<QList<Post>>{{}, bytes.error};
    QFuture<Fetched<QList<Post>>> decoded = QtConcurrent::run(documents::decodeCatalog, bytes.value);
    co_return co_await decoded;
}

QCoro::Task<Fetched<ThreadDocumentPtr>> ApiClient::fetchThreadPosts(QString boardId, qint64 threadNo,
                                                                    bool showNsfw, QString site) {
    // Held by value: the parser must outlive a UI layer torn down while this request runs.
    std::shared_ptr<const CommentParser> parser = m_parser;
    const QString path =
        boardId + QStringLiteral("/thread/") + QString::number(threadNo) + QStringLiteral(".json");
    auto download =
        fetchDocument(buildApiUrl(path, showNsfw, site), QStringLiteral("Failed to fetch thread: "));
    const auto bytes = co_await download;
    if (!bytes.ok())
        co_return Fetched<ThreadDocumentPtr>{nullptr, bytes.error};
    // The lambda holds its own reference to the parser, so decoding can finish in the pool even
    // when the coroutine and the client are gone.
    QFuture<Fetched<ThreadDocumentPtr>> decoded = QtConcurrent::run(
        [parser](const QByteArray& body) { return documents::decodeThread(body, *parser); }, bytes.value);
    co_return co_await decoded;
}
