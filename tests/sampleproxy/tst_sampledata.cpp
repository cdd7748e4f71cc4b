/*
 * Checks generated sample documents against one another: catalogs against the threads they list,
 * board lists against their NSFW markers, and archive URLs against the hosts and files they point
 * to. The tests call SampleData directly, parse the returned JSON with the sampletest readers and
 * compare fields, so no server or window is needed. Each test makes its own data and shares no
 * state with the others. Most rules are consistency rules: a change to how threads are generated
 * must be matched by the catalog's counts and times, or the comparisons fail.
 */
#include "sampledata/sampleboards.h"
#include "sampledata/sampledata.h"
#include "sampledata/samplethreadplanner.h"

#include "sampletesthelpers.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QUrl>

using namespace sampletest;

namespace {

// A post has a usable file if it carries "tim" and is not marked deleted. With "filedeleted" set
// to 1 the answer is false even though "tim" is still there; with 0, or without the key, it is
// true. Both image counts below rely on this rule.
bool hasLiveMedia(const boost::json::object& post) {
    const auto* deleted = post.if_contains("filedeleted");
    return post.contains("tim") && !(deleted != nullptr && deleted->as_int64() == 1);
}

// Flattens the pages into one list, keeping page order and the order within each page, which the
// sticky check depends on. The threads are copied, so the list outlives the parsed document. The
// named pages variable keeps that document alive during the loops.
QList<boost::json::object> catalogThreads(const QByteArray& document) {
    QList<boost::json::object> threads;
    const auto pages = parsed(document).as_array();
    for (const auto& page : pages)
        for (const auto& thread : page.as_object().at("threads").as_array())
            threads.append(thread.as_object());
    return threads;
}

// The number of hosts differs on purpose between sites, from one to three, because
// archiveUrlsUseTheGivenHosts() expects each listed host to turn up in a thread. 4chan has no
// entry, as its posts carry no archive URLs.
SampleMediaHosts testHosts() {
    return SampleMediaHosts({{"8kun", {"media.eightk.test", "main.eightk.test"}},
                             {"lainchan", {"lain.test"}},
                             {"endchan", {"end.test"}},
                             {"kohlchan", {"kohl.test"}},
                             {"2chan", {"one.futaba.test", "two.futaba.test", "three.futaba.test"}}});
}

} // namespace

class TestSampleData : public QObject {
    Q_OBJECT

private slots:
    void largeThreadHasRequestedPosts_data();
    void largeThreadHasRequestedPosts();
    void benchCatalogCountsMatchItsThreads();
    void catalogsMatchTheirThreads();
    void boardListsFollowTheNsfwMarkers_data();
    void boardListsFollowTheNsfwMarkers();
    void fourchanListsEveryCategoryBoard();
    void archiveUrlsUseTheGivenHosts_data();
    void archiveUrlsUseTheGivenHosts();
    void mediaPathsMapOntoFiles_data();
    void mediaPathsMapOntoFiles();
    void featuredThreadsCarryTheirForms_data();
    void featuredThreadsCarryTheirForms();
};

// A count of 1 is the smallest thread, an opening post without replies, for which the reply check
// in the loop is never reached.
void TestSampleData::largeThreadHasRequestedPosts_data() {
    QTest::addColumn<int>("postCount");
    QTest::newRow("opening post only") << 1;
    QTest::newRow("seven") << 7;
    QTest::newRow("1,500") << 1500;
    QTest::newRow("10,000") << 10000;
}

void TestSampleData::largeThreadHasRequestedPosts() {
    QFETCH(int, postCount);
    const QByteArray document = SampleData::largeThreadJson(postCount);
    // Generating the same thread twice must give the same bytes. Any random or clock-based value
    // in the generator would show up here.
    QCOMPARE(SampleData::largeThreadJson(postCount), document);

    const auto posts = postsOf(document);
    QCOMPARE(qsizetype(posts.size()), qsizetype(postCount));
    const qint64 op = posts[0].as_object().at("no").as_int64();
    // A "resto" of 0 marks the opening post; each reply carries the opening post's number instead.
    QCOMPARE(posts[0].as_object().at("resto").as_int64(), 0);
    qint64 previousNo = 0;
    qint64 previousTime = 0;
    for (size_t i = 0; i < posts.size(); ++i) {
        const auto& post = posts[i].as_object();
        // Post numbers must strictly increase, while times may repeat, since several posts can
        // fall in the same second. Starting from 0 also requires the first number to be positive.
        QVERIFY(post.at("no").as_int64() > previousNo);
        QVERIFY(post.at("time").as_int64() >= previousTime);
        if (i > 0)
            QCOMPARE(post.at("resto").as_int64(), op);
        previousNo = post.at("no").as_int64();
        previousTime = post.at("time").as_int64();
    }
}

