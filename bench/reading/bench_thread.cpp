// The thread view's speed with the real QML offscreen, over the sample data's 1,500- and
// 10,000-post threads: (a) the time from the thread document being in the store to the first frame
// with posts; (b) frame times while scrolling the whole thread from top to bottom in steps, and
// while jumping with scrollToPost to 50 random posts; (c) the frame in which a refresh adds 5 posts
// at the end, and whether the list was reset; (d) resident memory after opening each thread, above
// the program's idle memory; (e) resident memory after scrolling to the end and back to the top,
// against after opening.
// With --aids, only the 10,000-post thread: frame times while scrolling it with the reading aids
// (lifetime badge and gauge, thread map, scroll buttons) hidden and shown, alternately, in one run.
//
//   bench_thread [--steps-px N] [--aids]
#include "benchsupport.h"
#include "framestats.h"

#include "app/heaprelief.h"
#include "app/uiroot.h"
#include "host/endpointconfig.h"
#include "host/host.h"
#include "sampledata/sampledata.h"
#include "sites/threadstore.h"
#include "ui/reading/thread/threaditemlistmodel.h"
#include "ui/reading/thread/threadpage.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/router.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QGuiApplication>
#include <QHttpServer>
#include <QHttpServerResponder>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {

// The same thread with `extra` replies after its last post.
QByteArray withMorePosts(const QByteArray& thread, int extra) {
    QJsonObject document = QJsonDocument::fromJson(thread).object();
    QJsonArray posts = document.value("posts").toArray();
    QJsonObject last = posts.last().toObject();
    const qint64 lastNo = last.value("no").toInteger();
    for (int i = 1; i <= extra; ++i) {
        QJsonObject post = last;
        post.insert("no", lastNo + i);
        post.insert("com", QStringLiteral("A reply that arrived with the refresh, number %1.").arg(i));
        post.remove("tim");
        posts.append(post);
    }
    document.insert("posts", posts);
    return QJsonDocument(document).toJson(QJsonDocument::Compact);
}

// The proxy API's few routes the thread view needs, with the thread document of the current run.
struct Server {
    QHttpServer http;
    QByteArray thread;
    QByteArray thumbnail = thumbnailJpeg(QColor(60, 120, 90), QColor(200, 160, 70));
    quint16 port = 0;

    Server() {
        http.route("/api/auth/token", [] {
            return QHttpServerResponse("application/json", R"({"token":"bench","expiresIn":3600})");
        });
        http.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            const QString path = request.url().path();
            if (path == "/api/boards.json")
                responder.write(R"({"boards":[{"board":"bench","title":"Benchmark","ws_board":1}]})",
                                "application/json");
            else if (path.startsWith("/api/bench/thread/"))
                responder.write(thread, "application/json");
            else if (path.startsWith("/media/"))
                responder.write(thumbnail, "image/jpeg");
            else
                responder.write("{}", "application/json", QHttpServerResponder::StatusCode::NotFound);
        });
        port = http.listen(QHostAddress::LocalHost, 0);
    }
    [[nodiscard]] QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }
};

bool hasPostCard(QQuickItem* item) {
    if (item == nullptr || !item->isVisible())
        return false;
    const QString name = item->objectName();
    if (name.size() > 1 && name.startsWith(u'p') && name.at(1).isDigit() && item->height() > 0)
        return true;
    const auto children = item->childItems();
    return std::any_of(children.cbegin(), children.cend(), hasPostCard);
}

struct Result {
    double firstFrameMs = -1;
    QList<double> scrollFrames;
    QList<double> jumpFrames;
    double refreshFrameMs = -1;
    bool refreshReset = false;
    qint64 idleKiB = 0;
    qint64 openedKiB = 0;
    qint64 scrolledKiB = 0;
    qint64 returnedKiB = 0;
    qint64 stillKiB = 0;
    qint64 jumpedKiB = 0;
};

// Frame times of scrolling the list from top to bottom in steps.
QList<double> scrollDown(QQuickItem* list, FrameClock& frames, double stepPx) {
    QList<double> times;
    // A list of rows of unequal heights moves its origin as it measures them: the top is where the
    // origin is now.
    const double top = list->property("originY").toDouble() - list->property("topMargin").toDouble();
    for (double y = top + stepPx;; y += stepPx) {
        const double bottom = list->property("originY").toDouble() +
                              list->property("contentHeight").toDouble() +
                              list->property("bottomMargin").toDouble() - list->height();
        if (y > bottom + stepPx)
            break;
        const double ms = frames.time([&] { list->setProperty("contentY", std::min(y, bottom)); });
        if (ms < 0)
            break;
        times << ms;
    }
    return times;
}

