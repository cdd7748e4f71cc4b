// A thread written by a hostile server, opened in the thread view with the real QML offscreen:
// a 10 MB subject, one comment of 10,000 code blocks, a comment of 20,000 video links, and replies
// whose every field carries markup, <img> tags, file: addresses and oversized values (every tenth a
// file name of 100,000 characters), with picture addresses that redirect off the allow-list. Prints
// the time from the document being in the store to the first frame with posts, the longest time the
// event loop did not turn, resident memory above idle, and every request that reached a place
// nothing may reach.
//
//   bench_hostile
#include "benchsupport.h"

#include "app/uiroot.h"
#include "host/host.h"
#include "sites/threadstore.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/router.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHttpServer>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <cstdio>

namespace {

constexpr qint64 kOp = 1;
constexpr int kReplies = 300;

QByteArray hostileThread(const QString& origin) {
    const QString image = QStringLiteral(R"(<img src="%1/leak/%2"><font size=7>x</font>)");
    QString code;
    for (int i = 0; i < 10000; ++i)
        code +=
            QStringLiteral(R"(<pre class="prettyprint">int value%1 = %1; // &lt;img src=x&gt;</pre>)").arg(i);
    QString videos;
    for (int i = 0; i < 20000; ++i)
        videos += QStringLiteral(R"(<a href="https://www.youtube.com/watch?v=dQw4w9WgX%1">%2/leak/v</a><br>)")
                      .arg(i % 10)
                      .arg(origin);
    QJsonArray posts{QJsonObject{{"no", kOp},
                                 {"resto", 0},
                                 {"time", 1717200000},
                                 {"sub", QString(10 * 1024 * 1024, QLatin1Char('S'))},
                                 {"com", code},
                                 {"tim", qint64(1717200000000)},
                                 {"ext", ".jpg"},
                                 {"filename", image.arg(origin, "filename")},
                                 {"tn_w", 250},
                                 {"tn_h", 188}},
                     QJsonObject{{"no", kOp + 1}, {"resto", kOp}, {"time", 1717200001}, {"com", videos}}};
    for (int i = 0; i < kReplies; ++i) {
        const qint64 no = kOp + 2 + i;
        posts.append(QJsonObject{
            {"no", no},
            {"resto", kOp},
            {"time", 1717200002 + i},
            {"name", image.arg(origin, "name")},
            {"trip", image.arg(origin, "trip")},
            {"id", image.arg(origin, "id")},
            {"capcode", image.arg(origin, "capcode")},
            {"country", "XX"},
            {"country_name", image.arg(origin, "country")},
            {"sub", QStringLiteral(R"(<img src="file:///dev/zero">)")},
            {"com", QStringLiteral("reply %1 &lt;img src=&quot;%2/leak/com&quot;&gt;").arg(no).arg(origin)},
            {"tim", qint64(1717200000000) + no},
            {"ext", ".jpg"},
            {"filename", i % 10 == 0 ? QString(100000, QLatin1Char('f')) : image.arg(origin, "filename")},
            {"tn_w", 250},
            {"tn_h", 188}});
    }
    return QJsonDocument(QJsonObject{{"posts", posts}}).toJson(QJsonDocument::Compact);
}

// The proxy API's routes the thread view needs. Pictures redirect to /leak, off the media path:
// a request that arrives there was fetched against the policy.
struct Server {
    QHttpServer http;
    QHttpServer trap; // another origin, off every allow-list
    QByteArray thread;
    QStringList leaked;
    quint16 port = 0;
    quint16 trapPort = 0;

    Server() {
        http.route("/api/auth/token", [] {
            return QHttpServerResponse("application/json", R"({"token":"bench","expiresIn":3600})");
        });
        http.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            const QString path = request.url().path();
            if (path == "/api/boards.json") {
                responder.write(R"({"boards":[{"board":"bench","title":"Benchmark","ws_board":1}]})",
                                "application/json");
            } else if (path.startsWith("/api/bench/thread/")) {
                responder.write(thread, "application/json");
            } else if (path.startsWith("/media/")) {
                const QString target = QStringLiteral("http://127.0.0.1:%1/leak/redirect").arg(trapPort);
                responder.write({{"Location", target.toUtf8()}}, QHttpServerResponder::StatusCode::Found);
            } else {
                if (path.startsWith("/leak"))
                    leaked << path;
                responder.write("{}", "application/json", QHttpServerResponder::StatusCode::NotFound);
            }
        });
        trap.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            leaked << QStringLiteral("trap:") + request.url().path();
            responder.write("{}", "application/json", QHttpServerResponder::StatusCode::NotFound);
        });
        trapPort = trap.listen(QHostAddress::LocalHost, 0);
        port = http.listen(QHostAddress::LocalHost, 0);
    }
    [[nodiscard]] QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }
};

} // namespace