// Checks the shape of the large catalog first, then compares its two biggest entries with the
// threads generated for them.
void TestSampleData::benchCatalogCountsMatchItsThreads() {
    const QByteArray document = SampleData::catalogJsonWithThreads(SampleThreadPlanner::benchCatalogThreads);
    QCOMPARE(SampleData::catalogJsonWithThreads(SampleThreadPlanner::benchCatalogThreads), document);
    const auto pages = parsed(document).as_array();
    // Ten pages of fifteen threads make 150 in all, and the page numbers start at 1, not 0.
    QCOMPARE(pages.size(), size_t(10));
    for (size_t i = 0; i < pages.size(); ++i) {
        QCOMPARE(pages[i].as_object().at("page").as_int64(), qint64(i + 1));
        QCOMPARE(pages[i].as_object().at("threads").as_array().size(), size_t(15));
    }

    // The catalog counts the large threads without generating them; the counts must still agree.
    const auto threads = catalogThreads(document);
    // The thread number doubles as the post count: it is passed on to largeThreadJson() below as
    // the number of posts to generate.
    for (const qint64 no : {SampleThreadPlanner::benchLargeThread, SampleThreadPlanner::benchMediumThread}) {
        const auto entry = std::find_if(threads.cbegin(), threads.cend(),
                                        [no](const auto& op) { return op.at("no").as_int64() == no; });
        QVERIFY(entry != threads.cend());
        const auto posts = postsOf(SampleData::largeThreadJson(int(no)));
        // Starts at the second post because "images" counts the files of replies. The opening
        // post's own file is left out, just as "replies" leaves out the opening post itself.
        const auto images = std::count_if(posts.begin() + 1, posts.end(),
                                          [](const auto& post) { return hasLiveMedia(post.as_object()); });
        QCOMPARE(entry->at("replies").as_int64(), qint64(posts.size()) - 1);
        QCOMPARE(entry->at("images").as_int64(), qint64(images));
        // The last post is also the newest, since times never decrease within a thread, so its
        // time is the thread's last modification.
        QCOMPARE(entry->at("last_modified").as_int64(), posts.back().as_object().at("time").as_int64());
        // The catalog entry must equal the opening post as a whole, with the same keys and values,
        // not just in the counts compared above.
        QVERIFY(*entry == posts[0].as_object());
    }

    // Twenty threads do not divide evenly: the first page takes 15 and the second holds the
    // remaining 5.
    const auto small = parsed(SampleData::catalogJsonWithThreads(20)).as_array();
    QCOMPARE(small.size(), size_t(2));
    QCOMPARE(small[1].as_object().at("threads").as_array().size(), size_t(5));
}

