// Post cards of the sample proxy's 1,500-post thread (/bench/thread/1500), created and laid out one
// after another offscreen with the real QML, as a list view creates its delegates while scrolling.
// Prints the time per card (median and slowest 1 %) with the drawn comments built by the cards
// themselves, then with them already built.
#include "app/uiroot.h"
#include "host/host.h"
#include "sites/threadstore.h"
#include "ui/reading/post/postcardlistmodel.h"
#include "ui/reading/post/postview.h"
#include "ui/reading/thread/threadcards.h"
#include "ui/settings/theme.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <qcoro/qcorotask.h>

namespace {

constexpr const char* kBoard = "bench";
constexpr qint64 kThread = 1500;

// Positioners lay out in the next frame; a list view asks for the size at once, so lay out now,
// innermost first.
void layOut(QQuickItem* item) {
    for (QQuickItem* child : item->childItems())
        layOut(child);
    if (item->metaObject()->indexOfMethod("forceLayout()") >= 0)
        QMetaObject::invokeMethod(item, "forceLayout");
}

struct Figures {
    double median = 0;
    double slowest1 = 0;
    double total = 0;
};

Figures measure(QQmlComponent& component, QQuickItem* host, ThreadCards& cards, int count) {
    QList<double> times;
    times.reserve(count);
    double height = 0;
    for (int row = 0; row < count; ++row) {
        PostView* view = cards.viewAt(row);
        QElapsedTimer timer;
        timer.start();
        const QVariantMap properties{{"view", QVariant::fromValue<QObject*>(view)},
                                     {"thread", QVariant::fromValue<QObject*>(&cards)},
                                     {"replyCount", cards.replyCount(view->no())},
                                     {"firstBacklinkPostNo", cards.firstReply(view->no())},
                                     {"canJumpToBacklink", true},
                                     {"width", host->width()}};
        auto* card =
            qobject_cast<QQuickItem*>(component.createWithInitialProperties(properties, qmlContext(host)));
        if (card == nullptr) {
            std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
            std::exit(1);
        }
        card->setParentItem(host);
        layOut(card);
        height += card->implicitHeight();
        times.append(double(timer.nsecsElapsed()) / 1e6);
        delete card;
    }
    std::sort(times.begin(), times.end());
    Figures figures;
    figures.median = times.at(times.size() / 2);
    figures.slowest1 = times.at(std::min<qsizetype>(times.size() - 1, qsizetype(times.size() * 0.99)));
    for (double time : times)
        figures.total += time;
    if (height <= 0)
        std::fprintf(stderr, "cards had no height\n");
    return figures;
}

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dir;
    const QString endpoints = dir.filePath("endpoints.json");
    QProcess proxy;
    proxy.start(QStringLiteral(OSTRIVANE_SAMPLE_PROXY), {"--port", "0", "--write-endpoints", endpoints});
    if (!proxy.waitForReadyRead(20000)) {
        std::fprintf(stderr, "the sample proxy did not start\n");
        return 1;
    }
    QFile file(endpoints);
    EndpointConfig config = EndpointConfig::buildDefaults();
    if (!file.open(QIODevice::ReadOnly) || config.applyJson(file.readAll())) {
        std::fprintf(stderr, "no endpoints file\n");
        return 1;
    }
    Host host(std::move(config), dir.filePath("data"));
    UiRoot::registerQmlTypes();
    QQuickWindow window;
    window.resize(900, 1000);
    UiRoot root(host, &window, QStringLiteral("/"));
    if (!root.start())
        return 1;
    auto* threads = root.store<ThreadStore>();
    auto load =
        threads->fetchThreadTask(QString::fromLatin1(kBoard), kThread, false, QStringLiteral("4chan"));
    QCoro::waitFor(load);
    auto* cards = root.store<ThreadCards>();
    const int count = cards->model()->rowCount();
    if (count == 0) {
        std::fprintf(stderr, "the thread did not load: %s\n", qPrintable(threads->error()));
        return 1;
    }

    QQuickItem cardHost(window.contentItem());
    cardHost.setWidth(860);
    QQmlEngine::setContextForObject(&cardHost, root.engine()->rootContext());
    QQmlComponent component(root.engine(),
                            QUrl(QStringLiteral("qrc:/Ostrivane/qml/reading/post/PostCard.qml")));
    while (component.isLoading())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (!component.isReady()) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        return 1;
    }

    const Figures cold = measure(component, &cardHost, *cards, count);
    // Every drawn comment now exists (built by the first pass); build any missing in the look shown.
    const Theme* theme = root.store<Theme>();
    // The look CommentView asks for: its line height is that of 0.95 rem text.
    cards->buildComments(
        {theme->accent(), true, qRound(theme->lineHeight() * 0.95 * theme->rootPixelSize())});
    const Figures warm = measure(component, &cardHost, *cards, count);

    std::printf("post cards of /%s/thread/%lld: %d cards\n", kBoard, kThread, count);
    std::printf("comment built by the card:   median %.3f ms, slowest 1%% %.3f ms, total %.0f ms\n",
                cold.median, cold.slowest1, cold.total);
    std::printf("comment already built:       median %.3f ms, slowest 1%% %.3f ms, total %.0f ms\n",
                warm.median, warm.slowest1, warm.total);
    proxy.terminate();
    proxy.waitForFinished(5000);
    return 0;
}
