#pragma once

#include "host/qmlinstances.h"
#include "storage/persistedstore.h"
#include "ui/library/records/storedrecords.h"
#include "ui/library/stats/boardviewcounts.h"
#include "ui/library/stats/daystats.h"
#include "ui/library/stats/statssummary.h"

#include <QVariant>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>
#include <optional>

class StatsOverview;

// The usage statistics store "ostrivane-stats-v1": per local day, the threads opened, the boards
// visited and the seconds of finished sessions, plus all-time counts per board. Nothing is counted
// while tracking is off (the default). Saved: everything but the running session's start, so a
// session still running at exit is never credited.
class StatsStore : public PersistedStore {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("ui/library/stats/statsoverview.h")
    Q_PROPERTY(bool trackingEnabled READ trackingEnabled NOTIFY statsChanged)
    Q_PROPERTY(int defaultsRevision READ defaultsRevision NOTIFY statsChanged)
    Q_PROPERTY(qint64 totalSessions READ totalSessions NOTIFY statsChanged)
    Q_PROPERTY(qint64 totalSeconds READ totalSeconds NOTIFY statsChanged)
    // Epoch milliseconds, or null when no session runs.
    Q_PROPERTY(QVariant currentSessionStartedAt READ currentSessionStartedAtValue NOTIFY statsChanged)
    Q_PROPERTY(bool sessionRunning READ sessionRunning NOTIFY statsChanged)
    Q_PROPERTY(StatsOverview* overview READ overview CONSTANT)
public:
    static StatsStore* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<StatsStore>(engine);
    }
    static const QString storeName; // "ostrivane-stats-v1"
    static constexpr int currentDefaultsRevision = 2;
    static constexpr qsizetype maxDays = 400;
    static constexpr qint64 maxSessionSeconds = 14400;

    explicit StatsStore(PersistenceAdapter* storage, QObject* parent = nullptr,
                        EpochClock clock = systemClock());
    ~StatsStore() override;

    [[nodiscard]] bool trackingEnabled() const { return m_trackingEnabled; }
    [[nodiscard]] int defaultsRevision() const { return m_defaultsRevision; }
    [[nodiscard]] qint64 totalSessions() const { return m_totalSessions; }
    [[nodiscard]] qint64 totalSeconds() const { return m_totalSeconds; }
    [[nodiscard]] std::optional<qint64> currentSessionStartedAt() const { return m_sessionStartedAt; }
    [[nodiscard]] QVariant currentSessionStartedAtValue() const;
    [[nodiscard]] bool sessionRunning() const { return m_sessionStartedAt.has_value(); }
    [[nodiscard]] const DailyStats& daily() const { return m_daily; }
    [[nodiscard]] const BoardViewCounts& boardViews() const { return m_boardViews; }
    [[nodiscard]] StatsOverview* overview() const { return m_overview; }
    [[nodiscard]] qint64 now() const { return m_clock(); }
    // Replaces the clock of a running store (tests move time across a session the shell started).
    void setClock(EpochClock clock) { m_clock = std::move(clock); }
    // The running session's whole seconds so far, capped at 4 hours; 0 without a session.
    [[nodiscard]] qint64 liveSeconds() const;

    // On: tracking on and a session started. Off: the running session is ended (credited) first.
    Q_INVOKABLE void setTrackingEnabled(bool on);
    // Empties every count; tracking stays as it is and a running session is dropped uncredited.
    Q_INVOKABLE void resetStats();
    // Called by the shell when the application body is set up. Before the store has loaded the
    // call waits for the load, so the saved tracking switch decides it.
    Q_INVOKABLE void startSession();
    // Called by the shell when the application body is torn down: credits the session to the day
    // it ends on, at most 4 hours and never below 0 (clock changes).
    Q_INVOKABLE void endSession();
    // The board page, each time its board changes. Empty ids are ignored.
    Q_INVOKABLE void trackBoardVisit(const QString& boardId);
    // The thread view, each time its board or thread changes. Empty ids are ignored.
    Q_INVOKABLE void trackThreadView(const QString& boardId);

    [[nodiscard]] StatsSummary summary() const;
    // The summary as a script value: see StatsSummary::toVariant.
    Q_INVOKABLE QVariantMap getSummary() const;

    [[nodiscard]] boost::json::object state() const override;

signals:
    // Any field changed (by an action or by the load).
    void statsChanged();

protected:
    void setState(boost::json::object next) override;
    // Everything but currentSessionStartedAt.
    [[nodiscard]] boost::json::object partialize(boost::json::object state) const override;
    // Installations saved before revision 2, which tracked by default, are switched off when they
    // never recorded anything.
    [[nodiscard]] boost::json::object merge(const boost::json::object* saved,
                                            boost::json::object current) const override;
    void afterLoad(const QString& error) override;

private:
    // Today's bucket, created when missing.
    DayStats& today();
    // Keeps the 400 most recent days.
    void prune();
    void changed();

    EpochClock m_clock;
    int m_defaultsRevision = currentDefaultsRevision;
    bool m_trackingEnabled = false;
    DailyStats m_daily;
    BoardViewCounts m_boardViews;
    qint64 m_totalSessions = 0;
    qint64 m_totalSeconds = 0;
    std::optional<qint64> m_sessionStartedAt;
    bool m_startPending = false;
    StatsOverview* m_overview;
};
