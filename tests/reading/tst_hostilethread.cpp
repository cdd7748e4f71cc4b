// A thread written by a hostile server, drawn by the real post cards offscreen over a loopback
// proxy that records every request: markup in any field stays text and fetches nothing, a
// `file:` picture on a pipe never blocks the window, and oversized comments and fields are drawn
// within bounds.
#include "../sitesnet/proxyfixture.h"
#include "threadtesthelpers.h"

#include "app/uiroot.h"
#include "sites/textformat.h"
#include "support/viewtesthelpers.h"
#include "ui/reading/post/renderedcomment.h"
#include "ui/reading/thread/threadpage.h"
#include "ui/settings/settingsstore.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <QtQuickTest/quicktest.h>
#include <sys/stat.h>

using namespace viewtest;

namespace {

constexpr qint64 kOp = 500;

// Every text item below `item`, visible or not, selectable ones included.
QList<QQuickItem*> textItems(QQuickItem* item) {
    QList<QQuickItem*> found;
    if (item->inherits("QQuickText") || item->inherits("QQuickTextEdit"))
        found << item;
    for (QQuickItem* child : item->childItems())
        found << textItems(child);
    return found;
}

QStringList leakedPaths(const ProxyFixture& proxy) {
    QStringList leaked;
    for (const QString& path : proxy.requestedPaths())
        if (path.startsWith(QLatin1String("/leak")))
            leaked << path;
    return leaked;
}

} // namespace

class TestHostileThread : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();

    void markupInFieldsStaysText_data();
    void markupInFieldsStaysText();
    void oversizedCommentAndFieldsAreBounded();

private:
    struct Ui {
        ProxyFixture proxy{QStringLiteral(R"("imageBaseUrl":"%1/media","staticBaseUrl":"%1/static",)"
                                          R"("youtubeThumbnailBaseUrl":"%1/yt")")};
        QQuickWindow window;
        std::unique_ptr<UiRoot> root;

        // postsAt: the thread's posts, given the recording server's origin.
        explicit Ui(const std::function<QJsonArray(const QString& origin)>& postsAt) {
            const QJsonObject document{{"posts", postsAt(proxy.origin())}};
            proxy.setAnswer(threadtest::threadPath("g", kOp),
                            {200, QJsonDocument(document).toJson(QJsonDocument::Compact)});
            root = std::make_unique<UiRoot>(proxy.host(), &window, QStringLiteral("/board/g/thread/500"));
            QVERIFY(QTest::qWaitFor([this] { return root->store<SettingsStore>()->hasHydrated(); }, 5000));
            root->store<SettingsStore>()->setUseTriPaneLayout(false);
            window.resize(1100, 900);
            QVERIFY(root->start());
            root->rootItem()->setSize(window.size());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
            QVERIFY(
                QTest::qWaitFor([this] { return !visibleNamed(root->rootItem(), "p500").isEmpty(); }, 10000));
            // Pictures are requested as cards settle; give any stray request time to arrive.
            QVERIFY(QQuickTest::qWaitForPolish(&window));
            QTest::qWait(300);
        }
    };

    QTemporaryDir m_dir;
    QString m_fifo;
};

void TestHostileThread::initTestCase() {
    UiRoot::registerQmlTypes();
    // A picture address on a pipe: reading it blocks until a writer comes, which never happens.
    m_fifo = m_dir.filePath("pipe");
    QCOMPARE(::mkfifo(QFile::encodeName(m_fifo).constData(), 0600), 0);
}

void TestHostileThread::markupInFieldsStaysText_data() {
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("markup"); // %1: the recording server, %2: the pipe
    const QString image = QStringLiteral(R"(<img src="%1/leak/%3">)");
    for (const char* field :
         {"sub", "name", "trip", "id", "capcode", "filename", "country_name", "flag_name"})
        QTest::newRow(field) << field << image.arg("%1", "%2", QString::fromLatin1(field));
    QTest::newRow("picture on a pipe") << "sub"
                                       << R"(<img src="file://%2">)";
    QTest::newRow("restyling") << "name"
                               << "<h1><font size=7 color=red>BIG</font></h1>";
    QTest::newRow("link") << "trip"
                          << R"(<a href="%1/leak/link">press</a>)";
    QTest::newRow("table") << "filename"
                           << R"(<table background="%1/leak/table"><tr><td>x</td></tr></table>)";
}