int main(int argc, char** argv) {
    useImmediateFrames();
    QGuiApplication app(argc, argv);
    UiRoot::registerQmlTypes();
    // The server answers from a thread of its own, so writing the large document costs the
    // program's event loop nothing.
    QThread serving;
    QObject servingContext;
    servingContext.moveToThread(&serving);
    serving.start();
    std::unique_ptr<Server> served;
    QMetaObject::invokeMethod(
        &servingContext, [&] { served = std::make_unique<Server>(); }, Qt::BlockingQueuedConnection);
    Server& server = *served;
    server.thread = hostileThread(server.origin());
    std::printf("hostile thread: %.1f MB document, %d replies, 1200 x 800 offscreen (%s)\n",
                double(server.thread.size()) / 1048576.0, kReplies,
                qPrintable(QGuiApplication::platformName()));

    QTemporaryDir data;
    Host host(loopbackEndpoints(server.origin()), data.path());
    QQuickWindow window;
    window.resize(1200, 800);
    UiRoot root(host, &window, QStringLiteral("/settings"));
    auto* settings = root.store<SettingsStore>();
    if (!waitFor([&] { return settings->hasHydrated(); }))
        return 1;
    settings->setUseTriPaneLayout(false);
    if (!root.start())
        return 1;
    root.rootItem()->setSize(window.size());
    window.show();
    waitFor([&] { return window.isExposed(); });
    waitFor([] { return false; }, 500);
    const qint64 idleKiB = residentKiB();

    QElapsedTimer clock;
    clock.start();
    qint64 inStore = -1;
    qint64 firstFrame = -1;
    qint64 longestGap = 0;
    qint64 lastTurn = clock.nsecsElapsed();
    auto* threads = root.store<ThreadStore>();
    // The thread view builds its cards in a slot of the store's signal that runs before any slot
    // connected here: the document arrived in the loop turn after the last heartbeat before it.
    QObject::connect(threads, &ThreadStore::threadChanged, &window, [&] {
        if (inStore < 0 && !threads->postList().isEmpty())
            inStore = lastTurn;
    });
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (firstFrame < 0 && inStore >= 0 && findNamed(root.rootItem(), QStringLiteral("p%1").arg(kOp)))
            firstFrame = clock.nsecsElapsed();
    });
    // How long the event loop went without a turn: a blocked GUI thread shows here.
    QTimer heartbeat;
    heartbeat.setTimerType(Qt::PreciseTimer);
    QObject::connect(&heartbeat, &QTimer::timeout, &window, [&] {
        const qint64 now = clock.nsecsElapsed();
        longestGap = std::max(longestGap, now - lastTurn);
        lastTurn = now;
    });
    heartbeat.start(2);
    root.store<Router>()->navigate(QStringLiteral("/board/bench/thread/%1").arg(kOp));
    if (!waitFor([&] { return firstFrame >= 0; }, 60000)) {
        std::printf("the thread never drew its posts\n");
        return 1;
    }
    const double firstFrameMs = double(firstFrame - inStore) / 1e6;
    // Scroll through the replies so every kind of card is made, then let stray requests arrive.
    QQuickItem* list = findNamed(root.rootItem(), QStringLiteral("threadPostList"));
    for (int step = 0; list != nullptr && step < 60; ++step) {
        list->setProperty("contentY", list->property("contentY").toDouble() + 400);
        waitFor([] { return false; }, 20);
    }
    waitFor([] { return false; }, 1000);
    const qint64 openedKiB = residentKiB();

    std::printf("  document in store to first frame with posts: %.1f ms (goal: under 200 ms)\n",
                firstFrameMs);
    std::printf("  longest event-loop gap while opening and scrolling: %.1f ms\n", double(longestGap) / 1e6);
    std::printf("  resident memory: idle %lld KiB, after opening and scrolling %lld KiB, +%.1f MB (goal: "
                "under 300 MB)\n",
                idleKiB, openedKiB, double(openedKiB - idleKiB) / 1024.0);
    std::printf("  requests that reached a forbidden place: %lld%s\n", qint64(server.leaked.size()),
                server.leaked.isEmpty() ? "" : qPrintable(" (" + server.leaked.mid(0, 5).join(", ") + ")"));
    std::fflush(stdout);
    const int status = server.leaked.isEmpty() ? 0 : 2;
    QMetaObject::invokeMethod(
        &servingContext, [&] { served.reset(); }, Qt::BlockingQueuedConnection);
    serving.quit();
    serving.wait();
    return status;
}
