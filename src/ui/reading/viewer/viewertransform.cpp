/*
 * Turns wheel, key, double-click, drag and rotate gestures into the zoom, pan and rotation numbers
 * of the picture. The gestures work out a target and hand zoom, pan and panning to private
 * setters, which emit signals only on a change, so zooming further at a limit stays quiet. A drag
 * runs in the order pressPan, movePan, endPan, since each move is measured from the positions
 * stored at the press.
 */
#include "ui/reading/viewer/viewertransform.h"

#include <QtMath>
#include <algorithm>
#include <cmath>

QString ViewerTransform::fitTitle() const {
    return m_fills ? QStringLiteral("Fit to screen") : QStringLiteral("Fill width");
}

QString ViewerTransform::zoomText() const {
    return QString::number(qRound64(m_zoom * 100)) + u'%';
}

int ViewerTransform::cursorShape() const {
    if (m_panning)
        return Qt::ClosedHandCursor;
    return m_zoom > 1 ? Qt::OpenHandCursor : Qt::ArrowCursor;
}

void ViewerTransform::setBoxSize(QSizeF size) {
    if (size == m_boxSize)
        return;
    m_boxSize = size;
    emit frameChanged();
}

QSizeF ViewerTransform::frameSize() const {
    // An 800x600 box gives a 600x800 frame at 90 or 270 degrees.
    return m_rotation % 180 != 0 ? m_boxSize.transposed() : m_boxSize;
}

void ViewerTransform::wheel(double deltaY) {
    // A step in and a step out do not cancel: 1 becomes 1.1, then 0.99.
    setZoom(std::clamp(m_zoom * (deltaY < 0 ? wheelInFactor : wheelOutFactor), minZoom, maxZoom));
}

void ViewerTransform::zoomIn() {
    setZoom(std::min(m_zoom * keyFactor, maxZoom));
}

void ViewerTransform::zoomOut() {
    setZoom(std::max(m_zoom / keyFactor, minZoom));
}

void ViewerTransform::resetZoom() {
    setZoom(1);
    setPan(0, 0);
}

void ViewerTransform::doubleClick(double offsetX, double offsetY) {
    if (m_zoom <= doubleClickThreshold) {
        setZoom(doubleClickZoom);
        setPan(doubleClickPanFactor * offsetX, doubleClickPanFactor * offsetY);
    } else {
        resetZoom();
    }
}

bool ViewerTransform::pressPan(double x, double y) {
    if (m_zoom <= 1)
        return false;
    m_startPanX = m_panX;
    m_startPanY = m_panY;
    m_startPointerX = x;
    m_startPointerY = y;
    setPanning(true);
    return true;
}

void ViewerTransform::movePan(double x, double y) {
    if (!m_panning)
        return;
    // Measured from the press rather than the last move, so skipped or repeated events add no
    // drift.
    setPan(m_startPanX + (x - m_startPointerX), m_startPanY + (y - m_startPointerY));
}

void ViewerTransform::endPan() {
    setPanning(false);
}

void ViewerTransform::rotate() {
    m_rotation = (m_rotation + 90) % 360;
    emit rotationChanged();
    emit frameChanged();
}

void ViewerTransform::toggleFit() {
    m_fills = !m_fills;
    emit fitModeChanged();
}

void ViewerTransform::resetForItem() {
    setPanning(false);
    resetZoom();
    if (m_rotation != 0) {
        m_rotation = 0;
        emit rotationChanged();
        emit frameChanged();
    }
}

void ViewerTransform::setZoom(double zoom) {
    // The comparison is relative, which works because zoom never comes near zero.
    if (qFuzzyCompare(zoom, m_zoom))
        return;
    const bool wasZoomedIn = m_zoom > 1;
    m_zoom = zoom;
    emit zoomChanged();
    // The cursor depends only on which side of 1 the zoom lies.
    if (wasZoomedIn != (m_zoom > 1))
        emit cursorChanged();
}

void ViewerTransform::setPan(double x, double y) {
    if (x == m_panX && y == m_panY)
        return;
    m_panX = x;
    m_panY = y;
    emit panChanged();
}

void ViewerTransform::setPanning(bool panning) {
    if (panning == m_panning)
        return;
    m_panning = panning;
    emit panningChanged();
    emit cursorChanged();
}