// Goes through each site, board and catalog entry, generates the thread behind the entry and
// checks the two against each other. The failure messages carry site, board and thread number,
// because one test covers them all.
void TestSampleData::catalogsMatchTheirThreads() {
    SampleData data(testHosts());
    // Matches just the links that begin with "#p", which point into the same thread, and captures
    // the post number. A link such as "/g/thread/200#p203" has a path before the "#" and is passed
    // over.
    static const QRegularExpression sameThreadQuote(QStringLiteral("href=\"#p(\\d+)\""));
    for (const QString& site : SampleData::siteIds()) {
        for (const auto& board : SampleBoards::boardsOf(site)) {
            // The bench board holds the very large threads, and
            // benchCatalogCountsMatchItsThreads() compares those separately.
            if (board.id == QLatin1String(SampleBoards::benchBoard))
                continue;
            const auto catalog = data.catalogJson(site, board.id);
            QVERIFY(catalog);
            // Collected over the whole board, not per thread: a post number may appear once on a
            // board, as two threads sharing a number would make links ambiguous.
            QSet<qint64> postNumbers;
            // Stays true as long as only sticky threads have been seen. The order sticky, sticky,
            // normal passes; a sticky after the normal one finds this false and fails.
            bool stickyPhase = true;
            for (const auto& op : catalogThreads(*catalog)) {
                const qint64 no = op.at("no").as_int64();
                const QString where = QStringLiteral("%1 /%2/%3").arg(site, board.id).arg(no);
                const bool sticky = op.contains("sticky");
                QVERIFY2(stickyPhase || !sticky, qPrintable(where + QStringLiteral(": sticky after others")));
                stickyPhase = sticky;

                const auto thread = data.threadJson(site, board.id, no);
                QVERIFY2(thread, qPrintable(where));
                const auto posts = postsOf(*thread);
                // Filled while the posts are read in order, so at each post it holds the numbers
                // up to and including that one. This is what lets the quote check tell an earlier
                // post from a later one.
                QSet<qint64> inThread;
                qint64 images = 0;
                for (size_t i = 0; i < posts.size(); ++i) {
                    const auto& post = posts[i].as_object();
                    const qint64 postNo = post.at("no").as_int64();
                    QVERIFY2(!postNumbers.contains(postNo),
                             qPrintable(where + QStringLiteral(": duplicate post")));
                    postNumbers.insert(postNo);
                    inThread.insert(postNo);
                    // The opening post's file is not counted, in line with the catalog's "images"
                    // field.
                    images += i > 0 && hasLiveMedia(post) ? 1 : 0;
                    auto quotes = sameThreadQuote.globalMatch(text(post, "com"));
                    while (quotes.hasNext()) {
                        const qint64 target = quotes.next().captured(1).toLongLong();
                        // Quotes may point back, or to the post itself, but not forward. In a
                        // thread 100, 101, 102, post 101 may quote 100, while a quote of 102 fails
                        // because that number has not been inserted yet.
                        QVERIFY2(inThread.contains(target) || target == postNo,
                                 qPrintable(where + QStringLiteral(": quote of a later or missing post")));
                    }
                }
                QCOMPARE(op.at("replies").as_int64(), qint64(posts.size()) - 1);
                QCOMPARE(op.at("images").as_int64(), images);
                QCOMPARE(op.at("last_modified").as_int64(), posts.back().as_object().at("time").as_int64());
                // The comparison runs one way: what the opening post has, the catalog entry must
                // have with the same value. The entry may hold further keys, unlike in the bench
                // catalog test, where both must be equal.
                for (const auto& [key, value] : posts[0].as_object())
                    QVERIFY2(op.contains(key) && op.at(key) == value,
                             qPrintable(where + QStringLiteral(": OP differs")));
            }
        }
    }
}

