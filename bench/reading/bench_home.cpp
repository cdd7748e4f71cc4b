// The home overview against the sample proxy, offscreen with the real QML: the time from the
// start to the first frame with tiles and to the frame where every tile in view shows its picture,
// how many board catalogs were read for pictures by then, and the frame times while scrolling the
// overview from top to bottom.
#include "framestats.h"

#include "app/uiroot.h"
#include "host/endpointconfig.h"
#include "host/host.h"
#include "ui/reading/navigation/boardpreviews.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cstdio>

namespace {

QList<QQuickItem*> named(QQuickItem* item, const QString& name) {
    QList<QQuickItem*> found;
    if (item == nullptr || !item->isVisible())
        return found;
    if (item->objectName() == name)
        found << item;
    for (QQuickItem* child : item->childItems())
        found += named(child, name);
    return found;
}

// Scene coordinates are the window's own here, so a partly visible tile counts: in an 800 px high
// window one starting at y 790 is in view, one starting at 800 is not.
bool inView(QQuickItem* item, const QQuickWindow& window) {
    const QRectF rect = item->mapRectToScene(item->boundingRect());
    return rect.intersects(QRectF(QPointF(0, 0), window.size()));
}

} // namespace

int main(int argc, char** argv) {
    // Keeps a platform chosen in the environment and otherwise takes offscreen. It has to come
    // before QGuiApplication, which loads the platform plugin when constructed.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QElapsedTimer clock;
    clock.start();
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString endpointsPath = dir.filePath("endpoints.json");
    QProcess proxy;
    proxy.start(QStringLiteral(OSTRIVANE_SAMPLE_PROXY), {"--port", "0", "--write-endpoints", endpointsPath});
    // The proxy's first output is taken as the sign that it is ready; the endpoints file is read
    // straight after, so it must be written by then.
    if (!proxy.waitForReadyRead(20000)) {
        std::fprintf(stderr, "the sample proxy did not start\n");
        return 1;
    }
    QFile file(endpointsPath);
    EndpointConfig config = EndpointConfig::buildDefaults();
    // A result of applyJson that tests true counts as failure.
    if (!file.open(QIODevice::ReadOnly) || config.applyJson(file.readAll())) {
        std::fprintf(stderr, "the sample proxy wrote no endpoints\n");
        return 1;
    }
    const qint64 proxyReadyMs = clock.elapsed();

    Host host(std::move(config), dir.filePath("data"));
    UiRoot::registerQmlTypes();
    QQuickWindow window;
    window.resize(1200, 800);
    // Taken from the same clock as the other stamps and subtracted from them when printing, which
    // leaves the proxy's start out of the UI times.
    const qint64 startMs = clock.elapsed();
    UiRoot root(host, &window, QStringLiteral("/"));
    if (!root.start())
        return 1;
    root.rootItem()->setSize(window.size());
    window.show();

    qint64 tilesMs = -1;
    qint64 picturesMs = -1;
    int tilesInView = 0;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        QList<QQuickItem*> tiles;
        for (QQuickItem* tile : named(root.rootItem(), QStringLiteral("boardTile")))
            if (inView(tile, window))
                tiles << tile;
        // Needed before the all_of below, which is true for an empty list and would record the
        // pictures as shown before any tile exists.
        if (tiles.isEmpty())
            return;
        if (tilesMs < 0)
            tilesMs = clock.elapsed();
        // named() skips hidden items, so a tile counts as shown only once its tileImage is
        // visible.
        const bool allShown = std::all_of(tiles.cbegin(), tiles.cend(), [](QQuickItem* tile) {
            return !named(tile, QStringLiteral("tileImage")).isEmpty();
        });
        if (allShown && picturesMs < 0) {
            picturesMs = clock.elapsed();
            // Belongs to the frame that was stamped; later frames leave it alone.
            tilesInView = int(tiles.size());
        }
    });
    if (!QTest::qWaitFor([&] { return picturesMs >= 0; }, 30000)) {
        std::fprintf(stderr, "the tiles' pictures were not drawn within 30 s\n");
        return 1;
    }
    // Read before the scrolling, which can bring further tiles into view and so more pictures into
    // the caches.
    const qsizetype catalogsRead =
        BoardPreviewCaches::process().icons.size() + BoardPreviewCaches::process().previews.size();

    // Scrolling: one step of 60 px per frame, each frame rendered and timed.
    QQuickItem* scroller = nullptr;
    for (QQuickItem* item : root.rootItem()->findChildren<QQuickItem*>())
        if (item->objectName() == u"mainScroller")
            scroller = item;
    QList<double> frames;
    QElapsedTimer frameClock;
    // The largest contentY, margins not counted. Content of 2000 px in an 800 px view gives 1200,
    // so 21 frames from 0 to 1200; content shorter than the view gives a negative end and no
    // frames.
    const qreal end = scroller->property("contentHeight").toReal() - scroller->height();
    for (qreal y = 0; y <= end; y += 60) {
        scroller->setProperty("contentY", y);
        // Started after contentY is set, so the time is that of grabWindow(), which renders the
        // frame and reads it back before returning. Pending events are handled after the time is
        // taken.
        frameClock.start();
        (void)window.grabWindow();
        frames << frameClock.nsecsElapsed() / 1e6;
        QCoreApplication::processEvents();
    }

    std::printf("home overview, sample proxy, 1200 x 800, offscreen (software rendering)\n");
    std::printf("  program start to sample proxy ready:        %6lld ms (not part of the program)\n",
                static_cast<long long>(proxyReadyMs));
    std::printf("  UI start to first frame with tiles:         %6lld ms\n",
                static_cast<long long>(tilesMs - startMs));
    std::printf("  UI start to every tile in view with picture:%6lld ms (%d tiles in view)\n",
                static_cast<long long>(picturesMs - startMs), tilesInView);
    // Each board can count twice, once in either cache, hence the x 2. The number of boards is
    // that of the visible tiles after scrolling.
    std::printf("  board pictures found by then (icons + tiles): %lld of %d boards x 2\n",
                static_cast<long long>(catalogsRead), int(named(root.rootItem(), "boardTile").size()));
    std::printf("  scrolling %lld frames: median %.2f ms, slowest 1 %% %.2f ms, slowest %.2f ms\n",
                static_cast<long long>(frames.size()), percentile(frames, 0.5), percentile(frames, 0.99),
                percentile(frames, 1.0));
    // Asks the proxy to exit and gives it 3 s; if it still runs then, the QProcess destructor
    // kills it.
    proxy.terminate();
    proxy.waitForFinished(3000);
    return 0;
}
