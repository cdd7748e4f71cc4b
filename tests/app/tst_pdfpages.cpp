// PDF pages through the picture provider: pages render at the size asked for, a document whose
// view has gone renders nothing more, and a render under way keeps its document to the end.
#include "app/pdfpageprovider.h"
#include "app/pdfpages.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>
#include <QTest>
#include <QtConcurrent>

class TestPdfPages : public QObject {
    Q_OBJECT
private slots:
    void pagesRenderWhileTheirViewLasts();
    void aRenderUnderWayOutlivesTheView();

private:
    // A two-page A5 document in the temporary folder.
    QUrl writeDocument();

    QTemporaryDir m_dir;
};

QUrl TestPdfPages::writeDocument() {
    const QString path = m_dir.filePath("two.pdf");
    QPdfWriter writer(path);
    writer.setPageSize(QPageSize(QPageSize::A5));
    QPainter painter(&writer);
    painter.drawText(100, 100, "one");
    writer.newPage();
    painter.drawText(100, 100, "two");
    painter.end();
    return QUrl::fromLocalFile(path);
}

// "image://pdfpages/<key>/<page>" as the provider's id.
QString providerId(const QString& source) {
    return source.section(u'/', 3);
}

void TestPdfPages::pagesRenderWhileTheirViewLasts() {
    PdfPageProvider provider;
    auto pages = std::make_unique<PdfPages>();
    pages->setSource(writeDocument());
    QCOMPARE(pages->pageCount(), 2);
    QVERIFY(pages->pagePointSize(1).width() > 400 && pages->pagePointSize(1).width() < 430); // A5
    QVERIFY(pages->pagePointSize(2).isEmpty());
    QVERIFY(pages->pageSource(2).isEmpty());

    QSize size;
    const QString page = providerId(pages->pageSource(1));
    QCOMPARE(provider.requestImage(page, &size, QSize(210, 298)).size(), QSize(210, 298));
    QCOMPARE(size, QSize(210, 298));
    QVERIFY(!provider.requestImage(page, &size, {}).isNull()); // twice its size in points

    for (const QString& bad : {QStringLiteral("x/0"), QStringLiteral("1"), page + "9", QString()})
        QVERIFY(provider.requestImage(bad, &size, {}).isNull());
    pages.reset();
    QVERIFY(provider.requestImage(page, &size, QSize(210, 298)).isNull());

    // A file that is not a PDF has no pages.
    PdfPages broken;
    QFile text(m_dir.filePath("text.pdf"));
    QVERIFY(text.open(QIODevice::WriteOnly) && text.write("not a document") > 0);
    text.close();
    broken.setSource(QUrl::fromLocalFile(text.fileName()));
    QCOMPARE(broken.pageCount(), 0);
    QVERIFY(broken.pageSource(0).isEmpty());
}

void TestPdfPages::aRenderUnderWayOutlivesTheView() {
    PdfPageProvider provider;
    auto pages = std::make_unique<PdfPages>();
    pages->setSource(writeDocument());
    const QString page = providerId(pages->pageSource(0));
    // Renders on other threads, as the picture loader does, while the view goes.
    QList<QFuture<QImage>> renders;
    for (int i = 0; i < 8; ++i)
        renders << QtConcurrent::run([&provider, page] {
            return provider.requestImage(page, nullptr, {1200, 1700});
        });
    pages.reset();
    // Each render draws the whole page or, started after the view went, nothing.
    for (QFuture<QImage>& render : renders)
        QVERIFY(render.result().isNull() || render.result().size() == QSize(1200, 1700));
    // The document the renders held is deleted on this thread afterwards.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QTEST_MAIN(TestPdfPages)
#include "tst_pdfpages.moc"
