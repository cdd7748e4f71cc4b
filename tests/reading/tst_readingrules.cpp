// The display rules of post cards: GET classes, names, poster-ID chips, reason chips, the file
// line; the reply tree's levels and the replies each shows; the thumbnail's fall-back, retry and concealment.
#include "sites/records.h"
#include "ui/reading/post/postdisplay.h"
#include "ui/reading/post/postview.h"
#include "ui/reading/post/replytreerules.h"
#include "ui/reading/post/thumbnailstate.h"

#include <QSignalSpy>
#include <QTest>
#include <boost/json/parse.hpp>

#include <functional>
#include <map>
#include <memory>

namespace {

// Builds a record from literal JSON, with just the fields a test cares about. The text must hold
// an object at its top level: malformed JSON, or another kind of value, throws.
Post postOf(const char* json) {
    return Post(boost::json::parse(json).as_object());
}

// A reply map written "1:2,3;2:4".
QHash<qint64, QList<qint64>> replyMapOf(const QString& text) {
    // Reads the example above as 1 with replies 2 and 3, and 2 with reply 4, in the order written.
    // Order matters because the expected trees list replies in it.
    QHash<qint64, QList<qint64>> map;
    for (const QString& entry : text.split(u';', Qt::SkipEmptyParts)) {
        // An entry needs its colon, as the second part is read without a check. Numbers that
        // nobody replies to are simply left out of the text.
        const QStringList parts = entry.split(u':');
        for (const QString& reply : parts.at(1).split(u','))
            map[parts.at(0).toLongLong()].append(reply.toLongLong());
    }
    return map;
}

} // namespace

// Covers the rules behind a post card without drawing one. Most are functions from a record or
// number to a text or colour, checked against tables. ThumbnailState is the exception: it
// remembers failures, hovering and presses, so its tests are sequences in which a step depends on
// the ones before it.
class TstReadingRules : public QObject {
    Q_OBJECT

private slots:
    void getClasses_data();
    void getClasses();
    void nameColours_data();
    void nameColours();
    void posterIdChips();
    void reasonChips();
    void fileLines_data();
    void fileLines();
    void replyTreeLevels();
    void replyTreeLeavesOutItsPath_data();
    void replyTreeLeavesOutItsPath();
    void thumbnailFallsBackToTheFullFileThenNoImage();
    void refusedAddressesSkipToWhatIsLeft();
    void retryResetsTheChainWithTheNextCounter();
    void concealedThumbnailNeedsTwoPresses();
    void fullFileOnlyWhileNeeded();
    void scrubPosition_data();
    void scrubPosition();
};

// The class comes from how many equal digits end the number, wherever the run begins: 12344 ends
// in two 4s and is dubs, 12333 ends in three 3s and is trips. The style follows the class: dubs
// take the accent colour in normal weight, and from trips upwards the number is bold.
void TstReadingRules::getClasses_data() {
    QTest::addColumn<qint64>("number");
    QTest::addColumn<QString>("getClass");
    QTest::addColumn<QString>("color");
    QTest::addColumn<bool>("bold");
    QTest::newRow("10") << qint64(10) << "none"
                        << "" << false;
    QTest::newRow("11") << qint64(11) << "dubs"
                        << "accent" << false;
    QTest::newRow("12") << qint64(12) << "none"
                        << "" << false;
    QTest::newRow("12344") << qint64(12344) << "dubs"
                           << "accent" << false;
    QTest::newRow("12333") << qint64(12333) << "trips"
                           << "accent" << true;
    QTest::newRow("15555") << qint64(15555) << "quads"
                           << "#ff9f0a" << true;
    QTest::newRow("11111") << qint64(11111) << "quints"
                           << "#ff453a" << true;
    // The run may consist of zeros: 1000000 ends in six of them.
    QTest::newRow("1000000") << qint64(1000000) << "sexts"
                             << "#ff453a" << true;
    QTest::newRow("zero") << qint64(0) << "none"
                          << "" << false;
    // Negative numbers have no class, although -111 does end in three equal digits.
    QTest::newRow("negative") << qint64(-111) << "none"
                              << "" << false;
}

