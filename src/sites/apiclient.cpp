/*
 * Builds document URLs under one API base, downloads them through the router and decodes them on
 * Qt's thread pool. The board list, catalog and thread methods take the same path: buildApiUrl
 * makes the address, fetchDocument returns the bytes or an error, and a decoder turns the bytes
 * into the result. Errors travel in the returned Fetched, and a failed download skips the
 * decoding.
 */
#include "sites/apiclient.h"

#include "sites/requestrouter.h"

#include <QUrlQuery>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <qcoro/qcorofuture.h>

namespace {

// Board ids come from documents and links: one plain path segment each, or the request is not made.
bool isPathSegment(const QString& text) {
    if (text.isEmpty() || text == QLatin1String(".") || text == QLatin1String(".."))
        return false;
    return std::none_of(text.cbegin(), text.cend(), [](QChar c) {
        // Each of these would change the shape of the URL: slashes add segments, "?" and "#" start
        // a query or a fragment, and "%" could bring in an encoded slash as "%2F".
        return c == u'/' || c == u'\\' || c == u'%' || c == u'?' || c == u'#' ||
               c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
    });
}

QString invalidBoardError(const QString& boardId) {
    // Cut to 64 characters, so an overlong id cannot flood the message.
    return QStringLiteral("Invalid board id: \"%1\"").arg(boardId.left(64));
}

} // namespace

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
    // A leading slash would make the path absolute, and resolving it would drop the path part of
    // the base.
    QString path = relativePath;
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    const QUrl baseUrl(base + QLatin1Char('/'));
    QUrl url = baseUrl.resolved(QUrl(path));
    // Dot segments resolve away; whatever they leave must still sit under the base.
    if (!url.isValid() || url.scheme() != baseUrl.scheme() || url.authority() != baseUrl.authority() ||
        !url.path().startsWith(baseUrl.path()))
        return {};
    // Starts from the query that the path brought along, such as the catalog's board. Any "mode"
    // already in it is removed first, so the value set here is the only one.
    QUrlQuery query(url);
    query.removeAllQueryItems(QStringLiteral("mode"));
    query.addQueryItem(QStringLiteral("mode"), contentMode(showNsfw));
    if (site != QLatin1String("4chan")) {
        query.removeAllQueryItems(QStringLiteral("source"));
        query.addQueryItem(QStringLiteral("source"), site);
    }
    url.setQuery(query);
    return url;
}

// The parameters are taken by value because a coroutine outlives the call that starts it, and
// references to the caller's temporaries would dangle after the first suspension.
QCoro::Task<Fetched<QByteArray>> ApiClient::fetchDocument(QUrl url, QString failurePrefix) {
    // buildApiUrl answers a path outside the base with an empty URL, which ends here before any
    // request is made.
    if (!url.isValid())
        co_return Fetched<QByteArray>{{}, QStringLiteral("Invalid request path")};
    HttpRequest request{url.toString(QUrl::FullyEncoded)};
    request.maxBodyBytes = m_maxDocumentBytes;
    auto task = m_router.fetch(std::move(request));
    const HttpResponse response = co_await task;
    if (response.failed())
        co_return Fetched<QByteArray>{{}, response.error};
    // The status is appended to the caller's prefix, for example "Failed to fetch boards: 404".
    if (!response.ok())
        co_return Fetched<QByteArray>{{}, failurePrefix + QString::number(response.status)};
    co_return Fetched<QByteArray>{response.body, {}};
}

QCoro::Task<Fetched<QList<Board>>> ApiClient::fetchBoardList(bool showNsfw, QString site) {
    const auto bytes = co_await fetchDocument(buildApiUrl(QStringLiteral("boards.json"), showNsfw, site),
                                              QStringLiteral("Failed to fetch boards: "));
    if (!bytes.ok())
        co_return Fetched<QList<Board>>{{}, bytes.error};
    // Decoding runs on a pool thread, with its own copy of the byte array handle, so a large
    // document does not block the thread that awaits it.
    QFuture<Fetched<QList<Board>>> decoded = QtConcurrent::run(documents::decodeBoardList, bytes.value);
    co_return co_await decoded;
}

QCoro::Task<Fetched<QList<Post>>> ApiClient::fetchCatalogPosts(QString boardId, bool showNsfw, QString site) {
    // Only the path form needs the segment check. For another site the id "a&b" becomes
    // "catalog?board=a%26b", so it cannot add a parameter of its own.
    const bool pathForm = site == QLatin1String("4chan");
    if (pathForm && !isPathSegment(boardId))
        co_return Fetched<QList<Post>>{{}, invalidBoardError(boardId)};
    // 4chan paths take the board id as it is; the other sites' query form encodes it.
    const QString path =
        pathForm ? boardId + QStringLiteral("/catalog.json")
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
    // Every site uses the path form for threads, so this check does not depend on the site as it
    // does in the catalog.
    if (!isPathSegment(boardId))
        co_return Fetched<ThreadDocumentPtr>{nullptr, invalidBoardError(boardId)};
    // Held by value: the parser must outlive a UI layer torn down while this request runs.
    std::shared_ptr<const CommentParser> parser = m_parser;
    // Board "g" and thread 123 give "g/thread/123.json".
    const QString path =
        boardId + QStringLiteral("/thread/") + QString::number(threadNo) + QStringLiteral(".json");
    auto download = fetchDocument(buildApiUrl(path, showNsfw, site), QString(threadFailurePrefix));
    const auto bytes = co_await download;
    if (!bytes.ok())
        co_return Fetched<ThreadDocumentPtr>{nullptr, bytes.error};
    // The lambda copies the shared pointer, so the parser stays alive until decoding ends, even if
    // this coroutine is destroyed before then.
    QFuture<Fetched<ThreadDocumentPtr>> decoded = QtConcurrent::run(
        [parser](const QByteArray& body) { return documents::decodeThread(body, *parser); }, bytes.value);
    co_return co_await decoded;
}
