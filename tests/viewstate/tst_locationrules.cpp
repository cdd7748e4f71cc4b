// Thread links and short forms pasted into the palette, and the refresh target of a route path.
#include "ui/viewstate/locationrules.h"

#include <QTest>

using locationrules::parseThreadReference;
using locationrules::refreshTargetForPath;

// Runs two tables against two free functions. Pasted text goes through parseThreadReference and is
// compared as the route path it yields, and a route path goes through refreshTargetForPath and is
// compared as a target name. QtTest pairs each _data slot with the slot of the same name and runs
// that slot once per row, so a new case normally needs just a new row.
class TestLocationRules : public QObject {
    Q_OBJECT

private slots:
    void threadReferences_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("route"); // empty: no thread

        // Takes the route as a plain C string so that accepted and refused inputs share one table
        // shape.
        const auto row = [](const char* name, const QString& text, const char* route) {
            QTest::newRow(name) << text << QString::fromUtf8(route);
        };
        row("https link", "https://boards.4chan.org/g/thread/123", "/board/g/thread/123");
        row("http link", "http://example.net/pol/thread/123456", "/board/pol/thread/123456");
        // Board and number come from the path; the host, the port 8443 and the query x=1 leave no
        // trace in the route.
        row("any host, port and query", "https://mirror.example:8443/g/thread/77?x=1", "/board/g/thread/77");
        row("title slug after the number", "https://boards.4chan.org/g/thread/123/some-title",
            "/board/g/thread/123");
        row("trailing slash", "https://boards.4chan.org/g/thread/123/", "/board/g/thread/123");
        // The anchor #p125 points at a post and survives into the route, while #top in the next
        // row is cut off.
        row("post anchor kept", "https://boards.4chan.org/g/thread/123#p125", "/board/g/thread/123#p125");
        row("other anchors dropped", "https://boards.4chan.org/g/thread/123#top", "/board/g/thread/123");
        row("blanks around", "  https://boards.4chan.org/g/thread/123 \n", "/board/g/thread/123");
        row("scheme in capitals", "HTTPS://boards.4chan.org/g/thread/9", "/board/g/thread/9");
        row("page extension", "https://archive.example/g/thread/123.html", "/board/g/thread/123");
        row("route path", "/g/thread/123", "/board/g/thread/123");
        row("route path, trailing slash", "/g/thread/123/", "/board/g/thread/123");
        row("without the first slash", "g/thread/123", "/board/g/thread/123");
        row("board slash number", "g/123", "/board/g/thread/123");
        row("board space number", "g 123", "/board/g/thread/123");
        row("several separators", "g / 123 /", "/board/g/thread/123");
        row("capitals kept", "G 123", "/board/G/thread/123");
        // Digits are valid as a board name, so position decides: 3 is the board and 44 the thread.
        // A lone number, as in "123" below, is refused because no board precedes it.
        row("board of digits", "3 44", "/board/3/thread/44");
        row("largest number", "g 9007199254740991", "/board/g/thread/9007199254740991");

        row("empty", "", "");
        row("blanks", "   ", "");
        row("zero", "g 0", "");
        row("zero in a link", "https://boards.4chan.org/g/thread/0", "");
        // 2^53 is 9007199254740992. The largest accepted number above is one less, and this one is
        // one more, which a double cannot represent exactly and would round to a different thread
        // number.
        row("number past 2^53", "g 9007199254740993", "");
        row("number past 64 bits", "g 99999999999999999999999", "");
        row("negative", "g -5", "");
        row("board alone", "g", "");
        row("number alone", "123", "");
        row("catalog link", "https://boards.4chan.org/g/catalog", "");
        row("link of another kind", "https://example.net/g/res/123", "");
        row("link to a post of no thread", "https://boards.4chan.org/g/thread/abc", "");
        // The path alone would match, so the refusal has to come from the empty host.
        row("link without a host", "https:///g/thread/123", "");
        row("board with punctuation", "g-x 123", "");
        row("board outside ASCII", "ж 123", "");
        row("markup as a board", "<b> 123", "");
        row("words after", "g 123 please", "");
        // The parser's own output form is refused as input, so a result must not be fed through it
        // a second time.
        row("route path of another kind", "/board/g/thread/123", "");
    }
    void threadReferences() {
        QFETCH(QString, text);
        QFETCH(QString, route);
        const std::optional<ThreadReference> found = parseThreadReference(text);
        // A refused text becomes a null QString, which compares equal to the empty route in the
        // table.
        QCOMPARE(found ? found->routePath() : QString(), route);
    }

    void refreshTargets_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("target");
        // Thread paths also begin like a board path, so the thread part must win over the board
        // match.
        QTest::newRow("thread") << "/board/g/thread/1"
                                << "thread";
        QTest::newRow("board") << "/board/g"
                               << "catalog";
        QTest::newRow("board, trailing slash") << "/board/g/"
                                               << "catalog";
        QTest::newRow("settings") << "/settings"
                                  << "global";
        QTest::newRow("home") << "/"
                              << "global";
        QTest::newRow("history") << "/history"
                                 << "global";
        QTest::newRow("for you") << "/foryou"
                                 << "global";
        QTest::newRow("empty") << ""
                               << "global";
    }
    void refreshTargets() {
        QFETCH(QString, path);
        QFETCH(QString, target);
        QCOMPARE(refreshTargetForPath(path), target);
    }
};

QTEST_GUILESS_MAIN(TestLocationRules)
#include "tst_locationrules.moc"