void TstReadingRules::getClasses() {
    QFETCH(qint64, number);
    QFETCH(QString, getClass);
    // Two steps, as the card does not derive the style from the number itself: the number gives a
    // class name, and that name gives colour and weight. An empty colour means that the class has
    // none of its own.
    QCOMPARE(postdisplay::detectGet(number), getClass);
    const auto style = postdisplay::numberStyleOf(getClass);
    QTEST(style.color, "color");
    QTEST(style.bold, "bold");
}

// A capcode decides the colour before the name is looked at, so even "Anonymous" is coloured when
// a mod posts. Without one, a chosen name is green, while the default name, given or missing, has
// no colour.
void TstReadingRules::nameColours_data() {
    QTest::addColumn<QString>("post");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("color");
    QTest::newRow("no name") << R"({"no":1})"
                             << "Anonymous"
                             << "";
    QTest::newRow("Anonymous") << R"({"no":1,"name":"Anonymous"})"
                               << "Anonymous"
                               << "";
    QTest::newRow("Anonymous mod") << R"({"no":1,"name":"Anonymous","capcode":"mod"})"
                                   << "Anonymous"
                                   << "#af52de";
    QTest::newRow("admin") << R"({"no":1,"name":"Boss","capcode":"admin"})"
                           << "Boss"
                           << "#ff3b30";
    QTest::newRow("named") << R"({"no":1,"name":"moot"})"
                           << "moot"
                           << "#34c759";
    // The developer's green equals that of an ordinary name, so this row could not tell the two
    // apart by colour.
    QTest::newRow("developer") << R"({"no":1,"name":"dev","capcode":"developer"})"
                               << "dev"
                               << "#34c759";
}

void TstReadingRules::nameColours() {
    QFETCH(QString, post);
    // The temporary UTF-8 bytes live until the end of the statement, which is long enough because
    // postOf() parses them within it.
    const Post record = postOf(post.toUtf8().constData());
    QTEST(postdisplay::displayName(record), "name");
    QTEST(postdisplay::nameColorOf(record), "color");
}

void TstReadingRules::posterIdChips() {
    // The first six characters are read as a hex colour and the rest is ignored, so "a1B2c3Zz"
    // gives #a1b2c3. Upper and lower case count the same.
    const auto hex = postdisplay::idChipColorsOf(QStringLiteral("a1B2c3Zz"));
    QCOMPARE(hex.text, QColor("#a1b2c3"));
    // rgb() reports full opacity whatever the colour's alpha is, so this compares the hue alone.
    // The background's transparency, 0x22 or 34 of 255, is checked on the next line.
    QCOMPARE(hex.background.rgb(), QColor("#a1b2c3").rgb());
    QCOMPARE(hex.background.alpha(), 0x22);
    // IDs that give no colour: one with characters that are not hex digits, one shorter than six,
    // an empty one, and six full-width letters that look like A to F but are other characters.
    // Both colours are then invalid.
    for (const char* id : {"Zx9+/q", "abc", "", "ＡＢＣＤＥＦ"}) {
        const auto plain = postdisplay::idChipColorsOf(QString::fromUtf8(id));
        QVERIFY2(!plain.text.isValid() && !plain.background.isValid(), id);
    }
}