// Which aids "shown" means: all, or those OSTRIVANE_BENCH_AIDS names ("lifetime,map,buttons").
void showAids(SettingsStore& settings, bool shown) {
    const QString named =
        qEnvironmentVariable("OSTRIVANE_BENCH_AIDS", QStringLiteral("lifetime,map,buttons"));
    settings.setShowThreadLifetime(shown && named.contains(u"lifetime"));
    settings.setShowThreadMinimap(shown && named.contains(u"map"));
    settings.setShowThreadScrollButtons(shown && named.contains(u"buttons"));
}

struct AidsResult {
    QList<double> hidden;
    QList<double> shown;
};

Result run(Server& server, int postCount, double stepPx, AidsResult* aids = nullptr) {
    const QByteArray document = SampleData::largeThreadJson(postCount);
    server.thread = document;
    QTemporaryDir data;
    Host host(loopbackEndpoints(server.origin()), data.path());
    QQuickWindow window;
    window.resize(1200, 800);
    UiRoot root(host, &window, QStringLiteral("/settings"));
    auto* settings = root.store<SettingsStore>();
    Result result;
    if (!waitFor([&] { return settings->hasHydrated(); }))
        return result;
    settings->setUseTriPaneLayout(false);
    if (!root.start())
        return result;
    root.rootItem()->setSize(window.size());
    window.show();
    waitFor([&] { return window.isExposed(); });
    waitFor([] { return false; }, 500);
    result.idleKiB = residentKiB();

    QElapsedTimer clock;
    clock.start();
    qint64 inStore = -1;
    qint64 firstFrame = -1;
    qint64 lastTurn = clock.nsecsElapsed();
    auto* threads = root.store<ThreadStore>();
    // The thread view builds its cards in a slot of the store's signal that runs before any slot
    // connected here: the document arrived in the loop turn after the last heartbeat before it.
    QObject::connect(threads, &ThreadStore::threadChanged, &window, [&] {
        if (inStore < 0 && !threads->postList().isEmpty())
            inStore = lastTurn;
    });
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, &window, [&] { lastTurn = clock.nsecsElapsed(); });
    heartbeat.start(2);
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (firstFrame < 0 && inStore >= 0 && hasPostCard(findNamed(root.rootItem(), "threadPostList")))
            firstFrame = clock.nsecsElapsed();
    });
    root.store<Router>()->navigate(QStringLiteral("/board/bench/thread/%1").arg(postCount));
    if (!waitFor([&] { return firstFrame >= 0; }, 30000))
        return result;
    result.firstFrameMs = double(firstFrame - inStore) / 1e6;
    heartbeat.stop();
    waitFor([] { return false; }, 300);
    result.openedKiB = residentKiB();

    QQuickItem* list = findNamed(root.rootItem(), "threadPostList");
    FrameClock frames(window);
    const double top = -list->property("topMargin").toDouble();
    if (aids != nullptr) {
        // A first pass builds what every later one meets (caches, the heap); then hidden and shown
        // in the order A B B A A B, so neither side always goes first.
        scrollDown(list, frames, stepPx);
        for (const bool shown : {false, true, true, false, false, true}) {
            showAids(*settings, shown);
            QMetaObject::invokeMethod(list, "positionViewAtBeginning");
            waitFor([] { return false; }, 300);
            const QList<double> pass = scrollDown(list, frames, stepPx);
            std::printf("  pass with the aids %s: %lld frames, median %.2f ms, slowest 1%% %.2f ms\n",
                        shown ? "shown " : "hidden", qint64(pass.size()), percentile(pass, 0.5),
                        percentile(pass, 0.99));
            (shown ? aids->shown : aids->hidden) << pass;
        }
        return result;
    }
    // (b) scrolling from top to bottom in steps.
    result.scrollFrames = scrollDown(list, frames, stepPx);
    result.scrolledKiB = residentKiB();
    // And back to the top, as a reader returning would: what stays is what scrolling kept.
    for (double y = list->property("contentY").toDouble() - stepPx; y > top - stepPx; y -= stepPx)
        frames.time([&] { list->setProperty("contentY", std::max(y, top)); });
    waitFor([] { return false; }, 300);
    result.returnedKiB = residentKiB();
    // What the reader sees once the window has been still for a moment.
    const auto* relief = root.findChild<HeapRelief*>();
    const int reliefs = relief->reliefCount();
    waitFor([&] { return relief->reliefCount() > reliefs; }, 5000);
    result.stillKiB = residentKiB();
    root.engine()->collectGarbage();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    waitFor([] { return false; }, 200);
    const qint64 collected = residentKiB();
    malloc_trim(0);
    std::printf("  after scrolling: %lld KiB; after collecting garbage %lld KiB; after returning free heap "
                "%lld KiB\n",
                result.scrolledKiB, collected, residentKiB());
    // (b) jumps to 50 random posts.
    auto* page = root.store<ThreadPage>();
    QRandomGenerator random(42);
    for (int i = 0; i < 50; ++i) {
        const qint64 target = postCount + random.bounded(postCount);
        result.jumpFrames << frames.time([&] { page->scrollToPost(target); });
    }
    result.jumpedKiB = residentKiB();
    // (c) a refresh adding 5 posts at the end.
    server.thread = withMorePosts(document, 5);
    const int resetsBefore = page->items()->resetCount();
    const int rowsBefore = page->items()->rowCount();
    bool shown = false;
    qint64 arrived = -1;
    QObject::connect(page->items(), &QAbstractItemModel::rowsInserted, &window,
                     [&] { arrived = clock.nsecsElapsed(); });
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (arrived >= 0 && !shown) {
            shown = true;
            result.refreshFrameMs = double(clock.nsecsElapsed() - arrived) / 1e6;
        }
    });
    threads->refreshThread();
    waitFor([&] { return shown; });
    result.refreshReset =
        page->items()->resetCount() != resetsBefore || page->items()->rowCount() != rowsBefore + 5;
    return result;
}

} // namespace