// The markers column is a piece of JSON whose keys must appear in the board's entry with exactly
// these values and types, so 1 and "1" are different cases. The nsfw column is the rating expected
// to follow from them. The rows cover the different ways in which the sites state the same fact.
void TestSampleData::boardListsFollowTheNsfwMarkers_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("board");
    QTest::addColumn<QString>("markers");
    QTest::addColumn<bool>("nsfw");
    QTest::newRow("4chan ws_board 1") << "4chan"
                                      << "g"
                                      << R"({"ws_board":1})" << false;
    // "ws_board" says that a board is work-safe, so its sense is the reverse of the other flags: 0
    // means NSFW.
    QTest::newRow("4chan ws_board 0") << "4chan"
                                      << "b"
                                      << R"({"ws_board":0})" << true;
    QTest::newRow("8kun is_nsfw false") << "8kun"
                                        << "tech"
                                        << R"({"is_nsfw":false})" << false;
    QTest::newRow("8kun is_nsfw true") << "8kun"
                                       << "b"
                                       << R"({"is_nsfw":true})" << true;
    // The same flag as text instead of a number; it must be read in the same way.
    QTest::newRow("8kun ws_board text 1") << "8kun"
                                          << "news"
                                          << R"({"ws_board":"1"})" << false;
    QTest::newRow("8kun ws_board text 0") << "8kun"
                                          << "late"
                                          << R"({"ws_board":"0"})" << true;
    QTest::newRow("8kun nsfw 0") << "8kun"
                                 << "art"
                                 << R"({"nsfw":0})" << false;
    QTest::newRow("lainchan ws_board text 0") << "lainchan"
                                              << "r"
                                              << R"({"ws_board":"0"})" << true;
    QTest::newRow("endchan is_nsfw No") << "endchan"
                                        << "tech"
                                        << R"({"is_nsfw":"No"})" << false;
    // "maybe" settles nothing, so the decision passes to the "nsfw" field. This row and the one
    // with "nsfw" 1 further down differ in that field and get opposite results.
    QTest::newRow("endchan maybe, nsfw 0") << "endchan"
                                           << "news"
                                           << R"({"is_nsfw":"maybe","nsfw":0})" << false;
    // A clear answer in "is_nsfw" wins over a category that says otherwise, and the trailing space
    // must not stop it from being recognised.
    QTest::newRow("endchan Yes beats safe") << "endchan"
                                            << "b"
                                            << R"({"is_nsfw":"Yes ","category":"safe"})" << true;
    QTest::newRow("endchan maybe, nsfw 1") << "endchan"
                                           << "drift"
                                           << R"({"is_nsfw":"maybe","nsfw":1})" << true;
    // An empty "is_nsfw" counts as no answer, which leaves the decision to the category.
    QTest::newRow("endchan empty, worksafe") << "endchan"
                                             << "lit"
                                             << R"({"is_nsfw":"","category":"worksafe"})" << false;
    QTest::newRow("kohlchan is_nsfw 0") << "kohlchan"
                                        << "int"
                                        << R"({"is_nsfw":0})" << false;
    QTest::newRow("kohlchan is_nsfw 1") << "kohlchan"
                                        << "b"
                                        << R"({"is_nsfw":1})" << true;
    // A 2 is neither yes nor no, so the text "1" in "nsfw" decides.
    QTest::newRow("kohlchan 2 falls to nsfw text") << "kohlchan"
                                                   << "pol"
                                                   << R"({"is_nsfw":2,"nsfw":"1"})" << true;
    // Both the surrounding spaces and the capital letter have to be ignored for this category to
    // count as adult.
    QTest::newRow("kohlchan category adult") << "kohlchan"
                                             << "med"
                                             << R"({"category":" Adult "})" << true;
    QTest::newRow("kohlchan category sfw") << "kohlchan"
                                           << "tech"
                                           << R"({"category":"sfw"})" << false;
    // With no marker at all the board id decides: "b" is rated NSFW, while "anim" in a later row
    // is not. An empty object also means that the marker loop in the test has nothing to compare.
    QTest::newRow("2chan no marker, NSFW id") << "2chan"
                                              << "b"
                                              << "{}" << true;
    QTest::newRow("2chan no marker") << "2chan"
                                     << "anim"
                                     << "{}" << false;
    QTest::newRow("2chan category nsfw") << "2chan"
                                         << "art"
                                         << R"({"category":"nsfw"})" << true;
    QTest::newRow("2chan category SFW") << "2chan"
                                        << "news"
                                        << R"({"category":"SFW"})" << false;
}

void TestSampleData::boardListsFollowTheNsfwMarkers() {
    QFETCH(QString, site);
    QFETCH(QString, board);
    QFETCH(QString, markers);
    QFETCH(bool, nsfw);
    SampleData data(testHosts());
    // Looks a board up by id in the list for the given mode and returns a copy, because the parsed
    // list is gone once the lambda returns. The result of boardsJson() is dereferenced unchecked,
    // so the site must be one that SampleData knows.
    const auto find = [&](const QString& mode) -> std::optional<boost::json::object> {
        for (const auto& entry : boardsOf(*data.boardsJson(site, mode)))
            if (text(entry.as_object(), "board") == board)
                return entry.as_object();
        return std::nullopt;
    };
    // The "minimal" list holds NSFW boards as well, so a board must be found here whatever its
    // rating.
    const auto listed = find(QStringLiteral("minimal"));
    QVERIFY(listed);
    const auto expected = parsed(markers.toUtf8());
    // The parsed markers are kept in a named variable because the loop refers into them; a
    // temporary would be destroyed before the first pass.
    for (const auto& [key, value] : expected.as_object())
        QCOMPARE(listed->at(key), value);
    QVERIFY(!listed->at("title").as_string().empty());
    // The "appstore" list leaves out NSFW boards, so a board's presence there shows how its
    // markers were understood.
    QCOMPARE(find(QStringLiteral("appstore")).has_value(), !nsfw);
}

