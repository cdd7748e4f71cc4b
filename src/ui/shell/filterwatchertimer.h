#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

// The shell's filter-watcher timer, one of its application-wide timers: once when started and then
// every 120 000 ms, it skips while the window is hidden (hidden or minimised, as a web page's document
// is hidden) and otherwise asks for a scan when at least one saved search is enabled. "Scan Now" in
// the view does not go through it and scans regardless.
//
// It knows neither the window nor the store: the window's visibility is handed in (setWindowVisible)
// and the rule check and the scan are functions, so it is tested headless.
class FilterWatcherTimer : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool windowVisible READ windowVisible WRITE setWindowVisible NOTIFY windowVisibleChanged)
public:
    static constexpr int intervalMs = 120000;

    using Check = std::function<bool()>;
    using Scan = std::function<void()>;

    FilterWatcherTimer(Check anyRuleEnabled, Scan scanAll, QObject* parent = nullptr,
                       int interval = intervalMs);

    [[nodiscard]] bool windowVisible() const { return m_windowVisible; }
    void setWindowVisible(bool visible);

    // Ticks at once, then every interval until stopped.
    void start();
    void stop();
    [[nodiscard]] bool isActive() const { return m_timer.isActive(); }
    [[nodiscard]] int interval() const { return m_timer.interval(); }

    // One tick: returns whether it asked for a scan.
    bool tick();

    [[nodiscard]] int ticks() const { return m_ticks; }
    [[nodiscard]] int scansRequested() const { return m_scans; }

signals:
    void windowVisibleChanged();

private:
    Check m_anyRuleEnabled;
    Scan m_scanAll;
    QTimer m_timer;
    bool m_windowVisible = true;
    int m_ticks = 0;
    int m_scans = 0;
};