int main(int argc, char** argv) {
    useImmediateFrames();
    QGuiApplication app(argc, argv);
    double stepPx = 240;
    const QStringList args = app.arguments();
    if (const auto at = args.indexOf("--steps-px"); at > 0 && at + 1 < args.size())
        stepPx = args.at(at + 1).toDouble();
    UiRoot::registerQmlTypes();
    Server server;
    if (args.contains("--aids")) {
        AidsResult aids;
        run(server, 10000, stepPx, &aids);
        const double hidden = percentile(aids.hidden, 0.99);
        const double shown = percentile(aids.shown, 0.99);
        std::printf("reading aids while scrolling 10000 posts, 1200 x 800 offscreen, steps of %.0f px\n",
                    stepPx);
        std::printf("  hidden: %lld frames, median %.2f ms, slowest 1%% %.2f ms\n",
                    qint64(aids.hidden.size()), percentile(aids.hidden, 0.5), hidden);
        std::printf("  shown:  %lld frames, median %.2f ms, slowest 1%% %.2f ms\n", qint64(aids.shown.size()),
                    percentile(aids.shown, 0.5), shown);
        std::printf("  slowest 1%% shown / hidden: %.2fx (goal under 1.1x)\n",
                    hidden > 0 ? shown / hidden : 0.0);
        return 0;
    }
    std::printf("thread view, 1200 x 800 offscreen (%s), scroll steps of %.0f px\n",
                qPrintable(QGuiApplication::platformName()), stepPx);
    for (int posts : {1500, 10000}) {
        const Result r = run(server, posts, stepPx);
        std::printf("\n%d posts\n", posts);
        std::printf("  (a) document in store to first frame with posts: %.1f ms\n", r.firstFrameMs);
        std::printf(
            "  (b) scrolling: %lld frames, median %.2f ms, slowest 1%% %.2f ms, worst %.2f ms\n",
            qint64(r.scrollFrames.size()), percentile(r.scrollFrames, 0.5), percentile(r.scrollFrames, 0.99),
            r.scrollFrames.isEmpty() ? 0.0
                                     : *std::max_element(r.scrollFrames.cbegin(), r.scrollFrames.cend()));
        std::printf("  (b) 50 jumps: median %.2f ms, slowest 1%% %.2f ms\n", percentile(r.jumpFrames, 0.5),
                    percentile(r.jumpFrames, 0.99));
        std::printf("  (c) refresh adding 5 posts: frame %.2f ms after the rows arrived, model reset: %s\n",
                    r.refreshFrameMs, r.refreshReset ? "yes" : "no");
        std::printf("  (d) resident memory: idle %lld KiB, after opening %lld KiB, +%.1f MB\n", r.idleKiB,
                    r.openedKiB, double(r.openedKiB - r.idleKiB) / 1024.0);
        std::printf("      after scrolling the whole thread %lld KiB, after the jumps %lld KiB\n",
                    r.scrolledKiB, r.jumpedKiB);
        std::printf("  (e) scroll and return: after opening %lld KiB, after scrolling to the end and back "
                    "%lld KiB, %+.1f MB; once the window is still %lld KiB, %+.1f MB (goal within %d MB)\n",
                    r.openedKiB, r.returnedKiB, double(r.returnedKiB - r.openedKiB) / 1024.0, r.stillKiB,
                    double(r.stillKiB - r.openedKiB) / 1024.0, posts > 5000 ? 60 : 30);
        std::fflush(stdout);
    }
    return 0;
}
