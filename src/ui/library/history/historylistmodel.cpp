/*
 * Prepares one display row per history record and answers the view's role requests from it.
 * HistoryRow::of reads the JSON leniently through the shared helpers and derives the board label
 * and route, so data does no parsing. Only the facts line is built on each read, since its
 * relative time moves on while the row stays the same.
 */
#include "ui/library/history/historylistmodel.h"

#include "host/json.h"
#include "sites/textformat.h"
#include "ui/library/records/librarytext.h"

HistoryRow HistoryRow::of(const boost::json::object& entry) {
    HistoryRow row;
    row.entryId = scalarTextAt(entry, "id");
    // Goes through siteOf and not a plain text read, so an entry saved without a site still gets
    // one.
    row.site = siteOf(entry);
    row.boardId = scalarTextAt(entry, "boardId");
    row.threadNo = scalarTextAt(entry, "threadNo");
    row.thumbnailUrl = scalarTextAt(entry, "thumbnail");
    // Only the row's copy is cut; the record in the store keeps its full title.
    row.title = truncateText(scalarTextAt(entry, "title"), HistoryListModel::titleLength);
    // The leading "::" reaches the free function, which the field of the same name hides here.
    row.boardLabel = ::boardLabel(row.boardId);
    row.linkPath = ::threadPath(row.boardId, row.threadNo);
    row.totalPosts = json::integerAt(entry, "totalPosts");
    row.timestamp = timeAt(entry, "timestamp");
    return row;
}

HistoryListModel::HistoryListModel(EpochClock clock, QObject* parent)
    : RowListModel(parent)
    , m_clock(std::move(clock)) {}

QVariant HistoryListModel::data(const QModelIndex& index, int role) const {
    const HistoryRow* row = rowAt(index);
    if (row == nullptr)
        return {};
    switch (role) {
    case EntryIdRole:
        return row->entryId;
    case BoardIdRole:
        return row->boardId;
    case ThreadNoRole:
        return row->threadNo;
    case ThumbnailUrlRole:
        return row->thumbnailUrl;
    case TitleRole:
        return row->title;
    case BoardLabelRole:
        return row->boardLabel;
    case LinkPathRole:
        return row->linkPath;
    // The timestamp is divided down from milliseconds to seconds, and the clock's value goes in as
    // it is. The post count stays a number in the row and becomes text only here.
    case FactsRole:
        // The relative time is read when shown, so a view opened later shows the time since then.
        return QString::number(row->totalPosts) + QStringLiteral(" posts · ") +
               formatRelativeTime(row->timestamp / 1000, m_clock());
    case TimestampRole:
        return row->timestamp;
    case SiteRole:
        return row->site;
    default:
        return {};
    }
}

QHash<int, QByteArray> HistoryListModel::roleNames() const {
    return {{EntryIdRole, "entryId"},     {BoardIdRole, "boardId"},
            {ThreadNoRole, "threadNo"},   {ThumbnailUrlRole, "thumbnailUrl"},
            {TitleRole, "title"},         {BoardLabelRole, "boardLabel"},
            {LinkPathRole, "linkPath"},   {FactsRole, "facts"},
            {TimestampRole, "timestamp"}, {SiteRole, "site"}};
}
