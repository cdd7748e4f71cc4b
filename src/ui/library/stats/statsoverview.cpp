/*
 * Turns the store's summary and daily counts into ready-to-draw values: cards, streak lines, axis
 * ticks and rows for two list models. A store change or a timer tick leads to a full refresh,
 * while a metric change rebuilds the chart alone. Both paths announce the result with one signal
 * after the values are in place. The list models live as long as this object and are updated in
 * place, so views can hold on to them.
 */
#include "ui/library/stats/statsoverview.h"

#include "ui/library/stats/localdatekey.h"
#include "ui/library/stats/statsdaylistmodel.h"
#include "ui/library/stats/statsstore.h"
#include "ui/library/stats/statstopboardlistmodel.h"
#include "ui/viewstate/rowsync.h"

#include <QDateTime>
#include <QLocale>
#include <array>
#include <cmath>

namespace {

const QString threadsMetric = QStringLiteral("threads");
const QString timeMetric = QStringLiteral("time");
// Counts intervals, so an axis shows up to five labels including zero.
constexpr qint64 maxTicks = 4;

QVariantMap line(const QString& label, const QString& value) {
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}

QVariantMap card(const QString& title, const QString& icon, const QString& iconColor,
                 const StatsPeriod& period) {
    return {{QStringLiteral("title"), title},
            {QStringLiteral("icon"), icon},
            {QStringLiteral("iconColor"), iconColor},
            {QStringLiteral("lines"),
             QVariantList{
                 line(QStringLiteral("Threads viewed"), QString::number(period.threadsViewed)),
                 line(QStringLiteral("Boards visited"), QString::number(period.boardsVisited)),
                 line(QStringLiteral("Time spent"), StatsSummary::formatDuration(period.secondsSpent))}}};
}

QString plural(qint64 count, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(count).arg(QLatin1String(count == 1 ? one : many));
}

// The smallest step that covers `top` in at most four intervals.
qint64 axisStep(qint64 top, bool time) {
    // Steps in seconds, from one minute to one day, that read well as durations. They must stay
    // ascending, because the first that fits is taken.
    static constexpr std::array<qint64, 12> timeSteps = {60,   300,   600,   900,   1800,  3600,
                                                         7200, 10800, 14400, 21600, 43200, 86400};
    if (time) {
        // The division rounds up. A top of 5400 needs 6 steps of 900 but 3 of 1800, so the step is
        // 1800.
        for (const qint64 step : timeSteps)
            if ((top + step - 1) / step <= maxTicks)
                return step;
        // Past four days the step is a whole number of days: 400000 seconds exceeds 4 * 86400 =
        // 345600, so the step becomes two days.
        return 86400 * ((top + 86400 * maxTicks - 1) / (86400 * maxTicks));
    }
    // Tries 1, 2, 5, 10, 20, 50 and so on. A top of 37 needs 8 steps of 5 but 4 of 10, so the step
    // is 10 and the axis ends at 40.
    for (qint64 magnitude = 1;; magnitude *= 10)
        for (const qint64 factor : {1, 2, 5})
            if ((top + factor * magnitude - 1) / (factor * magnitude) <= maxTicks)
                return factor * magnitude;
}

QString axisText(qint64 value, bool time) {
    if (!time)
        return QString::number(value);
    // Whole hours get the short form, 7200 as "2h"; zero and other values use the common duration
    // text.
    if (value > 0 && value % 3600 == 0)
        return QStringLiteral("%1h").arg(value / 3600);
    return StatsSummary::formatDuration(value);
}

} // namespace

