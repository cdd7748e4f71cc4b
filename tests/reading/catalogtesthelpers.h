#pragma once
// Canned catalog documents for the catalog tests.

#include <QBuffer>
#include <QImage>
#include <QString>
#include <QStringList>

namespace catalogtest {

// An opening post: number, subject and comment, plus any further JSON members ("," first).
inline QString op(qint64 no, const QString& sub, const QString& com, const QString& more = {}) {
    return QStringLiteral(R"({"no":%1,"resto":0,"time":1717200000,"name":"Anonymous","sub":"%2","com":"%3",)"
                          R"("replies":%4,"images":%5%6})")
        .arg(no)
        .arg(sub, com)
        .arg(no % 50)
        .arg(no % 7)
        .arg(more);
}

// A picture file on an opening post.
inline QString file(const QString& tim, const QString& ext = QStringLiteral(".jpg")) {
    return QStringLiteral(R"(,"tim":%1,"ext":"%2","filename":"pic","tn_w":250,"tn_h":200,"md5":"bWQ1")")
        .arg(tim, ext);
}

// The catalog document: one page holding the threads.
inline QByteArray catalog(const QStringList& ops) {
    return QStringLiteral(R"([{"page":1,"threads":[%1]}])").arg(ops.join(QLatin1Char(','))).toUtf8();
}

// A small JPEG picture, for thumbnails that load.
inline QByteArray jpeg() {
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

inline QString catalogPath(const QString& boardId) {
    return QStringLiteral("/api/%1/catalog.json").arg(boardId);
}

} // namespace catalogtest
