/*
 * Builds the two export texts of a thread. threadToMarkdown collects lines in one list, a title
 * and facts first, then appendPost for each post, and joins them at the end; comments pass through
 * commentToMarkdown, which strips the markup and decodes entities last. threadToJson wraps the
 * untouched records in a small document and leaves the layout to prettyJson.
 */
#include "ui/export/threadexport.h"

#include "sites/siteconfig.h"
#include "ui/export/prettyjson.h"

#include <QRegularExpression>
#include <QStringList>
#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

namespace threadexport {

namespace {

// The title is the first post's subject, decoded; an empty list or an empty subject gives "Thread
// No." and the number, so the heading is never blank.
QString titleOf(const QList<Post>& posts, qint64 threadNo) {
    const QString subject = posts.isEmpty() ? QString() : posts.first().sub();
    if (!subject.isEmpty())
        return decodeExportEntities(subject);
    return QStringLiteral("Thread No.%1").arg(threadNo);
}

// A field the record holds with a value (null counts as absent).
bool holds(const Post& post, std::string_view key) {
    const auto* value = post.json().if_contains(key);
    return value != nullptr && !value->is_null();
}

QString headerOf(const Post& post) {
    const QString name = holds(post, "name") ? post.name() : QStringLiteral("Anonymous");
    const std::optional<qint64> time = post.time();
    // Post times count seconds and Qt wants milliseconds: 1706702400 becomes
    // "2024-01-31T12:00:00.000Z". A missing or zero time leaves the place empty instead of
    // printing 1970.
    const QString when = time.value_or(0) != 0
                             ? isoTimestamp(QDateTime::fromMSecsSinceEpoch(*time * 1000, Qt::UTC))
                             : QString();
    // One arg call fills all four places at once. Chained calls would also replace a "%2" that
    // happens to stand in a poster's name.
    return QStringLiteral("**%1** %2 No.%3 %4").arg(name, post.trip(), QString::number(post.no()), when);
}

void appendPost(QStringList& lines, const Post& post, const QString& boardId, const SiteConfig& sites) {
    // The line before must be blank, because Markdown reads "---" right under text as a heading
    // underline. The blank line that ends each post, and the one after the facts line, see to
    // that.
    lines << QStringLiteral("---") << headerOf(post);
    if (const QString posterId = post.posterId(); !posterId.isEmpty())
        lines << QStringLiteral("ID: ") + posterId;
    lines << QString();
    if (const QString com = post.com(); !com.isEmpty())
        lines << commentToMarkdown(com);
    const QString tim = post.tim();
    const QString ext = post.ext();
    // A picture link needs both the stored name and the extension. Its label is the poster's own
    // file name, or tim when that is empty; the leading line feed sets it apart from the comment.
    if (!tim.isEmpty() && !ext.isEmpty()) {
        const QString filename = post.filename().isEmpty() ? tim : post.filename();
        lines << QStringLiteral("\n![%1](%2)")
                     .arg(filename, sites.fullMediaUrl(boardId, tim, ext, post.archiveFileUrl()));
    }
    lines << QString();
}

} // namespace

QString decodeExportEntities(QString text) {
    text.replace(QLatin1String("&gt;"), QLatin1String(">"));
    text.replace(QLatin1String("&lt;"), QLatin1String("<"));
    text.replace(QLatin1String("&amp;"), QLatin1String("&"));
    text.replace(QLatin1String("&#039;"), QLatin1String("'"));
    text.replace(QLatin1String("&#39;"), QLatin1String("'"));
    text.replace(QLatin1String("&quot;"), QLatin1String("\""));
    return text;
}

// Works in a fixed order: line breaks, then the marks for links, quotes and spoilers, then the
// remaining tags, then entities. A quotelink anchor around "&gt;&gt;123", a <br> and a quote span
// around "&gt;hi" end as ">>123" and "> hi" on two lines.
QString commentToMarkdown(const QString& com) {
    using Re = QRegularExpression;
    static const Re lineBreak(QStringLiteral("<br ?/?>"), Re::CaseInsensitiveOption);
    static const Re quoteLink(QStringLiteral(R"re(<a [^>]*class="quotelink"[^>]*>&gt;&gt;(\d+)</a>)re"));
    // Within one line: "." does not match a line feed.
    static const Re quote(QStringLiteral(R"re(<span class="quote">&gt;(.*?)</span>)re"));
    static const Re wordBreak(QStringLiteral("<wbr>"), Re::CaseInsensitiveOption);
    // Unlike a quote, a spoiler may run over several lines, so here "." has to match line feeds
    // too.
    static const Re spoiler(QStringLiteral("<s>(.*?)</s>"), Re::DotMatchesEverythingOption);
    // A tag starts with a letter or "/": a stray "<" in the text is no tag and stays.
    static const Re tag(QStringLiteral("</?[A-Za-z][^<>]*>"));

    QString text = com;
    // Goes first: the quote pattern stays within one line only once the breaks are real line
    // feeds.
    text.replace(lineBreak, QStringLiteral("\n"));
    text.replace(quoteLink, QStringLiteral(">>\\1"));
    text.replace(quote, QStringLiteral("> \\1"));
    text.remove(wordBreak);
    text.replace(spoiler, QStringLiteral("||\\1||"));
    text.remove(tag);
    // Decoded after the tags are gone. Done earlier, a typed "&lt;b&gt;" would turn into a tag and
    // be removed with the markup.
    return decodeExportEntities(text);
}

QString isoTimestamp(const QDateTime& instant) {
    // The "Z" in the pattern is a plain letter, not worked out from the time zone, so only the
    // conversion to UTC makes it true.
    return instant.toUTC().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzzZ"));
}

QString threadToMarkdown(const QList<Post>& posts, const QString& boardId, qint64 threadNo,
                         const SiteConfig& sites) {
    QStringList lines;
    lines << QStringLiteral("# ") + titleOf(posts, threadNo);
    lines << QStringLiteral("**Board:** /%1/ | **Thread:** %2 | **Posts:** %3")
                 .arg(boardId, QString::number(threadNo), QString::number(posts.size()));
    lines << QString();
    for (const Post& post : posts)
        appendPost(lines, post, boardId, sites);
    return lines.join(QLatin1Char('\n'));
}

QByteArray threadToJson(const QList<Post>& posts, const QString& boardId, qint64 threadNo,
                        const QDateTime& exportedAt) {
    boost::json::array records;
    records.reserve(size_t(posts.size()));
    for (const Post& post : posts)
        records.push_back(post.json());
    // A Boost.JSON object keeps insertion order, so the file's members appear in the order written
    // here.
    const boost::json::object document{{"boardId", boardId.toStdString()},
                                       {"threadNo", threadNo},
                                       {"exportedAt", isoTimestamp(exportedAt).toStdString()},
                                       {"posts", std::move(records)}};
    return prettyJson(document);
}

} // namespace threadexport