StatsOverview::StatsOverview(StatsStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_days(new StatsDayListModel(this))
    , m_topBoards(new StatsTopBoardListModel(this)) {
    m_liveTimer.setInterval(liveRefreshMs);
    connect(&m_liveTimer, &QTimer::timeout, this, &StatsOverview::refresh);
    connect(&m_store, &StatsStore::statsChanged, this, &StatsOverview::refresh);
    // Runs last because it fills the models created above and may start the timer; the values are
    // then ready before a view reads them.
    refresh();
}

void StatsOverview::setChartMetric(const QString& metric) {
    // Unknown names are ignored and the current metric stays. Setting the same metric again emits
    // nothing, which keeps a two-way binding from looping.
    if ((metric != threadsMetric && metric != timeMetric) || metric == m_chartMetric)
        return;
    m_chartMetric = metric;
    // The cards and streaks don't depend on the metric. The chart must be rebuilt before the
    // signal, since its readers fetch the ticks at once.
    refreshChart();
    emit changed();
}

QString StatsOverview::chartTitle() const {
    return m_chartMetric == timeMetric ? QStringLiteral("Time spent per day")
                                       : QStringLiteral("Threads viewed per day");
}

bool StatsOverview::hasTopBoards() const {
    return m_topBoards->rowCount() > 0;
}

void StatsOverview::refresh() {
    const StatsSummary summary = m_store.summary();
    m_periodCards = {
        card(QStringLiteral("Today"), QStringLiteral("1"), QStringLiteral("#0A84FF"), summary.today),
        card(QStringLiteral("This Week"), QStringLiteral("7"), QStringLiteral("#AF52DE"), summary.week),
        card(QStringLiteral("All Time"), QStringLiteral("∑"), QStringLiteral("#32D74B"), summary.allTime)};
    m_streakLines = {line(QStringLiteral("Current streak"), plural(summary.currentStreak, "day", "days")),
                     line(QStringLiteral("Longest streak"), plural(summary.longestStreak, "day", "days")),
                     line(QStringLiteral("Total sessions"), QString::number(summary.totalSessions))};

    QList<StatsTopBoardRow> boards;
    // The first board's count sets the full bar width. It is at least 1, so an empty list or a
    // zero count never leads to a division by zero.
    const qint64 most =
        summary.topBoards.isEmpty() ? 1 : std::max<qint64>(summary.topBoards.first().second, 1);
    for (qsizetype i = 0; i < summary.topBoards.size(); ++i) {
        const auto& [id, views] = summary.topBoards.at(i);
        // With 40 views for the first board, one with 10 gets a bar of 0.25. The rank in the label
        // starts at 1.
        boards.append({id, QStringLiteral("%1. /%2/").arg(i + 1).arg(id),
                       QStringLiteral("%1 views").arg(views),
                       double(std::max<qint64>(views, 0)) / double(most), QStringLiteral("/board/") + id});
    }
    syncRows(*m_topBoards, std::move(boards));
    refreshChart();

    // The timer is needed only while time is running; otherwise the store's own signal is enough.
    const bool live = m_store.trackingEnabled() && m_store.sessionRunning();
    // Starting an active QTimer would restart its interval, so frequent store changes could keep
    // putting the tick off.
    if (live && !m_liveTimer.isActive())
        m_liveTimer.start();
    else if (!live)
        m_liveTimer.stop();
    emit changed();
}

void StatsOverview::refreshChart() {
    const bool time = m_chartMetric == timeMetric;
    // The date comes from the store's clock, not the system's, so the chart and the store agree on
    // which day is today.
    const QDate today = QDateTime::fromMSecsSinceEpoch(m_store.now(), Qt::LocalTime).date();
    const qint64 live = m_store.liveSeconds();
    const QLocale english(QLocale::English);

    struct Day {
        QDate date;
        DayStats stats;
    };
    QList<Day> days;
    qint64 top = 0;
    // Runs from 13 days back to today, which puts the oldest bar first. Days without an entry stay
    // as zero bars, so the chart keeps its 14 columns.
    for (int back = chartDays - 1; back >= 0; --back) {
        Day day{today.addDays(-back), {}};
        const auto found = m_store.daily().find(localdatekey::ofDate(day.date));
        if (found != m_store.daily().end())
            day.stats = found->second;
        // The running session's seconds go into this copy of today's counts; the stored ones stay
        // unchanged.
        if (back == 0)
            day.stats.secondsSpent += live;
        // Taken after the live time is added, so a growing bar for today raises the axis with it.
        top = std::max(top, time ? day.stats.secondsSpent : day.stats.threadsViewed);
        days.append(std::move(day));
    }

    // An empty chart is scaled as if its top were 1, which keeps the axis above zero for the
    // divisions below.
    const qint64 step = axisStep(std::max<qint64>(top, 1), time);
    const qint64 intervals = std::max<qint64>((std::max<qint64>(top, 1) + step - 1) / step, 1);
    const double axisMax = double(step * intervals);
    m_chartTicks.clear();
    // Both ends are included: a step of 10 with 4 intervals gives 0, 10, 20, 30 and 40 at
    // fractions 0, 0.25, 0.5, 0.75 and 1.
    for (qint64 i = 0; i <= intervals; ++i)
        m_chartTicks.append(QVariantMap{{QStringLiteral("text"), axisText(step * i, time)},
                                        {QStringLiteral("fraction"), double(i) / double(intervals)}});

    QList<StatsDayRow> rows;
    for (const Day& day : std::as_const(days)) {
        // A negative stored count draws as an empty bar.
        const qint64 value = std::max<qint64>(time ? day.stats.secondsSpent : day.stats.threadsViewed, 0);
        const QString valueText =
            value == 0 ? QString() : (time ? StatsSummary::formatDuration(value) : QString::number(value));
        // The tip lists both metrics whichever one is charted, and uses English names to match the
        // other fixed texts.
        const QString tip = QStringLiteral("%1: %2, %3, %4")
                                .arg(english.toString(day.date, QStringLiteral("ddd, MMM d")),
                                     plural(day.stats.threadsViewed, "thread", "threads"),
                                     plural(day.stats.boardsVisited.size(), "board", "boards"),
                                     StatsSummary::formatDuration(day.stats.secondsSpent));
        // The height is measured against the rounded axis end, not the top value: 37 on an axis to
        // 40 gives 0.925, in line with the ticks.
        rows.append({localdatekey::ofDate(day.date), QString::number(day.date.day()),
                     english.dayName(day.date.dayOfWeek(), QLocale::ShortFormat), double(value) / axisMax,
                     valueText, tip, day.date == today});
    }
    syncRows(*m_days, std::move(rows));
}