void TstReadingRules::reasonChips() {
    using postdisplay::FilterReason;
    // Five reasons, two more than the three that get a chip of their own. The third text is 18
    // characters long, exactly the limit, to show that it is not shortened.
    const QList<FilterReason> reasons{{"keyword", "  short  "},
                                      {"regex", "a pattern longer than eighteen"},
                                      {"userId", "exactly18character"},
                                      {"imageHash", "hash"},
                                      {"unknown", "x"}};
    const auto chips = postdisplay::reasonChipsOf(reasons);
    QCOMPARE(chips.size(), 4);
    QCOMPARE(chips.at(0).text, QStringLiteral("Keyword: short"));
    // The title keeps the pattern as it was entered, spaces included, whereas the chip's text is
    // trimmed.
    QCOMPARE(chips.at(0).title, QStringLiteral("Highlight match:   short  "));
    // A longer text is cut so that the dots fit within the limit as well: 15 characters and "..."
    // make 18.
    QCOMPARE(chips.at(1).text, QStringLiteral("Regex: a pattern longe..."));
    QCOMPARE(chips.at(2).text, QStringLiteral("ID: exactly18character"));
    // The last chip counts what is not shown, 5 - 3 = 2, and has no title.
    QCOMPARE(chips.at(3).text, QStringLiteral("+2"));
    QVERIFY(chips.at(3).title.isEmpty());
    // With exactly three reasons nothing is left over, so there is no counting chip.
    QCOMPARE(postdisplay::reasonChipsOf({{"country", "US"}, {"tripcode", "!x"}, {"other", "y"}}).size(), 3);
    QCOMPARE(postdisplay::filterTypeLabel("imageHash"), QStringLiteral("MD5"));
    QCOMPARE(postdisplay::filterTypeLabel("other"), QStringLiteral("Filter"));
}

// The brackets hold whatever is known, the size first and then the dimensions, and disappear when
// neither is there. Sizes count in units of 1024, so 2048 bytes are written as 2.0 KB, while 100
// stays in whole bytes.
void TstReadingRules::fileLines_data() {
    QTest::addColumn<QString>("post");
    QTest::addColumn<QString>("line");
    QTest::newRow("size and dimensions")
        << R"({"no":1,"tim":5,"filename":"cat","ext":".jpg","fsize":2048,"w":800,"h":600})"
        << "cat.jpg (2.0 KB, 800x600)";
    QTest::newRow("size only") << R"({"no":1,"tim":5,"filename":"a","ext":".pdf","fsize":100})"
                               << "a.pdf (100 B)";
    QTest::newRow("dimensions only") << R"({"no":1,"tim":5,"filename":"b","ext":".png","w":3,"h":4})"
                                     << "b.png (3x4)";
    QTest::newRow("neither") << R"({"no":1,"tim":5,"filename":"c","ext":".gif"})"
                             << "c.gif";
}

void TstReadingRules::fileLines() {
    QFETCH(QString, post);
    QTEST(postdisplay::fileLineOf(postOf(post.toUtf8().constData())), "line");
}

void TstReadingRules::replyTreeLevels() {
    const QColor accent("#0a84ff");
    // The colours repeat every six levels, beginning with the accent: level 6 is the accent again,
    // and level 8 has the colour of level 2. The accent is passed in because it is not one of the
    // fixed colours.
    QCOMPARE(ReplyTreeRules::depthColor(0, accent), accent);
    QCOMPARE(ReplyTreeRules::depthColor(1, accent), QColor("#34C759"));
    QCOMPARE(ReplyTreeRules::depthColor(5, accent), QColor("#5AC8FA"));
    QCOMPARE(ReplyTreeRules::depthColor(6, accent), accent);
    QCOMPARE(ReplyTreeRules::depthColor(8, accent), QColor("#FF9500"));
    // Rails and dots fade as the tree gets deeper, but stay faintly visible: a rail still has 0.2
    // at level 7.
    QCOMPARE(ReplyTreeRules::railOpacity(0), 1.0);
    QVERIFY(qFuzzyCompare(ReplyTreeRules::railOpacity(2), 0.7));
    QCOMPARE(ReplyTreeRules::railOpacity(7), 0.2);
    QCOMPARE(ReplyTreeRules::dotOpacity(5), 0.3);
    QVERIFY(qFuzzyCompare(ReplyTreeRules::dotOpacity(4), 0.4));
    // The button is there from level 3, one level before replies start out collapsed, so a
    // collapsed level has a button to open it.
    QVERIFY(!ReplyTreeRules::startsCollapsed(3));
    QVERIFY(ReplyTreeRules::startsCollapsed(4));
    QVERIFY(!ReplyTreeRules::hasCollapseButton(2));
    QVERIFY(ReplyTreeRules::hasCollapseButton(3));
    // The arguments are the number of replies, the level and the maximum. Levels count from 0, so
    // a maximum of 6 shows levels 0 to 5, and a level without replies is not shown at any depth.
    QVERIFY(ReplyTreeRules::isShown(1, 5, 6));
    QVERIFY(!ReplyTreeRules::isShown(1, 6, 6));
    QVERIFY(!ReplyTreeRules::isShown(0, 0, 6));
    QCOMPARE(ReplyTreeRules::hiddenLabel(1), QStringLiteral("[1 reply hidden]"));
    QCOMPARE(ReplyTreeRules::hiddenLabel(3), QStringLiteral("[3 replies hidden]"));
}

