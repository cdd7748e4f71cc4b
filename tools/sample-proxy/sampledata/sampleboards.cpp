/*
 * Builds the fixed board tables of the sample sites and decides which boards count as NSFW. The
 * first call of boardsOf builds the tables of all sites; later calls hand out references into
 * them, and find returns pointers into the same lists, so callers neither own nor free what they
 * get. Each table row passes through makeBoard, which runs isNsfw on the row's own markers, so a
 * board's nsfw value follows from the id and markers it carries. Generated titles and thread
 * counts come from a generator keyed by site and board id, so adding or moving one board leaves
 * the others unchanged.
 */
#include "sampledata/sampleboards.h"

#include "sampledata/samplerandom.h"

#include <QHash>

#include <optional>

namespace {

// Every generated title and regular thread count hangs on this value, so changing it changes the
// whole data set.
constexpr quint64 kBoardSeed = 0xB0A4D5EED0001ULL;

const char* const kFourchanBoards[] = {
    "a",   "c",   "w",    "m",    "cgl", "jp",  "f",   "n",    "vt",  "v",    "vg",  "vm",  "vmg",
    "vp",  "vr",  "vrpg", "vst",  "g",   "sci", "co",  "tv",   "sp",  "xs",   "pw",  "fit", "k",
    "o",   "an",  "tg",   "out",  "toy", "his", "int", "lit",  "i",   "po",   "ic",  "3",   "gd",
    "diy", "wg",  "p",    "mu",   "wsg", "qst", "ck",  "fa",   "adv", "lgbt", "mlp", "wsr", "vip",
    "biz", "trv", "x",    "news", "b",   "r9k", "pol", "bant", "soc", "s4s",  "s",   "hc",  "hm",
    "h",   "e",   "u",    "d",    "y",   "t",   "hr",  "gif",  "aco", "r",    "cm"};

// Used in two places: fourchanBoards derives ws_board from it, and isNsfw falls back on it for a
// board of any site whose markers settle nothing. An id added here can therefore also change
// boards outside 4chan.
const char* const kNsfwBoardIds[] = {"b", "r9k", "pol", "bant", "soc", "s4s", "s",   "hc",  "hm", "h",
                                     "e", "u",   "d",   "y",    "t",   "hr",  "gif", "aco", "r",  "cm"};

const char* const kCountryFlagBoards[] = {"int", "pol", "sp", "bant", "trv"};

boost::json::object
markers(std::initializer_list<std::pair<boost::json::string_view, boost::json::value>> fields) {
    boost::json::object object;
    // The elements of an initializer list are const, so each value is copied. If a key were given
    // twice, the last value would win.
    for (const auto& [key, value] : fields)
        object[key] = value;
    return object;
}

// A marker as text or number, read loosely: bool, 1/0, and words such as "yes" or "sfw".
std::optional<bool> parseNsfwFlag(const boost::json::value* value) {
    // if_contains gives null for an absent marker. An empty optional means "no verdict" and lets
    // isNsfw try the next marker, which is different from a clear false.
    if (value == nullptr)
        return std::nullopt;
    if (value->is_bool())
        return value->get_bool();
    if (value->is_number()) {
        const double number = value->to_number<double>();
        // Only 1 and 0 count. A 2, as the kohlchan board "pol" sends in is_nsfw, gives no verdict,
        // so isNsfw goes on to that board's nsfw marker "1" and ends with true.
        if (number == 1)
            return true;
        if (number == 0)
            return false;
        return std::nullopt;
    }
    if (!value->is_string())
        return std::nullopt;
    const auto& raw = value->get_string();
    // Trimming and lower-casing come before the word lists, whose entries are all lower case. This
    // is how the endchan value "Yes " matches "yes".
    const QString word = QString::fromUtf8(raw.data(), qsizetype(raw.size())).trimmed().toLower();
    static const QStringList yes = {"1", "true", "yes", "y", "on", "nsfw", "adult"};
    static const QStringList no = {"0", "false", "no", "n", "off", "sfw", "worksafe"};
    if (yes.contains(word))
        return true;
    if (no.contains(word))
        return false;
    return std::nullopt;
}

SampleBoard makeBoard(const QString& site, const QString& id, boost::json::object markerFields,
                      SampleText::Language language, int minThreads) {
    // The key joins site and id, so "8kun/b" and "endchan/b" get separate random streams. The
    // title is drawn before the thread count, so a change in the number of draws in boardTitle
    // also changes regularThreads.
    auto random = SampleRandom::forKey(kBoardSeed, QString(site + QLatin1Char('/') + id));
    SampleBoard board;
    board.site = site;
    board.id = id;
    board.title = SampleText::boardTitle(random);
    // This must run before the next line moves markerFields away, or isNsfw would no longer see
    // the markers.
    board.nsfw = SampleBoards::isNsfw(id, markerFields);
    board.markers = std::move(markerFields);
    // below(20) adds 0 to 19, so a minimum of 12 gives 12 to 31 threads and a minimum of 8 gives 8
    // to 27.
    board.regularThreads = minThreads + random.below(20);
    board.language = language;
    return board;
}

QList<SampleBoard> fourchanBoards() {
    QList<SampleBoard> boards;
    for (const char* id : kFourchanBoards) {
        const QString boardId = QString::fromLatin1(id);
        // boardId is a QString, so the search compares text and not the addresses of the C
        // strings.
        const bool nsfw =
            std::find(std::begin(kNsfwBoardIds), std::end(kNsfwBoardIds), boardId) != std::end(kNsfwBoardIds);
        const auto language = (boardId == u"int" || boardId == u"jp") ? SampleText::Language::Mixed
                                                                      : SampleText::Language::English;
        // ws_board has the opposite sense of nsfw: 0 marks an NSFW board. isNsfw reads the 0 back
        // as true, so the marker and the nsfw field agree.
        SampleBoard board = makeBoard("4chan", boardId, markers({{"ws_board", nsfw ? 0 : 1}}), language, 12);
        board.countryFlags = std::find_if(std::begin(kCountryFlagBoards), std::end(kCountryFlagBoards),
                                          [&](const char* flagBoard) {
                                              return boardId == QLatin1String(flagBoard);
                                          }) != std::end(kCountryFlagBoards);
        boards.append(board);
    }
    // With ws_board 1 the benchmark board counts as safe, so it stays in the board list in every
    // mode.
    SampleBoard bench = makeBoard("4chan", SampleBoards::benchBoard, markers({{"ws_board", 1}}),
                                  SampleText::Language::English, 0);
    bench.title = QStringLiteral("Benchmark Threads");
    // makeBoard has added 0 to 19 threads to the minimum of 0, so the count is set back to 0 here.
    bench.regularThreads = 0;
    boards.append(bench);
    return boards;
}

// A site without a branch below leaves rows empty and gets an empty list.
QList<SampleBoard> otherSiteBoards(const QString& site) {
    using L = SampleText::Language;
    struct Row {
        const char* id;
        boost::json::object markers;
    };
    QList<Row> rows;
    L language = L::English;
    if (site == u"8kun") {
        rows = {{"tech", markers({{"is_nsfw", false}})},
                {"news", markers({{"ws_board", "1"}})},
                {"b", markers({{"is_nsfw", true}})},
                {"art", markers({{"nsfw", 0}})},
                {"late", markers({{"ws_board", "0"}})}};
    } else if (site == u"lainchan") {
        rows = {{"sec", markers({{"ws_board", "1"}})},
                {"tech", markers({{"ws_board", 1}})},
                {"art", markers({{"is_nsfw", "no"}})},
                {"r", markers({{"ws_board", "0"}})}};
    } else if (site == u"endchan") {
        // "maybe" is no known word, so "news" is decided by nsfw 0 (safe) and "drift" by nsfw 1
        // (NSFW). For "b", is_nsfw settles the matter before the contradicting category "safe" is
        // read.
        rows = {{"tech", markers({{"is_nsfw", "No"}})},
                {"news", markers({{"is_nsfw", "maybe"}, {"nsfw", 0}})},
                {"b", markers({{"is_nsfw", "Yes "}, {"category", "safe"}})},
                {"drift", markers({{"is_nsfw", "maybe"}, {"nsfw", 1}})},
                {"lit", markers({{"is_nsfw", ""}, {"category", "worksafe"}})}};
    } else if (site == u"kohlchan") {
        language = L::German;
        rows = {{"int", markers({{"is_nsfw", 0}})},
                {"b", markers({{"is_nsfw", 1}})},
                {"tech", markers({{"category", "sfw"}})},
                {"pol", markers({{"is_nsfw", 2}, {"nsfw", "1"}})},
                {"med", markers({{"category", " Adult "}})}};
    } else if (site == u"2chan") {
        language = L::Japanese;
        // "b" and "anim" send no marker at all, so only the id decides: "b" is in kNsfwBoardIds
        // and becomes NSFW, "anim" is not and stays safe.
        rows = {{"b", {}},
                {"cafe", markers({{"category", "worksafe"}})},
                {"art", markers({{"category", "nsfw"}})},
                {"news", markers({{"category", "SFW"}})},
                {"anim", {}}};
    }
    QList<SampleBoard> boards;
    for (auto& row : rows) {
        SampleBoard board = makeBoard(site, QString::fromLatin1(row.id), std::move(row.markers), language, 8);
        board.countryFlags = site == u"kohlchan";
        boards.append(board);
    }
    return boards;
}

} // namespace

