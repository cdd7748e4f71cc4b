/*
 * Turns the proxy's raw JSON into lists of boards or posts, and a list of posts into a thread
 * ready to show. Each decoder parses the bytes, checks the outer shape and moves the record
 * objects out of the parsed tree; a parse error or a wrong shape comes back as error text beside
 * an empty value. decodeThread feeds the result of decodeThreadPosts into buildThreadDocument.
 */
#include "sites/documents.h"

#include "host/json.h"
#include "sites/commentmarkup.h"
#include "sites/quotegraph.h"

#include <boost/json/monotonic_resource.hpp>
#include <boost/json/parse.hpp>

namespace {

// A document's records live and die together, so the whole document goes into one arena: no
// allocation per value, and one release when the last record of the document is gone.
std::optional<boost::json::value> parseBytes(const QByteArray& bytes, QString* error) {
    boost::system::error_code ec;
    boost::json::value value =
        boost::json::parse(boost::json::string_view(bytes.constData(), size_t(bytes.size())), ec,
                           boost::json::make_shared_resource<boost::json::monotonic_resource>());
    // Empty input ends here too, because an empty text is not complete JSON: an empty body is an
    // error, not an empty list.
    if (ec) {
        if (error != nullptr)
            *error = QString::fromStdString(ec.message());
        return std::nullopt;
    }
    return value;
}

// Moves every object of a JSON list into records; other entries are skipped.
template <typename Record>
QList<Record> recordsOf(boost::json::array& array) {
    QList<Record> records;
    records.reserve(qsizetype(array.size()));
    for (auto& item : array)
        if (item.is_object())
            records.append(Record(std::move(item.get_object())));
    return records;
}

const QString notAList = QStringLiteral("Unexpected document shape");

} // namespace

namespace documents {

Fetched<QList<Board>> decodeBoardList(const QByteArray& bytes) {
    Fetched<QList<Board>> result;
    auto document = parseBytes(bytes, &result.error);
    if (!document)
        return result;
    // get_object needs a value that is an object, so the is_object test comes first. A missing key
    // and a wrong outer type both end as null and share one error.
    auto* boards = document->is_object() ? document->get_object().if_contains("boards") : nullptr;
    if (boards == nullptr || !boards->is_array()) {
        result.error = notAList;
        return result;
    }
    result.value = recordsOf<Board>(boards->get_array());
    return result;
}

Fetched<QList<Post>> decodeCatalog(const QByteArray& bytes) {
    Fetched<QList<Post>> result;
    auto document = parseBytes(bytes, &result.error);
    if (!document)
        return result;
    if (!document->is_array()) {
        result.error = notAList;
        return result;
    }
    // Threads of successive pages are joined in page order. A page without a thread list is passed
    // over, so one odd page does not fail the catalog.
    for (auto& page : document->get_array()) {
        auto* threads = page.is_object() ? page.get_object().if_contains("threads") : nullptr;
        if (threads != nullptr && threads->is_array())
            result.value += recordsOf<Post>(threads->get_array());
    }
    return result;
}

Fetched<QList<Post>> decodeThreadPosts(const QByteArray& bytes) {
    Fetched<QList<Post>> result;
    auto document = parseBytes(bytes, &result.error);
    if (!document)
        return result;
    auto* posts = document->is_object() ? document->get_object().if_contains("posts") : nullptr;
    if (posts == nullptr || !posts->is_array()) {
        result.error = notAList;
        return result;
    }
    result.value = recordsOf<Post>(posts->get_array());
    return result;
}

// Appends one segment list per post, also for an empty comment, so segments[i] belongs to
// posts[i]; PostListModel looks segments up by row and depends on this.
ThreadDocumentPtr buildThreadDocument(QList<Post> posts, const CommentParser& parser) {
    auto document = std::make_shared<ThreadDocument>();
    QuoteGraph graph;
    document->segments.reserve(posts.size());
    for (const Post& post : posts) {
        const QString com = post.com(); // converted once for both readers
        addPostQuotes(graph, post.no(), com);
        document->segments.append(parser.parse(com));
    }
    // The graph is finished only after the last post was added, and before its maps are moved out.
    finishQuoteGraph(graph);
    document->replyMap = std::move(graph.replyMap);
    document->quoteMap = std::move(graph.quoteMap);
    document->posts = std::move(posts);
    return document;
}

Fetched<ThreadDocumentPtr> decodeThread(const QByteArray& bytes, const CommentParser& parser) {
    Fetched<QList<Post>> posts = decodeThreadPosts(bytes);
    // On failure the document pointer is null, so check ok() before using it.
    if (!posts.ok())
        return {nullptr, posts.error};
    return {buildThreadDocument(std::move(posts.value), parser), {}};
}

} // namespace documents