// Replies can refer to each other in circles, which would make the tree endless. A reply is
// therefore left out when its number is already on the path from the root down to it.
void TstReadingRules::replyTreeLeavesOutItsPath_data() {
    QTest::addColumn<QString>("replyMap");
    QTest::addColumn<qint64>("root");
    QTest::addColumn<int>("maxDepth");
    QTest::addColumn<QString>("tree"); // each reply with its own replies in brackets
    // The root 112 lists itself as a reply. It is on its own path and is dropped, while 113 stays
    // and brings 114 with it.
    QTest::newRow("self quote") << "112:112,113;113:114" << qint64(112) << 12 << "113[114]";
    QTest::newRow("self quote deeper down") << "1:2;2:2,3" << qint64(1) << 12 << "2[3]";
    QTest::newRow("two posts quoting each other") << "10:11;11:10" << qint64(10) << 12 << "11";
    // From 1 the tree goes to 3 and then to 2, whose reply is 1 again. That is on the path 1, 3,
    // 2, so the branch ends there.
    QTest::newRow("a loop of three") << "1:3;2:1;3:2" << qint64(1) << 12 << "3[2]";
    // Post 4 answers both 2 and 3 and appears under each. What counts is the path of one branch,
    // not a record of posts shown elsewhere in the tree.
    QTest::newRow("a post under two branches is no loop")
        << "1:2,3;2:4;3:4" << qint64(1) << 12 << "2[4],3[4]";
    // With a maximum of 2, level 0 shows 2 and level 1 shows 3. Post 4 would be at level 2 and is
    // left out.
    QTest::newRow("maximum depth") << "1:2;2:3;3:4" << qint64(1) << 2 << "2[3]";
}

void TstReadingRules::replyTreeLeavesOutItsPath() {
    QFETCH(QString, replyMap);
    QFETCH(qint64, root);
    QFETCH(int, maxDepth);
    const auto map = replyMapOf(replyMap);
    // Each number's view, as the tree's QML receives the replies of a post.
    std::map<qint64, std::unique_ptr<PostView>> views;
    // Stands in for the reply views of one post. A number missing from the map has no replies and
    // gives an empty list, which is how a branch ends.
    const auto viewsOf = [&](qint64 postNo) {
        QVariantList list;
        for (const qint64 reply : map.value(postNo)) {
            // One view per post number, made on first use and shared when the number turns up in
            // another branch. The map owns the views and the lists hold plain pointers, so the map
            // has to outlive the whole walk.
            auto& view = views[reply];
            if (!view)
                view =
                    std::make_unique<PostView>(postOf(qPrintable(QStringLiteral(R"({"no":%1})").arg(reply))),
                                               QStringLiteral("g"), PostView::Context());
            list.append(QVariant::fromValue<QObject*>(view.get()));
        }
        return list;
    };
    // A std::function because the lambda calls itself for the level below, which needs a name with
    // a declared type.
    std::function<QString(qint64, const QVariantList&, int)> level =
        [&](qint64 postNo, const QVariantList& parentPath, int depth) {
            // Adds this post to its parent's path before the replies are filtered, so a reply to
            // itself is caught too. The path is a new value for each call, which keeps
            // neighbouring branches apart.
            const QVariantList path = ReplyTreeRules::pathOf(parentPath, postNo);
            const QVariantList replies = ReplyTreeRules::shownReplyViews(viewsOf(postNo), path);
            // An empty text means nothing to draw: no replies are left after filtering, or the
            // maximum depth is reached. The caller then writes the number without brackets.
            if (!ReplyTreeRules::isShown(int(replies.size()), depth, maxDepth))
                return QString();
            QStringList entries;
            for (const QVariant& reply : replies) {
                const qint64 no = reply.value<QObject*>()->property("no").toLongLong();
                const QString below = level(no, path, depth + 1);
                entries << QString::number(no) + (below.isEmpty() ? QString() : "[" + below + "]");
            }
            return entries.join(u',');
        };
    // The root itself is not written: the expected text begins with its replies, which are level
    // 0.
    QTEST(level(root, {}, 0), "tree");
}

