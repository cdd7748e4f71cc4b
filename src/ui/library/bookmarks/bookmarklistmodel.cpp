/*
 * Builds the display rows of bookmarks and serves them to QML by role. The row factory reads a
 * stored record once and keeps finished texts, so data() mostly returns fields as they are. The
 * exception is the facts line, which data() puts together on each read from the row's timestamp
 * and the clock given to the constructor.
 */
#include "ui/library/bookmarks/bookmarklistmodel.h"

#include "sites/textformat.h"
#include "ui/library/records/librarytext.h"
#include "ui/library/records/postsnippet.h"

BookmarkRow BookmarkRow::of(const boost::json::object& bookmark) {
    BookmarkRow row;
    row.bookmarkId = scalarTextAt(bookmark, "id");
    // The site comes from siteOf() rather than from the raw field, so the row agrees with the key
    // that BookmarksStore::keyOf() makes for the same record.
    row.site = siteOf(bookmark);
    row.boardId = scalarTextAt(bookmark, "boardId");
    row.threadNo = scalarTextAt(bookmark, "threadNo");
    row.postNo = scalarTextAt(bookmark, "postNo");
    row.thumbnailUrl = scalarTextAt(bookmark, "thumbnailUrl");
    // Entries saved before snippets skipped leading quote links are shown as new ones.
    row.snippet = postSnippet(scalarTextAt(bookmark, "postSnippet"), bookmarkSnippetLength);
    // The label and the link path are built from board, thread and post numbers alone; the site is
    // handed out separately through SiteRole.
    row.boardLabel = ::boardLabel(row.boardId);
    // A bookmark opens at its post.
    row.linkPath = ::threadPath(row.boardId, row.threadNo) + QStringLiteral("#p") + row.postNo;
    row.timestamp = timeAt(bookmark, "timestamp");
    return row;
}

BookmarkListModel::BookmarkListModel(EpochClock clock, QObject* parent)
    : RowListModel(parent)
    , m_clock(std::move(clock)) {}

QVariant BookmarkListModel::data(const QModelIndex& index, int role) const {
    const BookmarkRow* row = rowAt(index);
    if (row == nullptr)
        return {};
    switch (role) {
    case BookmarkIdRole:
        return row->bookmarkId;
    case BoardIdRole:
        return row->boardId;
    case ThreadNoRole:
        return row->threadNo;
    case PostNoRole:
        return row->postNo;
    case ThumbnailUrlRole:
        return row->thumbnailUrl;
    case SnippetRole:
        return row->snippet;
    case BoardLabelRole:
        return row->boardLabel;
    case LinkPathRole:
        return row->linkPath;
    // The row holds milliseconds, and the division turns them into whole seconds for the first
    // argument: 1700000059999 becomes 1700000059. The clock's value is passed on undivided.
    case FactsRole:
        // The relative time is read when shown, so a view opened later shows the time since then.
        return QStringLiteral("No.") + row->postNo + QStringLiteral(" · ") +
               formatRelativeTime(row->timestamp / 1000, m_clock());
    case TimestampRole:
        return row->timestamp;
    case SiteRole:
        return row->site;
    default:
        return {};
    }
}

// Delegates find the values by these names, so a new role needs an entry here as well as a case in
// data().
QHash<int, QByteArray> BookmarkListModel::roleNames() const {
    return {{BookmarkIdRole, "bookmarkId"},
            {BoardIdRole, "boardId"},
            {ThreadNoRole, "threadNo"},
            {PostNoRole, "postNo"},
            {ThumbnailUrlRole, "thumbnailUrl"},
            {SnippetRole, "snippet"},
            {BoardLabelRole, "boardLabel"},
            {LinkPathRole, "linkPath"},
            {FactsRole, "facts"},
            {TimestampRole, "timestamp"},
            {SiteRole, "site"}};
}