// The first list must appear in both modes, the second in "minimal" but not in "appstore". Both
// are checked in one direction: each named board must be there, and extra boards do not fail the
// test.
void TestSampleData::fourchanListsEveryCategoryBoard() {
    const QStringList categoryBoards =
        QStringLiteral("a c w m cgl jp f n vt v vg vm vmg vp vr vrpg vst g sci co tv sp xs pw fit k o an tg "
                       "out toy his int lit "
                       "i po ic 3 gd diy wg p mu wsg qst ck fa adv lgbt mlp wsr vip biz trv x news")
            .split(QLatin1Char(' '));
    const QStringList nsfwBoards =
        QStringLiteral("b r9k pol bant soc s4s s hc hm h e u d y t hr gif aco r cm").split(QLatin1Char(' '));
    // Board lists need no media hosts, so an empty host table is enough.
    SampleData data({});
    const auto ids = [&](const QString& mode) {
        QStringList list;
        for (const auto& entry : boardsOf(*data.boardsJson(QStringLiteral("4chan"), mode)))
            list.append(text(entry.as_object(), "board"));
        return list;
    };
    const QStringList shown = ids(QStringLiteral("minimal"));
    const QStringList safe = ids(QStringLiteral("appstore"));
    // The bench board belongs to no category list but must be offered in both modes like the
    // others.
    for (const QString& board : categoryBoards + QStringList{QStringLiteral("bench")}) {
        QVERIFY2(shown.contains(board), qPrintable(board));
        QVERIFY2(safe.contains(board), qPrintable(board));
    }
    for (const QString& board : nsfwBoards) {
        QVERIFY2(shown.contains(board), qPrintable(board));
        QVERIFY2(!safe.contains(board), qPrintable(board));
    }
    // An unknown site gives no document at all, rather than an empty board list.
    QVERIFY(!data.boardsJson(QStringLiteral("nosuchsite"), QStringLiteral("minimal")));
}

// Builds one row per site, using that site's first board, so a newly added site is covered without
// a change here. Such a site also needs hosts in testHosts() if its posts carry archive URLs.
void TestSampleData::archiveUrlsUseTheGivenHosts_data() {
    QTest::addColumn<QString>("site");
    QTest::addColumn<QString>("board");
    for (const QString& site : SampleData::siteIds()) {
        const QString board = SampleBoards::boardsOf(site).first().id;
        QTest::newRow(qPrintable(site)) << site << board;
    }
}

void TestSampleData::archiveUrlsUseTheGivenHosts() {
    QFETCH(QString, site);
    QFETCH(QString, board);
    SampleData data(testHosts());
    const QStringList hosts = testHosts().hostsOf(site);
    // The media thread has the same number on each site, so one constant serves all the rows.
    const auto thread = data.threadJson(site, board, SampleThreadPlanner::mediaThread);
    QVERIFY(thread);
    QSet<QString> usedHosts;
    bool schemeRelative = false;
    for (const auto& value : postsOf(*thread)) {
        const auto& post = value.as_object();
        if (!post.contains("tim"))
            continue;
        const QString thumb = text(post, "archive_thumb_url");
        const QString file = text(post, "archive_file_url");
        // 4chan posts must not carry archive URLs; text() returns an empty string for a missing
        // key, which is what this checks.
        if (site == u"4chan") {
            QVERIFY(thumb.isEmpty() && file.isEmpty());
            continue;
        }
        for (const QString& url : {thumb, file}) {
            const QUrl parsedUrl = archiveUrl(url);
            // The host is compared after parsing, because the URL may begin with "//" and
            // archiveUrl() has to add the scheme first.
            QVERIFY2(hosts.contains(parsedUrl.host()), qPrintable(url));
            usedHosts.insert(parsedUrl.host());
            schemeRelative = schemeRelative || url.startsWith(u"//");
            // Leads the URL back to a media file, so a link in a thread is known to resolve to
            // something that can be served.
            const auto media = SampleData::mediaForPath(parsedUrl.path());
            QVERIFY2(media, qPrintable(url));
            // The loop runs over the thumbnail and then the file, so this expects true on the
            // first pass and false on the second. It also requires the two URLs to differ.
            QCOMPARE(media->thumbnail, url == thumb);
            // The post's "ext" must match the file's kind even when the URL is the thumbnail's,
            // whose own extension can be another one, such as .jpg for a video.
            QCOMPARE(QString::fromLatin1(SampleMedia::spec(media->kind).ext), text(post, "ext"));
        }
    }
    if (site != u"4chan") {
        // At least one URL in the thread must leave out its scheme, so that readers of the sample
        // data meet that form too.
        QVERIFY(schemeRelative);
        // Each configured host must have been used at least once. For 2chan that means three
        // different hosts within this one thread; as sets are compared, a host used twice counts
        // once.
        QCOMPARE(usedHosts.size(), QSet<QString>(hosts.begin(), hosts.end()).size());
    }
}

