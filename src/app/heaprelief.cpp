#include "app/heaprelief.h"

#include <QLoggingCategory>
#include <QQuickWindow>
#include <QTimer>

#ifdef __GLIBC__
#include <malloc.h>
#endif

Q_LOGGING_CATEGORY(lcHeapRelief, "ostrivane.memory", QtWarningMsg)

namespace {

constexpr int stillMs = 2000;
// A blinking cursor or a spinner draws a few frames in the still window; it stays still.
constexpr int stillFrames = 8;
// About two seconds of scrolling or animation since the last relief make it worth walking the heap.
constexpr int busyFrames = 120;

} // namespace

HeapRelief::HeapRelief(QQuickWindow* window, QObject* parent)
    : QObject(parent)
    , m_still(new QTimer(this)) {
    m_still->setSingleShot(true);
    m_still->setInterval(stillMs);
    connect(m_still, &QTimer::timeout, this, &HeapRelief::checkStill);
    // Frames may be swapped on the render thread: the slot runs here, queued.
    connect(window, &QQuickWindow::frameSwapped, this, &HeapRelief::frameDrawn);
}

void HeapRelief::frameDrawn() {
    ++m_framesInWindow;
    ++m_busyFrames;
    if (!m_still->isActive())
        m_still->start();
}

void HeapRelief::checkStill() {
    const bool still = m_framesInWindow <= stillFrames;
    m_framesInWindow = 0;
    if (!still) {
        // Look again when this spell may be over, whether or not another frame comes.
        m_still->start();
        return;
    }
    if (m_busyFrames < busyFrames)
        return;
    m_busyFrames = 0;
    ++m_reliefs;
#ifdef __GLIBC__
    malloc_trim(0);
    qCDebug(lcHeapRelief) << "gave free heap back after a busy spell";
#endif
}
