#pragma once
// What the reading benchmarks share: waiting on the event loop, resident memory and a picture to
// serve.

#include "host/endpointconfig.h"

#include <QBuffer>
#include <QColor>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <functional>

// Before the application exists: offscreen unless a platform is named, and frames drawn as soon as
// they are asked for, so the figures are the work and not a pacing timer.
inline void useImmediateFrames() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("QT_QPA_UPDATE_IDLE_TIME", "0");
}

// Runs the event loop until done() holds; false after timeoutMs. It waits in a running QEventLoop,
// as the program does: processEvents() outside any loop never delivers deleteLater(), so released
// delegates would pile up and the memory figures would lie.
inline bool waitFor(const std::function<bool()>& done, int timeoutMs = 20000) {
    if (done())
        return true;
    QEventLoop loop;
    bool met = false;
    QTimer check;
    check.setTimerType(Qt::PreciseTimer);
    check.setInterval(1);
    QObject::connect(&check, &QTimer::timeout, &loop, [&] {
        if (done()) {
            met = true;
            loop.quit();
        }
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    check.start();
    loop.exec();
    return met;
}

// The item below `item` (itself included) with this object name, or null.
inline QQuickItem* findNamed(QQuickItem* item, const QString& name) {
    if (item == nullptr)
        return nullptr;
    if (item->objectName() == name)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = findNamed(child, name))
            return found;
    return nullptr;
}

// VmRSS of this process in KiB; -1 when unknown. /proc files report no size: read them whole.
inline qint64 residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return -1;
}

// A 250 × 188 JPEG thumbnail, a gradient between two colours.
inline QByteArray thumbnailJpeg(const QColor& from, const QColor& to) {
    QImage image(250, 188, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient gradient(0, 0, 250, 188);
    gradient.setColorAt(0, from);
    gradient.setColorAt(1, to);
    painter.fillRect(image.rect(), gradient);
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG", 80);
    return bytes;
}

// The build's endpoints with the proxy and every picture host on the benchmark's own server, so
// nothing leaves the machine.
inline EndpointConfig loopbackEndpoints(const QString& origin) {
    EndpointConfig config = EndpointConfig::buildDefaults();
    const auto error = config.applyJson(
        QStringLiteral(R"({"proxyOrigin":"%1","imageBaseUrl":"%1/media","youtubeThumbnailBaseUrl":"%1/yt",)"
                       R"("staticBaseUrl":"%1/static"})")
            .arg(origin)
            .toUtf8());
    Q_ASSERT(!error);
    return config;
}

// Times a change until the frame showing it is swapped.
struct FrameClock {
    QQuickWindow& window;
    bool swapped = false;
    explicit FrameClock(QQuickWindow& w)
        : window(w) {
        QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [this] { swapped = true; });
    }
    // Milliseconds from the change to its frame; -1 when no frame came within 5 s.
    double time(const std::function<void()>& change) {
        swapped = false;
        QElapsedTimer frame;
        frame.start();
        change();
        window.update();
        if (!waitFor([this] { return swapped; }, 5000))
            return -1;
        return double(frame.nsecsElapsed()) / 1e6;
    }
};
