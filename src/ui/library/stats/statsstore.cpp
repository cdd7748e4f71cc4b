/*
 * Counts what the user opens per local day and how long sessions last, and carries these counts
 * through save and load. The actions change the fields in memory and finish with changed(), which
 * signals QML and saves. For loading, merge() settles a saved object against the current state,
 * setState() fills the fields from such an object, and afterLoad() releases a session start that
 * was asked for too early. Counting goes through today(), which may add a day, so prune() follows
 * it.
 */
#include "ui/library/stats/statsstore.h"

#include "host/logging.h"
#include "ui/library/stats/localdatekey.h"
#include "ui/library/stats/statsoverview.h"

#include <QDateTime>
#include <algorithm>

const QString StatsStore::storeName = QStringLiteral("ostrivane-stats-v1");

namespace {

// Accepts the three number kinds of Boost.JSON, as 5 and 5.0 parse to different ones; a double
// loses its fraction (12.9 gives 12). Missing, null or text gives nullopt, which leaves the
// fallback to the caller.
std::optional<qint64> integerAt(const boost::json::object& state, std::string_view key) {
    const auto* value = state.if_contains(key);
    if (value == nullptr)
        return std::nullopt;
    if (value->is_int64())
        return value->get_int64();
    if (value->is_uint64())
        return qint64(value->get_uint64());
    if (value->is_double())
        return qint64(value->get_double());
    return std::nullopt;
}

// Missing, null, or an empty object or list.
bool isEmptyAt(const boost::json::object& state, std::string_view key) {
    const auto* value = state.if_contains(key);
    return value == nullptr || value->is_null() || (value->is_object() && value->get_object().empty()) ||
           (value->is_array() && value->get_array().empty());
}

// A null or text value yields no integer, so it counts as neither zero nor missing.
bool isZeroOrMissingAt(const boost::json::object& state, std::string_view key) {
    return state.if_contains(key) == nullptr || integerAt(state, key) == 0;
}

bool isTrueAt(const boost::json::object& state, std::string_view key) {
    const auto* value = state.if_contains(key);
    return value != nullptr && value->is_bool() && value->get_bool();
}

} // namespace

// m_overview is declared last, so the other fields are initialised before its constructor receives
// this store.
StatsStore::StatsStore(PersistenceAdapter* storage, QObject* parent, EpochClock clock)
    : PersistedStore(storeName, storage, parent)
    , m_clock(std::move(clock))
    , m_overview(new StatsOverview(*this, this)) {}

StatsStore::~StatsStore() = default;

// An empty QVariant would reach QML as undefined; the wrapped nullptr arrives as null.
QVariant StatsStore::currentSessionStartedAtValue() const {
    return m_sessionStartedAt ? QVariant(*m_sessionStartedAt) : QVariant::fromValue(nullptr);
}

qint64 StatsStore::liveSeconds() const {
    if (!m_sessionStartedAt)
        return 0;
    const qint64 elapsedMs = now() - *m_sessionStartedAt;
    // 90,999 ms gives 90. A start five hours ago gives 18,000, cut to 14,400; a start in the
    // future, after the clock was set back, gives 0.
    return std::clamp<qint64>(elapsedMs / 1000, 0, maxSessionSeconds);
}

void StatsStore::setTrackingEnabled(bool on) {
    if (on) {
        // Set before startSession(), which returns at once while tracking is off.
        m_trackingEnabled = true;
        changed();
        startSession();
        return;
    }
    // Must run while m_trackingEnabled is still true, since endSession() credits time under that
    // condition.
    endSession();
    m_trackingEnabled = false;
    m_sessionStartedAt.reset();
    changed();
}

void StatsStore::resetStats() {
    m_daily.clear();
    m_boardViews.clear();
    m_totalSessions = 0;
    m_totalSeconds = 0;
    m_sessionStartedAt.reset();
    changed();
}

void StatsStore::startSession() {
    if (!isLoadFinished()) {
        m_startPending = true;
        return;
    }
    if (!m_trackingEnabled || m_sessionStartedAt)
        return;
    m_sessionStartedAt = now();
    // Sessions are counted when they start but their seconds when they end, so one cut off by exit
    // adds to the number and not to the time.
    ++m_totalSessions;
    // Called for its side effect: the day gets a bucket even if nothing is viewed.
    today();
    prune();
    changed();
}

void StatsStore::endSession() {
    // Withdraws a start still waiting for the load; otherwise afterLoad() would open a session
    // after its end was requested.
    m_startPending = false;
    if (!m_sessionStartedAt)
        return;
    if (m_trackingEnabled) {
        // Read once, before the start is reset, so the day and the total grow by the same amount.
        // A session from 23:50 to 00:10 puts 1,200 seconds on the new day.
        const qint64 credited = liveSeconds();
        today().secondsSpent += credited;
        m_totalSeconds += credited;
        prune();
    }
    m_sessionStartedAt.reset();
    changed();
}

void StatsStore::trackBoardVisit(const QString& boardId) {
    if (!m_trackingEnabled || boardId.isEmpty())
        return;
    DayStats& day = today();
    // A board counts once per day here, and returning early spares a signal and a save.
    if (day.boardsVisited.contains(boardId))
        return;
    day.visit(boardId);
    prune();
    changed();
}

