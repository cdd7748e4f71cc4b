/*
 * Checks postSnippet, which turns a post's text into one short line, against a table of texts,
 * length limits and expected results. Quote links at the start are dropped unless nothing else
 * would remain, white space shrinks to single spaces, and the cut to the length applies to what is
 * left.
 */
#include "ui/library/records/postsnippet.h"

#include <QTest>

// The line a bookmark or hidden-post row shows of a post's text.
class TstPostSnippet : public QObject {
    Q_OBJECT

private slots:
    void snippets_data();
    void snippets();
};

void TstPostSnippet::snippets_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("length");
    QTest::addColumn<QString>("snippet");
    QTest::newRow("reply to one post") << ">>100\nThat is right" << 100 << "That is right";
    QTest::newRow("reply to several") << ">>100\n>>101 >>102\nBoth wrong" << 100 << "Both wrong";
    QTest::newRow("quote links run together") << ">>100>>101\nok" << 100 << "ok";
    QTest::newRow("post of another board") << ">>>/g/123\nlook" << 100 << "look";
    QTest::newRow("a whole board") << ">>>/g/ is better" << 100 << "is better";
    QTest::newRow("greentext stays") << ">implying\nsure" << 100 << ">implying sure";
    QTest::newRow("quote link later stays") << "see >>100 above" << 100 << "see >>100 above";
    QTest::newRow("quote links alone stay") << ">>100\n>>101" << 100 << ">>100 >>101";
    // Letters directly after the digits mean that this is no link, so it stays.
    QTest::newRow("not a quote link") << ">>100abc" << 100 << ">>100abc";
    // The link and its line break go first; then 100 of the 200 letters remain, so dropped links
    // use up none of the length.
    QTest::newRow("cut after the quote links") << ">>100\n" + QString(200, u'a') << 100 << QString(100, u'a');
    QTest::newRow("white space runs") << "  one\n\n two  " << 100 << "one two";
    QTest::newRow("empty") << "" << 100 << "";
}

void TstPostSnippet::snippets() {
    QFETCH(QString, text);
    QFETCH(int, length);
    QFETCH(QString, snippet);
    QCOMPARE(postSnippet(text, length), snippet);
}

QTEST_GUILESS_MAIN(TstPostSnippet)
#include "tst_postsnippet.moc"
