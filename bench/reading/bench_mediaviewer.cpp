// The media viewer paging through 400 sample pictures offscreen with the real QML against the
// sample proxy (distinct tim values map onto the proxy's picture files, so every URL differs).
// Prints the time from `next` to the first frame that draws the new item's full-size picture,
// with the neighbour already decoded and without, and the resident memory after every 50 items and
// at the end against after the first 50.
//
//   bench_mediaviewer [--items N]
#include "benchsupport.h"
#include "framestats.h"

#include "app/decodedpictures.h"
#include "app/uiroot.h"
#include "host/host.h"
#include "ui/reading/viewer/mediaviewerstate.h"
#include "ui/viewstate/mediaviewerstore.h"

#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <boost/json/parse.hpp>
#include <cstdio>

namespace {

// The proxy's picture kinds by the tim's last digit: landscape, portrait and wide JPEGs, a PNG.
constexpr const char* pictureExtensions[] = {".jpg", ".jpg", ".jpg", ".png"};

QList<MediaItem> samplePictures(const QString& mediaBase, int count) {
    QList<MediaItem> items;
    for (int i = 0; i < count; ++i) {
        const int kind = i % 4;
        const qint64 tim = 1717000000000 + qint64(i) * 10 + kind;
        const QString ext = QLatin1String(pictureExtensions[kind]);
        const QJsonObject json{{"no", 1000 + i},
                               {"resto", 999},
                               {"tim", tim},
                               {"ext", ext},
                               {"filename", QStringLiteral("picture-%1").arg(i)}};
        MediaItem item;
        item.post = Post(boost::json::parse(QJsonDocument(json).toJson().toStdString()).as_object());
        item.url = QStringLiteral("%1/bench/%2%3").arg(mediaBase).arg(tim).arg(ext);
        item.thumbnailUrl = QStringLiteral("%1/bench/%2s.jpg").arg(mediaBase).arg(tim);
        item.type = QStringLiteral("image");
        item.boardId = QStringLiteral("bench");
        item.filename = item.post.filename();
        items << item;
    }
    return items;
}

QQuickItem* named(QQuickItem* item, const QString& name) {
    if (item == nullptr)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = named(child, name))
            return found;
    return nullptr;
}

struct Step {
    bool preloaded = false;
    double ms = -1;
    int frames = 0; // frames drawn from `next` up to and including the one with the picture
};

} // namespace

int main(int argc, char** argv) {
    useImmediateFrames();
    QGuiApplication app(argc, argv);
    int count = 400;
    const QStringList args = app.arguments();
    if (const auto at = args.indexOf("--items"); at > 0 && at + 1 < args.size())
        count = std::max(2, args.at(at + 1).toInt());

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
    const QString mediaBase = config.imageBaseUrl;
    Host host(std::move(config), dir.filePath("data"));
    UiRoot::registerQmlTypes();
    QQuickWindow window;
    window.resize(1200, 800);
    UiRoot root(host, &window, QStringLiteral("/settings"));
    if (!root.start())
        return 1;
    root.rootItem()->setSize(window.size());
    window.show();
    waitFor([&] { return window.isExposed(); });

    auto* store = root.store<MediaViewerStore>();
    auto* pictures = root.store<DecodedPictures>();
    const QList<MediaItem> items = samplePictures(mediaBase, count);
    int swaps = 0;
    // The frame (counted from the start) in which the awaited picture was first drawn.
    QString awaitedUrl;
    int drawnAt = -1;
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        ++swaps;
        QQuickItem* full = named(root.rootItem(), QStringLiteral("viewerFullSize"));
        if (drawnAt < 0 && !awaitedUrl.isEmpty() && full != nullptr &&
            full->property("source").toString() == pictures->sourceOf(awaitedUrl) &&
            full->property("status").toInt() == 1 && full->opacity() > 0)
            drawnAt = swaps;
    });
    // The full-size layer shows the item's decoded picture (visible, possibly fading in), and a
    // frame drew it.
    const auto drawn = [&](const QString& url, int swapsBefore) {
        QQuickItem* full = named(root.rootItem(), QStringLiteral("viewerFullSize"));
        const QString source = pictures->sourceOf(url);
        return full != nullptr && !source.isEmpty() && full->property("source").toString() == source &&
               full->property("status").toInt() == 1 && full->opacity() > 0 && swaps > swapsBefore;
    };

    std::printf("media viewer, %d sample pictures, 1200 x 800 offscreen (%s)\n", count,
                qPrintable(QGuiApplication::platformName()));
    store->openMedia(items, 0);
    if (!waitFor([&] { return drawn(items.at(0).url, 0); })) {
        std::fprintf(stderr, "the first picture was not drawn\n");
        return 1;
    }
    std::printf("%-8s %10s %12s\n", "items", "VmRSS MB", "decoded kept");
    std::printf("%-8d %10.1f %12d\n", 1, (double(residentKiB()) / 1024), pictures->keptCount());

    // First half: wait for the neighbour's preload before each step. Second half: step as soon as
    // the current picture is drawn, so the neighbour may still be loading.
    QList<Step> steps;
    qint64 after50KiB = 0;
    for (int index = 1; index < count; ++index) {
        const QString url = items.at(index).url;
        const bool patient = index < count / 2;
        if (patient)
            waitFor([&] { return !pictures->sourceOf(url).isEmpty(); });
        Step step;
        step.preloaded = !pictures->sourceOf(url).isEmpty();
        const int swapsBefore = swaps;
        awaitedUrl = url;
        drawnAt = -1;
        QElapsedTimer clock;
        clock.start();
        store->next();
        if (waitFor([&] { return drawn(url, swapsBefore) && drawnAt > 0; })) {
            step.ms = double(clock.nsecsElapsed()) / 1e6;
            step.frames = drawnAt - swapsBefore;
        }
        steps << step;
        if ((index + 1) % 50 == 0) {
            const qint64 resident = residentKiB();
            if (index + 1 == 50)
                after50KiB = resident;
            std::printf("%-8d %10.1f %12d\n", index + 1, (double(resident) / 1024), pictures->keptCount());
        }
    }
    waitFor([] { return false; }, 300);
    if (after50KiB > 0)
        std::printf("after all %d items %+.1f MB against after the first 50 (goal within 10 MB)\n", count,
                    double(residentKiB() - after50KiB) / 1024.0);

    std::printf("\n%-26s %6s %10s %10s %10s %14s\n", "next -> full size drawn", "steps", "median ms",
                "p90 ms", "worst ms", "in 1st frame");
    for (bool preloaded : {true, false}) {
        QList<double> times;
        int missed = 0;
        int firstFrame = 0;
        for (const Step& step : std::as_const(steps)) {
            if (step.preloaded != preloaded)
                continue;
            if (step.ms < 0)
                ++missed;
            else
                times << step.ms;
            firstFrame += step.frames == 1 ? 1 : 0;
        }
        const QByteArray inFirstFrame = QStringLiteral("%1 of %2").arg(firstFrame).arg(times.size()).toUtf8();
        const QByteArray never =
            missed > 0 ? QStringLiteral("  (%1 never drawn)").arg(missed).toUtf8() : QByteArray();
        std::printf("%-26s %6lld %10.2f %10.2f %10.2f %14s%s\n",
                    preloaded ? "neighbour preloaded" : "not preloaded", qlonglong(times.size()),
                    percentile(times, 0.5), percentile(times, 0.9),
                    times.isEmpty() ? 0.0 : *std::max_element(times.cbegin(), times.cend()),
                    inFirstFrame.constData(), never.constData());
    }
    proxy.terminate();
    proxy.waitForFinished(5000);
    return 0;
}
