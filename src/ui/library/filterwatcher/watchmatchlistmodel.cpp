/*
 * Feeds hits to QML as rows that pair a stored record with its rule's label. New lists are merged
 * into the current rows by hit id, and the display texts are built from the record each time a
 * role is read. Nothing derived is stored, so changing a record is enough to change its texts.
 */
#include "ui/library/filterwatcher/watchmatchlistmodel.h"

#include "sites/textformat.h"
#include "ui/library/records/librarytext.h"
#include "ui/viewstate/rowsync.h"

WatchMatchListModel::WatchMatchListModel(EpochClock clock, QObject* parent)
    : RowListModel(parent)
    , m_clock(std::move(clock)) {}

void WatchMatchListModel::setMatches(const QList<WatchMatchRow>& rows) {
    const int before = count();
    // Matching by id lets a hit whose seen flag or label changed be updated in place. With rows a,
    // b and a new list c, a, b, the suffix a, b stays and only c is inserted at 0.
    syncKeyedRows(*this, rows, [](const WatchMatchRow& row) { return row.match.id; });
    // Compared after the whole merge, so bindings hear of one change at most, and of none when as
    // many hits left as arrived.
    if (count() != before)
        emit countChanged();
}

QVariant WatchMatchListModel::data(const QModelIndex& index, int role) const {
    const WatchMatchRow* row = rowAt(index);
    if (row == nullptr)
        return {};
    const WatchMatch& match = row->match;
    switch (role) {
    case MatchIdRole:
        return match.id;
    case BoardIdRole:
        return match.boardId;
    case ThreadNoRole:
        return match.threadNo;
    case BoardLabelRole:
        return boardLabel(match.boardId);
    case ThreadLabelRole:
        return QStringLiteral("No.") + QString::number(match.threadNo);
    case LinkPathRole:
        return threadPath(match.boardId, QString::number(match.threadNo));
    case ThumbnailUrlRole:
        return match.thumbnailUrl.value_or(QString());
    case RuleLabelRole:
        return row->ruleLabel;
    case SeenRole:
        return match.seen;
    case HeadlineRole:
        return match.subject.isEmpty() ? match.snippet : match.subject;
    case TimeTextRole:
        // Read when shown, so a view opened later shows the time since then.
        return formatRelativeTime(match.matchedAt / 1000, m_clock());
    default:
        return {};
    }
}

// Delegates reach the values by these names, so a new role needs an entry here as well as a case
// in data().
QHash<int, QByteArray> WatchMatchListModel::roleNames() const {
    return {{MatchIdRole, "matchId"},           {BoardIdRole, "boardId"},         {ThreadNoRole, "threadNo"},
            {BoardLabelRole, "boardLabel"},     {ThreadLabelRole, "threadLabel"}, {LinkPathRole, "linkPath"},
            {ThumbnailUrlRole, "thumbnailUrl"}, {RuleLabelRole, "ruleLabel"},     {SeenRole, "seen"},
            {HeadlineRole, "headline"},         {TimeTextRole, "timeText"}};
}