void TstReadingRules::thumbnailFallsBackToTheFullFileThenNoImage() {
    ThumbnailState state;
    state.setThumbnailUrl("http://127.0.0.1/g/1s.jpg");
    state.setMediaUrl("http://127.0.0.1/g/1.jpg");
    state.setKind("image");
    // At first just the small picture is asked for. The full file has an address too, but for an
    // image it is not requested while the thumbnail is still good.
    QCOMPARE(state.thumbnailRequestUrl(), QStringLiteral("http://127.0.0.1/g/1s.jpg"));
    QVERIFY(state.mediaRequestUrl().isEmpty());
    // The resolved sources the view feeds back leave the request URLs, and their bindings, alone.
    QSignalSpy requests(&state, &ThumbnailState::requestUrlsChanged);
    state.setThumbnailSource("thumb");
    state.setMediaSource("full");
    QCOMPARE(requests.count(), 0);
    QCOMPARE(state.pictureSource(), QStringLiteral("thumb"));
    state.pictureFailed();
    // One failure moves one step along the chain and announces the new request once.
    QCOMPARE(requests.count(), 1);
    QVERIFY(state.useFullSize());
    QVERIFY(!state.failed());
    QCOMPARE(state.mediaRequestUrl(), QStringLiteral("http://127.0.0.1/g/1.jpg"));
    // The full file's resolved source was already fed in above, so the picture changes over
    // straight away.
    QCOMPARE(state.pictureSource(), QStringLiteral("full"));
    // The full file was the last resort, so this second failure is final.
    state.pictureFailed();
    QVERIFY(state.failed());
}

void TstReadingRules::refusedAddressesSkipToWhatIsLeft() {
    // A refused address is empty; an empty picture source never fails by itself.
    ThumbnailState noThumbnail;
    // The full address is set before the empty thumbnail, so the state has something to fall back
    // to when the thumbnail drops out.
    noThumbnail.setMediaUrl("http://127.0.0.1/g/1.jpg");
    noThumbnail.setThumbnailUrl("");
    QVERIFY(noThumbnail.useFullSize());
    QVERIFY(!noThumbnail.failed());
    QCOMPARE(noThumbnail.mediaRequestUrl(), QStringLiteral("http://127.0.0.1/g/1.jpg"));
    ThumbnailState nothing;
    nothing.setThumbnailUrl("http://127.0.0.1/g/1s.jpg");
    // The thumbnail's address becomes empty and there is no full file either, so the state fails
    // without waiting for a picture error.
    nothing.setThumbnailUrl("");
    QVERIFY(nothing.failed());
    // Trying again cannot help without an address, so the state remains failed and does not show
    // an empty picture as if it were loading.
    nothing.retry();
    QVERIFY(nothing.failed());
}

void TstReadingRules::retryResetsTheChainWithTheNextCounter() {
    ThumbnailState state;
    state.setThumbnailUrl("http://h/1s.jpg");
    state.setMediaUrl("http://h/1.jpg?x=1");
    // Two failures use up the chain: thumbnail first, then the full file.
    state.pictureFailed();
    state.pictureFailed();
    state.retry();
    QVERIFY(!state.failed());
    QVERIFY(!state.useFullSize());
    // A retry goes back to the thumbnail and adds a counter, so the address differs from the one
    // that failed.
    QCOMPARE(state.thumbnailRequestUrl(), QStringLiteral("http://h/1s.jpg?os_retry=1"));
    state.pictureFailed();
    // This address already has a query, so the counter is joined with "&" and the existing part is
    // kept. The fall-back uses the same count as the thumbnail did.
    QCOMPARE(state.mediaRequestUrl(), QStringLiteral("http://h/1.jpg?x=1&os_retry=1"));
    state.retry();
    QCOMPARE(state.thumbnailRequestUrl(), QStringLiteral("http://h/1s.jpg?os_retry=2"));
    // Another post's file starts over.
    state.setThumbnailUrl("http://h/2s.jpg");
    QCOMPARE(state.retryCount(), 0);
    QCOMPARE(state.thumbnailRequestUrl(), QStringLiteral("http://h/2s.jpg"));
}

