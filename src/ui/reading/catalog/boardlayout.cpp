/*
 * Saves the catalog column's width while its handle is dragged, and works out from the page width
 * whether two columns fit.
 */
#include "ui/reading/catalog/boardlayout.h"

#include "ui/settings/settingsstore.h"

#include <algorithm>

BoardLayout::BoardLayout(SettingsStore& settings, QObject* parent)
    : QObject(parent)
    , m_settings(settings) {}

QString BoardLayout::paletteKeyHint() {
#ifdef Q_OS_MACOS
    return QStringLiteral("⌘K");
#else
    return QStringLiteral("Ctrl+K");
#endif
}

// Measured from where the drag began, not from the last move, so overshoot has to be undone before
// the width changes again: start 500 at x 500, pointer at 800 gives 800, clamped to 720.
double BoardLayout::clampedWidth(double startWidth, double startX, double x) {
    return std::clamp(startWidth + (x - startX), minPaneWidth, maxPaneWidth);
}

bool BoardLayout::stacksPanes(double pageWidth) {
    return pageWidth < minPaneWidth + handleWidth + minThreadPaneWidth;
}

// A 1000 px page has 1000 − 8 − 460 = 532 px of room, so a saved 600 shows as 532; the saved value
// itself stays 600.
double BoardLayout::catalogWidthIn(double pageWidth, double savedWidth) {
    const double room = pageWidth - handleWidth - minThreadPaneWidth;
    return std::min(savedWidth, std::max(minPaneWidth, room));
}

void BoardLayout::beginDrag(double x) {
    m_startX = x;
    m_startWidth = m_settings.catalogPaneWidth();
    if (!m_dragging) {
        m_dragging = true;
        emit draggingChanged();
    }
}

// Moves outside a drag are ignored, since the anchor from beginDrag would be stale.
void BoardLayout::dragTo(double x) {
    if (m_dragging)
        m_settings.setCatalogPaneWidth(clampedWidth(m_startWidth, m_startX, x));
}

void BoardLayout::endDrag() {
    if (!m_dragging)
        return;
    m_dragging = false;
    emit draggingChanged();
}
