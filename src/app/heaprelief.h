#pragma once

#include <QObject>

class QQuickWindow;
class QTimer;

// Gives the heap's free pages back to the system once the window goes still after a busy spell.
// glibc keeps memory freed in the middle of its heap: after scrolling a long thread that is tens
// of megabytes of cards long gone, which the reader would otherwise see held until the program
// quits. Elsewhere than glibc it does nothing.
class HeapRelief : public QObject {
    Q_OBJECT
public:
    explicit HeapRelief(QQuickWindow* window, QObject* parent = nullptr);

    [[nodiscard]] int reliefCount() const { return m_reliefs; }

private:
    void frameDrawn();
    void checkStill();

    QTimer* m_still;
    int m_framesInWindow = 0; // frames since the still check was last armed
    int m_busyFrames = 0;     // frames since the last relief
    int m_reliefs = 0;
};