const QStringList& SampleBoards::siteIds() {
    static const QStringList ids = {"4chan", "8kun", "lainchan", "endchan", "kohlchan", "2chan"};
    return ids;
}

const QList<SampleBoard>& SampleBoards::boardsOf(const QString& site) {
    static const QHash<QString, QList<SampleBoard>> tables = [] {
        QHash<QString, QList<SampleBoard>> all;
        for (const QString& id : siteIds())
            all.insert(id, id == QLatin1String(defaultSite) ? fourchanBoards() : otherSiteBoards(id));
        return all;
    }();
    // An unknown site gets this shared empty list. A local list could not be returned by
    // reference.
    static const QList<SampleBoard> none;
    const auto found = tables.constFind(site);
    return found == tables.constEnd() ? none : *found;
}

const SampleBoard* SampleBoards::find(const QString& site, const QString& board) {
    // The comparison is exact, including case. An unknown site simply yields no entries, so it
    // ends in nullptr like an unknown board.
    for (const auto& entry : boardsOf(site))
        if (entry.id == board)
            return &entry;
    return nullptr;
}

bool SampleBoards::isNsfw(const QString& id, const boost::json::object& markers) {
    // An empty id is never NSFW, whatever the markers say.
    if (id.isEmpty())
        return false;
    // ws_board is read more strictly than the other flags: only 0 or 1, as number or exact text,
    // decides. Any other value, such as a bool, falls through to is_nsfw.
    if (const auto* ws = markers.if_contains("ws_board")) {
        if ((ws->is_number() && ws->to_number<double>() == 0) || (ws->is_string() && ws->get_string() == "0"))
            return true;
        if ((ws->is_number() && ws->to_number<double>() == 1) || (ws->is_string() && ws->get_string() == "1"))
            return false;
    }
    auto flag = parseNsfwFlag(markers.if_contains("is_nsfw"));
    if (!flag)
        flag = parseNsfwFlag(markers.if_contains("nsfw"));
    // This tests whether there is a verdict, not what it is: a clear false must also end the
    // search here.
    if (flag)
        return *flag;
    if (const auto* category = markers.if_contains("category");
        category != nullptr && category->is_string()) {
        const auto& raw = category->get_string();
        const QString word = QString::fromUtf8(raw.data(), qsizetype(raw.size())).trimmed().toLower();
        if (word == u"adult" || word == u"nsfw")
            return true;
        if (word == u"safe" || word == u"sfw" || word == u"worksafe")
            return false;
    }
    // Slashes, outer spaces and case are dropped, so "/B/" is looked up as "b".
    const QString normalized = QString(id).remove(QLatin1Char('/')).trimmed().toLower();
    return std::find(std::begin(kNsfwBoardIds), std::end(kNsfwBoardIds), normalized) !=
           std::end(kNsfwBoardIds);
}
