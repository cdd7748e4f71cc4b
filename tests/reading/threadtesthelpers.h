#pragma once
// Canned thread documents for the thread view tests.

#include <QString>
#include <QStringList>

namespace threadtest {

// A post of thread `thread` (the opening post when no == thread), plus JSON members ("," first).
inline QString post(qint64 no, qint64 thread, const QString& com, const QString& more = {}) {
    return QStringLiteral(R"({"no":%1,"resto":%2,"time":%3,"name":"Anonymous","com":"%4"%5})")
        .arg(no)
        .arg(no == thread ? 0 : thread)
        .arg(1717200000 + no)
        .arg(com, more);
}

inline QString quoteOf(qint64 no) {
    return QStringLiteral(R"(<a href=\"#p%1\" class=\"quotelink\">&gt;&gt;%1</a>)").arg(no);
}

inline QString picture(qint64 tim) {
    return QStringLiteral(
               R"(,"tim":%1,"ext":".jpg","filename":"pic","w":400,"h":300,"tn_w":250,"tn_h":187,"fsize":1000,"md5":"bWQ1")")
        .arg(tim);
}

inline QByteArray thread(const QStringList& posts) {
    return QStringLiteral(R"({"posts":[%1]})").arg(posts.join(QLatin1Char(','))).toUtf8();
}

// The opening post `first` and plain replies up to `last`.
inline QStringList numbered(qint64 first, qint64 last) {
    QStringList posts{
        post(first, first, QStringLiteral("opening post"), QStringLiteral(R"(,"sub":"Subject &amp; more")"))};
    for (qint64 no = first + 1; no <= last; ++no)
        posts << post(no, first, QStringLiteral("reply number %1 with some words in it").arg(no));
    return posts;
}

inline QString threadPath(const QString& board, qint64 no) {
    return QStringLiteral("/api/%1/thread/%2.json").arg(board).arg(no);
}

} // namespace threadtest
