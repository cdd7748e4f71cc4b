/*
 * Flattens watched-thread records into rows and serves them to QML by role. WatchlistRow::of()
 * does the JSON reading and text building once, so data() mostly hands out finished fields. Two
 * texts are put together on request: the post count, and the time since the last check, which
 * depends on the model's clock. A changed record therefore needs a new row before the view can
 * show it.
 */
#include "ui/library/watchlist/watchlistlistmodel.h"

#include "host/json.h"
#include "sites/textformat.h"
#include "ui/library/records/librarytext.h"
#include "ui/library/watchlist/watchliststore.h"

#include <algorithm>

// With 131 posts now and 120 seen this gives 11. If deletions shrink the thread to 118 it gives 0,
// not -2, so one thread cannot lower the store's total.
qint64 unseenPostsOf(const boost::json::object& record) {
    return std::max<qint64>(0, json::integerAt(record, "currentReplyCount") -
                                   json::integerAt(record, "lastSeenReplyCount"));
}

WatchlistRow WatchlistRow::of(const boost::json::object& record) {
    WatchlistRow row;
    row.site = siteOf(record);
    row.threadId = WatchlistStore::keyOf(record);
    row.boardId = scalarTextAt(record, "boardId");
    row.threadNo = scalarTextAt(record, "threadNo");
    row.thumbnailUrl = scalarTextAt(record, "thumbnail");
    // Falls back on row.threadNo, so that field has to be filled before this line.
    row.title = threadTitleOr(scalarTextAt(record, "title"), row.threadNo);
    // The leading :: is required, because inside the struct plain boardLabel names the field.
    row.boardLabel = ::boardLabel(row.boardId);
    row.linkPath = ::threadPath(row.boardId, row.threadNo);
    // A record that has not been checked yet may lack this key and then counts as not archived.
    const auto* archived = record.if_contains("archived");
    row.archived = archived != nullptr && archived->is_bool() && archived->get_bool();
    row.currentReplyCount = json::integerAt(record, "currentReplyCount");
    row.unseen = unseenPostsOf(record);
    row.lastCheckedAt = timeAt(record, "lastCheckedAt");
    return row;
}

WatchlistListModel::WatchlistListModel(EpochClock clock, QObject* parent)
    : RowListModel(parent)
    , m_clock(std::move(clock)) {}

QVariant WatchlistListModel::data(const QModelIndex& index, int role) const {
    const WatchlistRow* row = rowAt(index);
    if (row == nullptr)
        return {};
    switch (role) {
    case ThreadIdRole:
        return row->threadId;
    case BoardIdRole:
        return row->boardId;
    case ThreadNoRole:
        return row->threadNo;
    case ThumbnailUrlRole:
        return row->thumbnailUrl;
    case TitleRole:
        return row->title;
    case ArchivedRole:
        return row->archived;
    case BoardLabelRole:
        return row->boardLabel;
    case LinkPathRole:
        return row->linkPath;
    case PostsTextRole:
        return QString::number(row->currentReplyCount) + QStringLiteral(" posts");
    // The check time is divided down to seconds while the clock's value is passed in milliseconds,
    // so the two arguments differ in unit.
    case CheckedTextRole:
        // Read when shown, so a view opened later shows the time since then.
        return QStringLiteral("Checked ") + formatRelativeTime(row->lastCheckedAt / 1000, m_clock());
    case UnseenRole:
        return row->unseen;
    case LastCheckedAtRole:
        return row->lastCheckedAt;
    case SiteRole:
        return row->site;
    default:
        return {};
    }
}

// Delegates find their data under these names; a role missing here could not be read by name in
// QML.
QHash<int, QByteArray> WatchlistListModel::roleNames() const {
    return {{ThreadIdRole, "threadId"},
            {BoardIdRole, "boardId"},
            {ThreadNoRole, "threadNo"},
            {ThumbnailUrlRole, "thumbnailUrl"},
            {TitleRole, "title"},
            {ArchivedRole, "archived"},
            {BoardLabelRole, "boardLabel"},
            {LinkPathRole, "linkPath"},
            {PostsTextRole, "postsText"},
            {CheckedTextRole, "checkedText"},
            {UnseenRole, "unseen"},
            {LastCheckedAtRole, "lastCheckedAt"},
            {SiteRole, "site"}};
}