// The digits at the end of the number select the kind of file, and an "s" before the extension
// asks for its thumbnail. In rows where nothing is found, the kind and thumbnail columns are not
// read.
void TestSampleData::mediaPathsMapOntoFiles_data() {
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("found");
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("thumbnail");
    QTest::newRow("picture") << "1717156800000.jpg" << true << int(SampleMediaKind::PhotoLandscape) << false;
    QTest::newRow("thumbnail") << "1717156800000s.jpg" << true << int(SampleMediaKind::PhotoLandscape)
                               << true;
    // The directory and the "t_" prefix are ignored. The number ends in 006, which stands for the
    // MP4 clip, so .jpg is accepted here because of the "s" that marks a thumbnail.
    QTest::newRow("video thumbnail with prefix")
        << "/.media/t_1717156800006s.jpg" << true << int(SampleMediaKind::Mp4Clip) << true;
    QTest::newRow("nested path") << "b/src/1717156800005.webm" << true << int(SampleMediaKind::WebmClip)
                                 << false;
    QTest::newRow("pdf") << "1717156800017.pdf" << true << int(SampleMediaKind::Document) << false;
    // The number ending in 006 belongs to the MP4 clip, as the video thumbnail row shows, so
    // asking for it as .webm must find nothing.
    QTest::newRow("extension of another kind") << "1717156800006.webm" << false << 0 << false;
    QTest::newRow("unused kind digit") << "1717156800009.jpg" << false << 0 << false;
    QTest::newRow("no digits") << "photo.jpg" << false << 0 << false;
    // The lookup works from the shape of the file name, and "passwd" has neither number nor
    // extension, so the path leads to no file.
    QTest::newRow("traversal") << "../../etc/passwd" << false << 0 << false;
    // The name has to end with the extension; a match on its first part alone would wrongly return
    // the picture.
    QTest::newRow("trailing junk") << "1717156800000.jpg.exe" << false << 0 << false;
}

void TestSampleData::mediaPathsMapOntoFiles() {
    QFETCH(QString, path);
    QFETCH(bool, found);
    QFETCH(int, kind);
    QFETCH(bool, thumbnail);
    const auto media = SampleData::mediaForPath(path);
    QCOMPARE(media.has_value(), found);
    // The media value is read only when one is expected; dereferencing an empty result would be
    // undefined.
    if (found)
        QCOMPARE(*media, (SampleMediaRef{SampleMediaKind(kind), thumbnail}));
}

