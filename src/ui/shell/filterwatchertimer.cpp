/*
 * Repeats a check-then-scan step on a timer that keeps running while the window is hidden; only
 * the step is skipped.
 */
#include "ui/shell/filterwatchertimer.h"

FilterWatcherTimer::FilterWatcherTimer(Check anyRuleEnabled, Scan scanAll, QObject* parent, int interval)
    : QObject(parent)
    , m_anyRuleEnabled(std::move(anyRuleEnabled))
    , m_scanAll(std::move(scanAll)) {
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, [this] { tick(); });
}

void FilterWatcherTimer::setWindowVisible(bool visible) {
    if (m_windowVisible == visible)
        return;
    // Becoming visible does not tick by itself: a skipped scan waits for the next timeout.
    m_windowVisible = visible;
    emit windowVisibleChanged();
}

void FilterWatcherTimer::start() {
    m_timer.start();
    tick();
}

void FilterWatcherTimer::stop() {
    m_timer.stop();
}

bool FilterWatcherTimer::tick() {
    ++m_ticks;
    if (!m_windowVisible)
        return false;
    if (!m_anyRuleEnabled || !m_anyRuleEnabled())
        return false;
    // Counted only past both checks, whereas m_ticks also counts skipped ticks.
    ++m_scans;
    if (m_scanAll)
        m_scanAll();
    return true;
}
