#pragma once

#include <QObject>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class StatsDayListModel;
class StatsStore;
class StatsTopBoardListModel;

// What the stats view draws, computed from the store's summary: the period cards, the streaks, a
// chart of the last 14 days and the top boards as bars. Recomputed on every change of the store
// and, while a session runs, every 10 seconds so the live time moves.
class StatsOverview : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
    Q_MOC_INCLUDE("ui/library/stats/statsdaylistmodel.h")
    Q_MOC_INCLUDE("ui/library/stats/statstopboardlistmodel.h")
    // [{title, icon, iconColor, lines: [{label, value}]}] for "Today", "This Week", "All Time".
    Q_PROPERTY(QVariantList periodCards READ periodCards NOTIFY changed)
    // [{label, value}]: current streak, longest streak, total sessions.
    Q_PROPERTY(QVariantList streakLines READ streakLines NOTIFY changed)
    // "threads" or "time": what the daily chart's bars measure.
    Q_PROPERTY(QString chartMetric READ chartMetric WRITE setChartMetric NOTIFY changed)
    Q_PROPERTY(QString chartTitle READ chartTitle NOTIFY changed)
    // The value axis, bottom first: [{text, fraction}] with fraction the height share, 0 to 1.
    Q_PROPERTY(QVariantList chartTicks READ chartTicks NOTIFY changed)
    Q_PROPERTY(StatsDayListModel* days READ days CONSTANT)
    Q_PROPERTY(StatsTopBoardListModel* topBoards READ topBoards CONSTANT)
    Q_PROPERTY(bool hasTopBoards READ hasTopBoards NOTIFY changed)
public:
    static constexpr int chartDays = 14;
    static constexpr int liveRefreshMs = 10'000;

    StatsOverview(StatsStore& store, QObject* parent = nullptr);

    [[nodiscard]] QVariantList periodCards() const { return m_periodCards; }
    [[nodiscard]] QVariantList streakLines() const { return m_streakLines; }
    [[nodiscard]] QString chartMetric() const { return m_chartMetric; }
    void setChartMetric(const QString& metric);
    [[nodiscard]] QString chartTitle() const;
    [[nodiscard]] QVariantList chartTicks() const { return m_chartTicks; }
    [[nodiscard]] StatsDayListModel* days() const { return m_days; }
    [[nodiscard]] StatsTopBoardListModel* topBoards() const { return m_topBoards; }
    [[nodiscard]] bool hasTopBoards() const;
    [[nodiscard]] bool isLiveRefreshActive() const { return m_liveTimer.isActive(); }

    // Recomputes everything from the store now.
    Q_INVOKABLE void refresh();

signals:
    void changed();

private:
    void refreshChart();

    StatsStore& m_store;
    QString m_chartMetric = QStringLiteral("threads");
    QVariantList m_periodCards;
    QVariantList m_streakLines;
    QVariantList m_chartTicks;
    StatsDayListModel* m_days;
    StatsTopBoardListModel* m_topBoards;
    QTimer m_liveTimer;
};