void TestHostileThread::markupInFieldsStaysText() {
    QFETCH(QString, field);
    QFETCH(QString, markup);
    QString value;
    Ui ui([&](const QString& origin) {
        value = QString(markup).replace("%1", origin).replace("%2", m_fifo);
        QJsonObject op{{"no", kOp},   {"resto", 0},      {"time", 1717200000},
                       {"com", "op"}, {"country", "XX"}, {"board_flag", "ZZ"}};
        op.insert(field, value);
        if (field == QLatin1String("filename")) {
            op.insert("tim", qint64(1717200000000));
            op.insert("ext", ".jpg");
        }
        return QJsonArray{op};
    });
    QCOMPARE(leakedPaths(ui.proxy), QStringList());
    // Every text that holds received markup draws it as it is.
    for (QQuickItem* text : textItems(ui.root->rootItem())) {
        if (!text->property("text").toString().contains(QLatin1Char('<')))
            continue;
        if (text->objectName() == QLatin1String("commentText"))
            continue;                                       // the comment renderer's own escaped output
        QVERIFY2(text->property("textFormat").toInt() == 0, // Text.PlainText
                 qPrintable(text->objectName() + ": " + text->property("text").toString()));
    }
    const QStringList shown = visibleTexts(ui.root->rootItem());
    const bool drawnAsIs = std::any_of(shown.cbegin(), shown.cend(),
                                       [&](const QString& text) { return text.contains(value.left(12)); });
    // Capcodes, flag names and posters' IDs show in chips and titles; the others in the card.
    if (field == "sub" || field == "name" || field == "trip" || field == "filename")
        QVERIFY2(drawnAsIs, qPrintable(shown.join(" | ")));
}

void TestHostileThread::oversizedCommentAndFieldsAreBounded() {
    const QString code = QStringLiteral(R"(<pre class="prettyprint">int x = %1;</pre>)");
    QString comment;
    for (int i = 0; i < 10000; ++i)
        comment += code.arg(i);
    QString videos;
    for (int i = 0; i < 2000; ++i)
        videos += QString::fromLatin1(R"(<a href="https://www.youtube.com/watch?v=dQw4w9WgX%1">v</a><br>)")
                      .arg(i % 10);
    const QString longSubject(2 * 1024 * 1024, QLatin1Char('S'));
    const QJsonArray posts{
        QJsonObject{{"no", kOp}, {"resto", 0}, {"time", 1717200000}, {"sub", longSubject}, {"com", comment}},
        QJsonObject{{"no", kOp + 1}, {"resto", kOp}, {"time", 1717200001}, {"com", videos}}};
    Ui ui([&](const QString&) { return posts; });
    QCOMPARE(leakedPaths(ui.proxy), QStringList());
    QQuickItem* card = visibleNamed(ui.root->rootItem(), "p500").first();
    QCOMPARE(findAllNamed(card, "codeBlock").size(), RenderedComment::maxCodeBlocks);
    QQuickItem* subject = findNamed(card, "postSubject");
    QVERIFY(subject != nullptr);
    QCOMPARE(subject->property("text").toString().size(), drawnFieldLength);
    // At most the bounded number of video previews asked for their pictures.
    ui.root->store<ThreadPage>()->scrollToPost(kOp + 1);
    QTRY_VERIFY(!visibleNamed(ui.root->rootItem(), "p501").isEmpty());
    QTest::qWait(300);
    int previews = 0;
    for (const QString& path : ui.proxy.requestedPaths())
        previews += path.startsWith(QLatin1String("/yt")) ? ui.proxy.hits(path) : 0;
    QVERIFY2(previews <= RenderedComment::maxVideoCards, qPrintable(QString::number(previews)));
}

QTEST_MAIN(TestHostileThread)
#include "tst_hostilethread.moc"
