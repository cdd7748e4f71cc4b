// The catalog view's speed with the real QML offscreen: the time from the catalog document being in
// the store to the first frame that shows cards, and frame times while scrolling the catalog from
// top to bottom in steps, for a 150- and a 1,500-thread catalog in grid and list mode; and resident
// memory after the first cards and after scrolling to the end and back to the top.
//
//   bench_catalog [--steps-px N]
#include "benchsupport.h"
#include "framestats.h"

#include "app/uiroot.h"
#include "host/endpointconfig.h"
#include "host/host.h"
#include "sampledata/sampledata.h"
#include "sites/catalogstore.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/router.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHttpServer>
#include <QHttpServerResponder>
#include <QImage>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

// The proxy API's few routes the catalog needs, with the catalog document of the current run.
struct Server {
    QHttpServer http;
    QByteArray catalog;
    // Made once with the server and sent for every /media/ path, so each card shows the same
    // picture and no JPEG is encoded during a run.
    QByteArray thumbnail = thumbnailJpeg(QColor(40, 90, 160), QColor(220, 140, 60));
    quint16 port = 0;

    Server() {
        http.route("/api/auth/token", [] {
            return QHttpServerResponse("application/json", R"({"token":"bench","expiresIn":3600})");
        });
        // Answers every path without a route of its own. The catalog is read when the request
        // arrives, so run() can swap the document between runs without touching the routes. The
        // lambda keeps this, so the Server must stay where it was built.
        http.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            const QString path = request.url().path();
            if (path == "/api/boards.json")
                responder.write(R"({"boards":[{"board":"bench","title":"Benchmark","ws_board":1}]})",
                                "application/json");
            else if (path == "/api/bench/catalog.json")
                responder.write(catalog, "application/json");
            else if (path.startsWith("/media/"))
                responder.write(thumbnail, "image/jpeg");
            else
                responder.write("{}", "application/json", QHttpServerResponder::StatusCode::NotFound);
        });
        // Port 0 lets the system choose a free port; origin() is of use only once this has stored
        // it.
        port = http.listen(QHostAddress::LocalHost, 0);
    }
    [[nodiscard]] QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }
};

// Walks the visual tree depth first, the item itself before its children. A hidden item ends its
// branch, so only items that are effectively visible are returned.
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

struct Result {
    // Stays -1 when a run ends before any card was drawn; the other fields then print as zeros.
    double firstFrameMs = -1;
    double medianMs = 0;
    double slowestPercentMs = 0;
    double worstMs = 0;
    int frames = 0;
    qint64 openedKiB = 0;
    qint64 returnedKiB = 0;
};

