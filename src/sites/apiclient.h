#pragma once

#include "sites/documents.h"

#include <QUrl>
#include <memory>
#include <qcoro/qcorotask.h>

class CommentParser;
class RequestRouter;

// Fetches the proxy's three documents; decoding runs on a worker thread.
class ApiClient {
public:
    // Decoding peaks at about eleven times a document's size; the largest real threads and
    // catalogs are a few MB.
    static constexpr qint64 defaultMaxDocumentBytes = 64ll * 1024 * 1024;

    ApiClient(RequestRouter& router, const QString& apiBaseUrl, std::shared_ptr<const CommentParser> parser);

    // A longer document fails as "Response too large" and is not read further.
    [[nodiscard]] qint64 maxDocumentBytes() const { return m_maxDocumentBytes; }
    void setMaxDocumentBytes(qint64 bytes) { m_maxDocumentBytes = bytes; }

    [[nodiscard]] static QString contentMode(bool showNsfw);
    // The error of a thread request answered with this status.
    static constexpr QLatin1String threadFailurePrefix{"Failed to fetch thread: "};
    [[nodiscard]] static QString threadFailure(int status) {
        return threadFailurePrefix + QString::number(status);
    }
    [[nodiscard]] QUrl buildApiUrl(const QString& relativePath, bool showNsfw, const QString& site) const;

    QCoro::Task<Fetched<QList<Board>>> fetchBoardList(bool showNsfw = false,
                                                      QString site = QStringLiteral("4chan"));
    QCoro::Task<Fetched<QList<Post>>> fetchCatalogPosts(QString boardId, bool showNsfw = false,
                                                        QString site = QStringLiteral("4chan"));
    QCoro::Task<Fetched<ThreadDocumentPtr>> fetchThreadPosts(QString boardId, qint64 threadNo,
                                                             bool showNsfw = false,
                                                             QString site = QStringLiteral("4chan"));

private:
    QCoro::Task<Fetched<QByteArray>> fetchDocument(QUrl url, QString failurePrefix);

    RequestRouter& m_router;
    QString m_apiBaseUrl;
    std::shared_ptr<const CommentParser> m_parser;
    qint64 m_maxDocumentBytes = defaultMaxDocumentBytes;
};
