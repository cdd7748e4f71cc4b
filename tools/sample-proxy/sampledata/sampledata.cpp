/*
 * Turns the board tables and planned threads into JSON documents and caches the finished ones. The
 * board list, catalog and thread queries first check that what was asked for exists, then look in
 * the cache, and generate only on a miss, so unknown names never take up cache space.
 * SampleThreadPlanner supplies thread specs, and the writer turns them into posts or catalog
 * entries. The two benchmark functions are static: they use a writer of their own and go past the
 * cache.
 */
#include "sampledata/sampledata.h"

#include "sampledata/sampleboards.h"
#include "sampledata/samplethreadplanner.h"

#include <boost/json/serialize.hpp>

#include <algorithm>

namespace {

constexpr int kThreadsPerPage = 15;
// The limit counts bytes because remember passes each document's size as its cost.
constexpr qsizetype kCacheBytes = 96 * 1024 * 1024;

QByteArray serialized(const boost::json::value& value) {
    return QByteArray::fromStdString(boost::json::serialize(value));
}

boost::json::string js(const QString& text) {
    // The string_view below points into this buffer, so the buffer has to live until the JSON
    // string has copied it.
    const QByteArray utf8 = text.toUtf8();
    return boost::json::string(boost::json::string_view(utf8.constData(), size_t(utf8.size())));
}

boost::json::object boardEntry(const SampleBoard& board) {
    boost::json::object entry;
    entry["board"] = js(board.id);
    entry["title"] = js(board.title);
    for (const auto& [key, value] : board.markers)
        entry[key] = value;
    const qsizetype threads = SampleThreadPlanner::threadsOf(board).size();
    entry["per_page"] = kThreadsPerPage;
    // Rounds up: 31 threads give (31 + 14) / 15 = 3 pages. A board without threads still reports
    // one page.
    entry["pages"] = qMax<qsizetype>(1, (threads + kThreadsPerPage - 1) / kThreadsPerPage);
    entry["bump_limit"] = 300;
    entry["image_limit"] = 150;
    entry["meta_description"] =
        js(board.title + QStringLiteral(": a board of the Ostrivane sample data set."));
    if (board.countryFlags)
        entry["country_flags"] = 1;
    return entry;
}

bool isSticky(const boost::json::object& op) {
    const auto* sticky = op.if_contains("sticky");
    // A missing sticky field, or one that is not a signed integer, counts as not sticky.
    return sticky != nullptr && sticky->is_int64() && sticky->get_int64() == 1;
}

QByteArray catalogOf(const SampleThreadWriter& writer, const QList<SampleThreadSpec>& specs) {
    std::vector<boost::json::object> entries;
    entries.reserve(size_t(specs.size()));
    for (const auto& spec : specs)
        entries.push_back(writer.catalogEntry(spec));
    // The stable sort keeps threads with equal last_modified in planned order, so ties come out
    // the same on each run. Every entry must hold last_modified as a signed integer.
    std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
        if (isSticky(a) != isSticky(b))
            return isSticky(a);
        return a.at("last_modified").as_int64() > b.at("last_modified").as_int64();
    });
    boost::json::array pages;
    // With 31 entries, i takes the values 0, 15 and 30, giving pages 1, 2 and 3 with 15, 15 and 1
    // threads. No entries give an empty array. Entries are moved out, so they can't be used after
    // this loop.
    for (size_t i = 0; i < entries.size(); i += kThreadsPerPage) {
        boost::json::array threads;
        for (size_t j = i; j < std::min(entries.size(), i + kThreadsPerPage); ++j)
            threads.push_back(std::move(entries[j]));
        pages.push_back(
            boost::json::object{{"page", qint64(i / kThreadsPerPage + 1)}, {"threads", std::move(threads)}});
    }
    return serialized(pages);
}

QByteArray threadOf(const SampleThreadWriter& writer, const SampleThreadSpec& spec) {
    return serialized(boost::json::object{{"posts", writer.posts(spec)}});
}

} // namespace

SampleData::SampleData(SampleMediaHosts hosts, SampleMediaFacts facts)
    : m_writer(std::move(hosts), std::move(facts))
    , m_documents(kCacheBytes) {}

const QStringList& SampleData::siteIds() {
    return SampleBoards::siteIds();
}

std::optional<QByteArray> SampleData::boardsJson(const QString& site, const QString& mode) {
    if (!siteIds().contains(site))
        return std::nullopt;
    const bool withNsfw = mode == u"minimal";
    // Every mode other than "minimal" shares the "safe" key, so made-up mode names do not fill the
    // cache with equal documents.
    const QString key = QStringLiteral("boards/%1/%2").arg(site, withNsfw ? u"minimal" : u"safe");
    if (auto hit = cached(key))
        return hit;
    boost::json::array boards;
    for (const auto& board : SampleBoards::boardsOf(site))
        if (withNsfw || !board.nsfw)
            boards.push_back(boardEntry(board));
    return remember(key, serialized(boost::json::object{{"boards", std::move(boards)}}));
}

std::optional<QByteArray> SampleData::catalogJson(const QString& site, const QString& board) {
    const SampleBoard* entry = SampleBoards::find(site, board);
    if (entry == nullptr)
        return std::nullopt;
    const QString key = QStringLiteral("catalog/%1/%2").arg(site, board);
    if (auto hit = cached(key))
        return hit;
    return remember(key, catalogOf(m_writer, SampleThreadPlanner::threadsOf(*entry)));
}

std::optional<QByteArray> SampleData::threadJson(const QString& site, const QString& board, qint64 no) {
    const SampleBoard* entry = SampleBoards::find(site, board);
    if (entry == nullptr)
        return std::nullopt;
    const auto spec = SampleThreadPlanner::threadOf(*entry, no);
    if (!spec)
        return std::nullopt;
    const QString key = QStringLiteral("thread/%1/%2/%3").arg(site, board).arg(no);
    if (auto hit = cached(key))
        return hit;
    return remember(key, threadOf(m_writer, *spec));
}

std::optional<SampleMediaRef> SampleData::mediaForPath(QStringView path) {
    // Without a slash the whole path is taken as the file name. A path ending in a slash leaves an
    // empty name, which parseFileName turns down.
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return SampleMedia::parseFileName(slash < 0 ? path : path.mid(slash + 1));
}

QByteArray SampleData::largeThreadJson(int postCount) {
    // Empty hosts and nominal facts make the benchmark independent of any build setting or media
    // folder.
    const SampleThreadWriter writer({}, SampleMedia::nominalFacts());
    return threadOf(writer, SampleThreadPlanner::largeThread(postCount));
}

QByteArray SampleData::catalogJsonWithThreads(int threadCount) {
    const SampleThreadWriter writer({}, SampleMedia::nominalFacts());
    return catalogOf(writer, SampleThreadPlanner::benchThreads(threadCount));
}

std::optional<QByteArray> SampleData::cached(const QString& key) const {
    // The caller gets its own QByteArray, which shares the data and stays valid when the cache
    // later drops the entry. The lookup also marks the entry as recently used.
    if (const QByteArray* document = m_documents.object(key))
        return *document;
    return std::nullopt;
}

QByteArray SampleData::remember(const QString& key, QByteArray document) {
    // The cache owns the new object and drops less recently used ones to stay within its limit. It
    // deletes a document larger than the limit at once, so the function returns its own copy and
    // never reads back the cached one.
    m_documents.insert(key, new QByteArray(document), document.size());
    return document;
}