// Builds the whole UI anew over an empty data directory, so no run starts with what an earlier one
// stored there. The window and host are declared before the root that uses them and so outlive it.
// Each early return hands back what was measured so far.
Result run(Server& server, int threads, const QString& mode, double stepPx) {
    server.catalog = SampleData::catalogJsonWithThreads(threads);
    QTemporaryDir data;
    Host host(loopbackEndpoints(server.origin()), data.path());
    QQuickWindow window;
    window.resize(1200, 800);
    UiRoot root(host, &window, QStringLiteral("/settings"));
    auto* settings = root.store<SettingsStore>();
    Result result;
    if (!waitFor([&] { return settings->hasHydrated(); }))
        return result;
    // The layout and mode are set before start() and the navigation, so the board is opened in the
    // mode under test.
    settings->setUseTriPaneLayout(false);
    settings->setDefaultBoardViewMode(mode);
    if (!root.start())
        return result;
    // A plain QQuickWindow does not resize the items put in it, so the root gets its size by hand.
    root.rootItem()->setSize(window.size());
    window.show();
    waitFor([&] { return window.isExposed(); });

    QElapsedTimer clock;
    clock.start();
    qint64 inStore = -1;
    qint64 firstFrame = -1;
    auto* catalog = root.store<CatalogStore>();
    // Connected before navigate() so the change cannot be missed. Only the first catalog with
    // threads is stamped; an empty list does not count.
    QObject::connect(catalog, &CatalogStore::catalogChanged, &window, [&] {
        if (inStore < 0 && !catalog->threadList().isEmpty())
            inStore = clock.nsecsElapsed();
    });
    // With the window as context the lambda runs on the GUI thread, even if a render thread emits
    // the signal, so it may walk the items. It stays connected while scrolling, but the test of
    // firstFrame comes first and spares those frames the walk.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (firstFrame < 0 && inStore >= 0 && !named(root.rootItem(), "catalogCard").isEmpty())
            firstFrame = clock.nsecsElapsed();
    });
    root.store<Router>()->navigate(QStringLiteral("/board/bench"));
    if (!waitFor([&] { return firstFrame >= 0; }))
        return result;
    // Both stamps share one clock, so the navigation and the request drop out: in the store at 12
    // ms and drawn at 45.5 ms gives 33.5 ms.
    result.firstFrameMs = double(firstFrame - inStore) / 1e6;

    const QString layoutName =
        mode == QLatin1String("list") ? QStringLiteral("catalogList") : QStringLiteral("catalogGrid");
    const QList<QQuickItem*> layouts = named(root.rootItem(), layoutName);
    if (layouts.isEmpty())
        return result;
    QQuickItem* view = layouts.first();
    waitFor([] { return false; }, 300); // let the first pictures arrive
    result.openedKiB = residentKiB();
    QList<double> frames;
    bool swapped = false;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] { swapped = true; });
    // A Flickable at rest at its top has contentY equal to minus its top margin: with a margin of
    // 16 the scroll starts at -16, and the first 120 px step goes to 104.
    const double top = -view->property("topMargin").toDouble();
    for (double y = top + stepPx;; y += stepPx) {
        // Worked out again at each step, because a view may correct its estimated contentHeight as
        // it creates more delegates.
        const double bottom = view->property("contentHeight").toDouble() +
                              view->property("bottomMargin").toDouble() - view->height();
        // One step past the end is let through and clamped below, so the last frame lands on the
        // bottom. With top 0, bottom 250 and steps of 120, y runs 120, 240, 360 (drawn at 250),
        // and 480 ends the loop.
        if (y > bottom + stepPx)
            break;
        swapped = false;
        QElapsedTimer frame;
        frame.start();
        view->setProperty("contentY", std::min(y, bottom));
        // Asks for a frame even if the clamped contentY did not change; without it no swap might
        // follow and the wait would run into its 5 s limit.
        window.update();
        if (!waitFor([&] { return swapped; }, 5000))
            break;
        frames << double(frame.nsecsElapsed()) / 1e6;
    }
    // Back to the top: what stays is what scrolling kept.
    for (double y = view->property("contentY").toDouble() - stepPx; y > top - stepPx; y -= stepPx) {
        // Clamped like the way down, so the last step ends exactly at the top. These steps are not
        // timed.
        view->setProperty("contentY", std::max(y, top));
        waitFor([] { return false; }, 2);
    }
    waitFor([] { return false; }, 300);
    result.returnedKiB = residentKiB();
    result.frames = int(frames.size());
    result.medianMs = percentile(frames, 0.5);
    result.slowestPercentMs = percentile(frames, 0.99);
    // The guard matters: for an empty list max_element returns the end iterator, which must not be
    // dereferenced.
    result.worstMs = frames.isEmpty() ? 0 : *std::max_element(frames.cbegin(), frames.cend());
    return result;
}

} // namespace

int main(int argc, char** argv) {
    useImmediateFrames();
    QGuiApplication app(argc, argv);
    double stepPx = 120;
    const QStringList args = app.arguments();
    if (const auto at = args.indexOf("--steps-px"); at > 0 && at + 1 < args.size())
        stepPx = args.at(at + 1).toDouble();
    UiRoot::registerQmlTypes();
    Server server;
    std::printf("catalog view, 1200 x 800 offscreen (%s), scroll steps of %.0f px\n",
                qPrintable(QGuiApplication::platformName()), stepPx);
    std::printf("%-8s %-8s %14s %8s %12s %12s %10s %12s %12s\n", "threads", "mode", "first frame ms",
                "frames", "median ms", "slowest 1%", "worst ms", "opened MB", "returned MB");
    for (int threads : {150, 1500}) {
        for (const char* mode : {"catalog", "list"}) {
            const Result r = run(server, threads, QString::fromLatin1(mode), stepPx);
            std::printf("%-8d %-8s %14.1f %8d %12.2f %12.2f %10.2f %12.1f %12.1f\n", threads,
                        qstrcmp(mode, "catalog") == 0 ? "grid" : "list", r.firstFrameMs, r.frames, r.medianMs,
                        r.slowestPercentMs, r.worstMs, double(r.openedKiB) / 1024.0,
                        double(r.returnedKiB) / 1024.0);
            std::fflush(stdout);
        }
    }
    return 0;
}