// Each row names a thread and a piece of text that must occur in it. A row fails if the sample
// thread loses that form, so whoever edits the sample posts can see which one is gone.
void TestSampleData::featuredThreadsCarryTheirForms_data() {
    QTest::addColumn<qint64>("thread");
    QTest::addColumn<QString>("needle");
    const qint64 markup = SampleThreadPlanner::markupThread;
    // The markup needles are written as they stand in the comment after JSON decoding, with
    // entities such as &gt; still in place.
    QTest::newRow("quote link") << markup << R"(<a href="#p100" class="quotelink">&gt;&gt;100</a>)";
    QTest::newRow("dead link") << markup << R"(<span class="deadlink">&gt;&gt;789</span>)";
    QTest::newRow("cross-thread link")
        << markup << R"(<a href="/g/thread/200#p203" class="quotelink">&gt;&gt;203</a>)";
    QTest::newRow("cross-board link") << markup << R"(<a href="/v/" class="quotelink">&gt;&gt;&gt;/v/</a>)";
    QTest::newRow("greentext with a link")
        << markup << R"(<span class="quote">&gt;implying <a href="#p101" class="quotelink">&gt;&gt;101</a>)";
    QTest::newRow("spoiler") << markup << "<s>the lantern was empty all along</s>";
    QTest::newRow("code") << markup << R"(<pre class="prettyprint">int main() {<br>)";
    QTest::newRow("sjis") << markup << R"(<span class="sjis">)";
    QTest::newRow("bold and italic") << markup << "<b>Bold words</b>, <i>italic words</i>";
    QTest::newRow("youtube watch") << markup << R"(<a href="https://www.youtube.com/watch?v=)";
    QTest::newRow("youtube short link") << markup << R"(<a href="https://youtu.be/)";
    QTest::newRow("youtube shorts") << markup << R"(<a href="https://www.youtube.com/shorts/)";
    QTest::newRow("youtube live") << markup << R"(<a href="https://www.youtube.com/live/)";
    QTest::newRow("twitter status") << markup << R"(<a href="https://twitter.com/sample_account/status/)";
    QTest::newRow("service link") << markup << R"(<a href="https://github.com/)";
    QTest::newRow("other link") << markup << R"(<a href="https://example.org/notes?page=2&amp;sort=new")";
    QTest::newRow("entities") << markup << "fish &amp; chips, &quot;quoted&quot;, it&#039;s, 3 &lt; 4";
    QTest::newRow("word break") << markup << "Supercalifragi<wbr>listicexpiali";
    QTest::newRow("raw line breaks") << markup << "First raw line\nSecond raw line\r\n";
    const qint64 media = SampleThreadPlanner::mediaThread;
    // These needles are matched against the raw JSON, so they depend on the document being written
    // without spaces around the colon.
    for (const char* ext : {".jpg", ".png", ".gif", ".webm", ".mp4", ".pdf"})
        QTest::newRow(ext) << media << QStringLiteral(R"("ext":"%1")").arg(QLatin1String(ext));
    QTest::newRow("spoiler file") << media << R"("spoiler":1)";
    QTest::newRow("deleted file") << media << R"("filedeleted":1)";
    const qint64 headers = SampleThreadPlanner::headersThread;
    // The needle stops at the colon: the field has to be present somewhere in the thread, whatever
    // its value.
    for (const char* field : {"trip", "id", "capcode", "country", "country_name", "board_flag", "flag_name"})
        QTest::newRow(field) << headers << QStringLiteral(R"("%1":)").arg(QLatin1String(field));
    QTest::newRow("custom name") << headers << R"("name":"Marigold")";
    QTest::newRow("sticky") << markup << R"("sticky":1)";
    QTest::newRow("closed") << SampleThreadPlanner::archivedThread << R"("closed":1)";
    QTest::newRow("archived") << SampleThreadPlanner::archivedThread << R"("archived":1)";
}

void TestSampleData::featuredThreadsCarryTheirForms() {
    QFETCH(qint64, thread);
    QFETCH(QString, needle);
    // The 4chan posts used here carry no archive URLs, so no hosts are needed.
    SampleData data({});
    const auto document = data.threadJson(QStringLiteral("4chan"), QStringLiteral("g"), thread);
    QVERIFY(document);
    // Compare against the decoded comment text as well, where JSON escaping would hide the needle.
    QString decoded;
    for (const auto& post : postsOf(*document))
        decoded += text(post.as_object(), "com") + QLatin1Char('\n');
    // Field needles such as "ext":".jpg" are found in the raw document. Markup needles with quotes
    // are found in the decoded text, because the raw JSON writes each quote with a backslash
    // before it.
    QVERIFY2(QString::fromUtf8(*document).contains(needle) || decoded.contains(needle), qPrintable(needle));
}

QTEST_GUILESS_MAIN(TestSampleData)
#include "tst_sampledata.moc"