void TstReadingRules::concealedThumbnailNeedsTwoPresses() {
    ThumbnailState spoiler;
    spoiler.setSpoiler(true);
    QVERIFY(spoiler.concealed());
    QCOMPARE(spoiler.concealLabel(), QStringLiteral("SPOILER"));
    // press() tells the view whether to act on the click. False means that the press was used up
    // by uncovering the picture, and true that it may go through.
    QVERIFY(!spoiler.press());
    QVERIFY(!spoiler.concealed());
    QVERIFY(spoiler.press());

    ThumbnailState nsfw;
    nsfw.setBlur(true);
    QCOMPARE(nsfw.concealLabel(), QStringLiteral("NSFW"));
    QVERIFY(!nsfw.press());

    ThumbnailState plain;
    // Nothing covers this one, so the first press already goes through.
    QVERIFY(plain.press());
}

void TstReadingRules::fullFileOnlyWhileNeeded() {
    ThumbnailState video;
    video.setThumbnailUrl("http://h/1s.jpg");
    video.setMediaUrl("http://h/1.webm");
    video.setKind("video");
    // Unlike the picture fall-back, a video's full file depends on the pointer: it is requested
    // while hovered and dropped again afterwards, so a page of videos does not load them all.
    QVERIFY(video.mediaRequestUrl().isEmpty());
    video.setHovering(true);
    QCOMPARE(video.mediaRequestUrl(), QStringLiteral("http://h/1.webm"));
    QVERIFY(video.scrubbing());
    video.setHovering(false);
    QVERIFY(video.mediaRequestUrl().isEmpty());
    // A concealed video is not scrubbed, nor is a failed one.
    video.setSpoiler(true);
    video.setHovering(true);
    QVERIFY(!video.scrubbing());
    QVERIFY(video.mediaRequestUrl().isEmpty());
    // The pointer has not left, so uncovering the video starts the scrubbing at once, without a
    // new hover.
    QVERIFY(!video.press());
    QVERIFY(video.scrubbing());
    // Scrubbing stops although the video is still hovered and uncovered, as a failed file has
    // nothing to play.
    video.videoFailed();
    QVERIFY(video.failed());
    QVERIFY(!video.scrubbing());
}

void TstReadingRules::scrubPosition_data() {
    QTest::addColumn<qreal>("x");
    QTest::addColumn<qreal>("width");
    QTest::addColumn<qint64>("duration");
    QTest::addColumn<qint64>("position");
    // The pointer's share of the width is applied to the duration: 64 of 128 is one half, and half
    // of 2000 is 1000.
    QTest::newRow("middle") << 64.0 << 128.0 << qint64(2000) << qint64(1000);
    // Positions outside the thumbnail are held at its ends: -10 gives the start, and 500 on a
    // width of 128 gives the full 2000.
    QTest::newRow("left of the edge") << -10.0 << 128.0 << qint64(2000) << qint64(0);
    QTest::newRow("right of the edge") << 500.0 << 128.0 << qint64(2000) << qint64(2000);
    // With no duration there is no position to work out, and -1 says so. Zero would be a valid
    // position, the start.
    QTest::newRow("unknown duration") << 64.0 << 128.0 << qint64(0) << qint64(-1);
}

void TstReadingRules::scrubPosition() {
    QFETCH(qreal, x);
    QFETCH(qreal, width);
    QFETCH(qint64, duration);
    QTEST(ThumbnailState::scrubPosition(x, width, duration), "position");
}

// No window is opened here, and QColor works without a GUI application, so the core application is
// enough.
QTEST_GUILESS_MAIN(TstReadingRules)
#include "tst_readingrules.moc"
