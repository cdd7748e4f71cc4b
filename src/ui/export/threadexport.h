#pragma once

#include "sites/records.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

class SiteConfig;

// The thread export files: a thread's posts (opening post first) as Markdown for reading, and as
// JSON holding every record exactly as received.
namespace threadexport {

// A title line, a facts line, then per post a rule, a header, the comment as plain text with
// quotes, quote links and spoilers marked, and the file as a picture link. Lines joined by "\n",
// none after the last.
[[nodiscard]] QString threadToMarkdown(const QList<Post>& posts, const QString& boardId, qint64 threadNo,
                                       const SiteConfig& sites);
// {"boardId", "threadNo", "exportedAt", "posts"}, indented by two blanks.
[[nodiscard]] QByteArray threadToJson(const QList<Post>& posts, const QString& boardId, qint64 threadNo,
                                      const QDateTime& exportedAt = QDateTime::currentDateTimeUtc());

// A comment's markup as plain text: line breaks, ">>123" quote links, "> " quotes, "||" spoilers.
[[nodiscard]] QString commentToMarkdown(const QString& com);
// The five entities of the sites' plain text, decoded in a fixed order (so "&amp;gt;" gives "&gt;").
[[nodiscard]] QString decodeExportEntities(QString text);
// "2024-01-31T12:00:00.000Z"
[[nodiscard]] QString isoTimestamp(const QDateTime& instant);

} // namespace threadexport
