/*
 * Turns a stream of scroll offsets into show and hide decisions for a header. handleScrollTop
 * derives distance and speed from the previous sample, drops samples that should not count, and
 * adds up the rest per direction until a threshold is passed. Toggles go through setHeaderVisible,
 * and resetHeader starts the history afresh.
 */
#include "ui/viewstate/autohideheader.h"

#include <chrono>
#include <cmath>

// Values follow the field order of Params; all are doubles, so a swapped pair would still compile.
const AutoHideHeader::Params AutoHideHeader::catalogParams{124, 76, 168, 36, 340, 1.2, 140, 20, 0.08};
const AutoHideHeader::Params AutoHideHeader::threadParams{128, 72, 160, 36, 340, 1.2, 220, 20, 0.08};

namespace {

qint64 steadyMilliseconds() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

AutoHideHeader::AutoHideHeader(QObject* parent)
    : QObject(parent)
    , m_clock(steadyMilliseconds)
    , m_lastTick(m_clock()) {}

void AutoHideHeader::setClock(Clock clock) {
    m_clock = std::move(clock);
    m_lastTick = m_clock();
}

void AutoHideHeader::setProfile(const QString& profile) {
    if (profile == m_profile)
        return;
    m_profile = profile;
    // Any name other than "thread" selects the catalog thresholds.
    m_params = profile == QLatin1String("thread") ? threadParams : catalogParams;
    emit profileChanged();
}

void AutoHideHeader::handleScrollTop(double offset) {
    const qint64 now = m_clock();
    const double top = std::max(0.0, offset);
    const double delta = top - m_lastScrollTop;
    // At least 1 ms, so two events in the same millisecond do not divide by zero.
    const double elapsed = std::max<double>(1, double(now - m_lastTick));
    const double velocity = std::abs(delta) / elapsed;
    // Stored before the early returns, so an ignored sample still becomes the base of the next
    // delta and a jump is not counted later.
    m_lastScrollTop = top;
    m_lastTick = now;

    // Near the top the header shows regardless of cooldown and speed.
    if (top <= m_params.forceShowTopPx) {
        m_downDistance = 0;
        m_upDistance = 0;
        m_direction = Direction::None;
        if (!m_headerVisible) {
            setHeaderVisible(true);
            m_lastToggleAt = now;
        }
        return;
    }
    if (std::abs(delta) < m_params.scrollDeltaEpsilon)
        return;
    if (std::abs(delta) >= m_params.ignoreLargeDeltaPx) {
        m_downDistance = 0;
        m_upDistance = 0;
        m_direction = Direction::None;
        return;
    }
    // Distance scrolled during the cooldown is discarded, so it cannot add to the next toggle.
    if (double(now - m_lastToggleAt) < m_params.toggleCooldownMs) {
        m_downDistance = 0;
        m_upDistance = 0;
        return;
    }
    // Speed is that of the latest event only; slow events still add distance.
    const bool fastEnough = velocity >= m_params.minToggleVelocityPxPerMs;
    if (delta > 0) {
        m_downDistance += delta;
        m_upDistance = 0;
        if (m_downDistance >= m_params.directionLockPx)
            m_direction = Direction::Down;
        // With catalog values, past the cooldown, 50 px steps every 16 ms from offset 100 hide the
        // header on the third: 150 px down, offset 250.
        if (m_headerVisible && top > m_params.minScrollTopToHide && m_direction == Direction::Down &&
            m_downDistance >= m_params.hideAfterDownPx && fastEnough) {
            setHeaderVisible(false);
            m_lastToggleAt = now;
            m_downDistance = 0;
            m_direction = Direction::None;
        }
        return;
    }
    m_upDistance += -delta;
    m_downDistance = 0;
    if (m_upDistance >= m_params.directionLockPx)
        m_direction = Direction::Up;
    if (!m_headerVisible && m_direction == Direction::Up && m_upDistance >= m_params.showAfterUpPx &&
        fastEnough) {
        setHeaderVisible(true);
        m_lastToggleAt = now;
        m_upDistance = 0;
        m_direction = Direction::None;
    }
}

void AutoHideHeader::resetHeader() {
    const qint64 now = m_clock();
    m_lastScrollTop = 0;
    m_lastTick = now;
    // Starts a cooldown even if the header was already visible.
    m_lastToggleAt = now;
    m_downDistance = 0;
    m_upDistance = 0;
    m_direction = Direction::None;
    setHeaderVisible(true);
}

void AutoHideHeader::setHeaderVisible(bool visible) {
    if (visible == m_headerVisible)
        return;
    m_headerVisible = visible;
    emit headerVisibleChanged();
}