void StatsStore::trackThreadView(const QString& boardId) {
    if (!m_trackingEnabled || boardId.isEmpty())
        return;
    DayStats& day = today();
    ++day.threadsViewed;
    day.visit(boardId);
    m_boardViews.increment(boardId);
    prune();
    changed();
}

StatsSummary StatsStore::summary() const {
    // m_totalSeconds covers ended sessions, so the running one is passed separately and added by
    // compute().
    return StatsSummary::compute(m_daily, m_boardViews, m_totalSessions, m_totalSeconds, liveSeconds(),
                                 QDateTime::fromMSecsSinceEpoch(now(), Qt::LocalTime).date());
}

QVariantMap StatsStore::getSummary() const {
    return summary().toVariant();
}

DayStats& StatsStore::today() {
    return m_daily[localdatekey::of(now())];
}

void StatsStore::prune() {
    // Relies on the map's keys sorting in date order, which puts the oldest day first.
    while (qsizetype(m_daily.size()) > maxDays)
        m_daily.erase(m_daily.begin());
}

void StatsStore::changed() {
    emit statsChanged();
    saveState();
}

boost::json::object StatsStore::state() const {
    boost::json::object daily;
    daily.reserve(m_daily.size());
    for (const auto& [key, day] : m_daily)
        daily[key.toStdString()] = day.toJson();
    // Without a session the key is still written, as null, and integerAt() reads that back as no
    // session.
    boost::json::value startedAt = nullptr;
    if (m_sessionStartedAt)
        startedAt = *m_sessionStartedAt;
    return {{"defaultsRevision", m_defaultsRevision},
            {"trackingEnabled", m_trackingEnabled},
            {"daily", std::move(daily)},
            {"boardViews", m_boardViews.toJson()},
            {"totalSessions", m_totalSessions},
            {"totalSeconds", m_totalSeconds},
            {"currentSessionStartedAt", std::move(startedAt)}};
}

boost::json::object StatsStore::partialize(boost::json::object state) const {
    state.erase("currentSessionStartedAt");
    return state;
}

boost::json::object StatsStore::merge(const boost::json::object* saved, boost::json::object current) const {
    // Copied before current is moved into plainMerge().
    const boost::json::value startedAt = current["currentSessionStartedAt"];
    boost::json::object merged = plainMerge(saved, std::move(current));
    if (saved != nullptr) {
        const auto* revision = saved->if_contains("defaultsRevision");
        const bool older = revision == nullptr || !revision->is_number() ||
                           revision->to_number<double>() < currentDefaultsRevision;
        if (older) {
            // A file below revision 2 with tracking on and no counts gets switched off; the same
            // file with totalSessions 3 keeps tracking.
            const bool pristine = isEmptyAt(*saved, "daily") && isEmptyAt(*saved, "boardViews") &&
                                  isZeroOrMissingAt(*saved, "totalSessions") &&
                                  isZeroOrMissingAt(*saved, "totalSeconds");
            if (isTrueAt(*saved, "trackingEnabled") && pristine)
                merged["trackingEnabled"] = false;
            // Raising the revision makes the switch-off a one-time step: once saved, a later
            // choice to track is respected even with empty counts.
            merged["defaultsRevision"] = currentDefaultsRevision;
        }
    }
    // The session start is never saved; one found in the file is not this run's.
    merged["currentSessionStartedAt"] = startedAt;
    if (!isTrueAt(merged, "trackingEnabled"))
        merged["currentSessionStartedAt"] = nullptr;
    return merged;
}

void StatsStore::setState(boost::json::object next) {
    m_defaultsRevision = int(integerAt(next, "defaultsRevision").value_or(currentDefaultsRevision));
    const auto* tracking = next.if_contains("trackingEnabled");
    if (tracking != nullptr && !tracking->is_bool())
        qCWarning(lcStore).noquote() << storeName << "trackingEnabled is not a boolean; tracking stays off";
    m_trackingEnabled = isTrueAt(next, "trackingEnabled");

    // Cleared first, so days absent from the incoming state do not survive from the old one.
    m_daily.clear();
    if (const auto* daily = next.if_contains("daily"); daily != nullptr && daily->is_object()) {
        for (const auto& member : daily->get_object()) {
            const QString key = QString::fromUtf8(member.key().data(), qsizetype(member.key().size()));
            if (!member.value().is_object()) {
                qCWarning(lcStore).noquote() << storeName << "ignored the day" << key << "(not a record)";
                continue;
            }
            m_daily[key] = DayStats::fromJson(member.value().get_object());
        }
    } else if (!isEmptyAt(next, "daily")) {
        qCWarning(lcStore).noquote() << storeName << "daily is not a map of days; ignored";
    }

    const auto* boardViews = next.if_contains("boardViews");
    m_boardViews = boardViews != nullptr && boardViews->is_object()
                       ? BoardViewCounts::fromJson(boardViews->get_object())
                       : BoardViewCounts();
    m_totalSessions = integerAt(next, "totalSessions").value_or(0);
    m_totalSeconds = integerAt(next, "totalSeconds").value_or(0);
    m_sessionStartedAt = integerAt(next, "currentSessionStartedAt");
    // Emitted directly instead of through changed(), so that taking over a state does not trigger
    // a save.
    emit statsChanged();
}

void StatsStore::afterLoad(const QString& error) {
    Q_UNUSED(error);
    // Runs after a failed load too. The flag is cleared first, and startSession() then applies the
    // tracking switch as it stands now.
    if (m_startPending) {
        m_startPending = false;
        startSession();
    }
}
