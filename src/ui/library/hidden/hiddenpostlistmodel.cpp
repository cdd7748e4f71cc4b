/*
 * Turns a stored hidden-post record into a row of ready-made texts and serves those rows to the
 * view by role. HiddenPostRow::of does the parsing and formatting once, so data only hands out
 * fields, apart from the facts line, which depends on the current time and is put together on each
 * read through the injected clock.
 */
#include "ui/library/hidden/hiddenpostlistmodel.h"

#include "sites/textformat.h"
#include "ui/library/records/librarytext.h"
#include "ui/library/records/postsnippet.h"

HiddenPostRow HiddenPostRow::of(const boost::json::object& hiddenPost) {
    HiddenPostRow row;
    row.boardId = scalarTextAt(hiddenPost, "boardId");
    row.postNo = scalarTextAt(hiddenPost, "postNo");
    row.threadNo = scalarTextAt(hiddenPost, "threadNo");
    // Entries saved before snippets skipped leading quote links are shown as new ones.
    row.snippet = postSnippet(scalarTextAt(hiddenPost, "snippet"), hiddenSnippetLength);
    // The field boardLabel hides the free function of the same name inside this struct, so the
    // call needs the leading "::".
    row.boardLabel = ::boardLabel(row.boardId);
    row.linkPath = ::threadPath(row.boardId, row.threadNo);
    row.hiddenAt = timeAt(hiddenPost, "hiddenAt");
    return row;
}

HiddenPostListModel::HiddenPostListModel(EpochClock clock, QObject* parent)
    : RowListModel(parent)
    , m_clock(std::move(clock)) {}

QVariant HiddenPostListModel::data(const QModelIndex& index, int role) const {
    const HiddenPostRow* row = rowAt(index);
    if (row == nullptr)
        return {};
    switch (role) {
    case BoardIdRole:
        return row->boardId;
    case PostNoRole:
        return row->postNo;
    case ThreadNoRole:
        return row->threadNo;
    case SnippetRole:
        return row->snippet;
    case BoardLabelRole:
        return row->boardLabel;
    case LinkPathRole:
        return row->linkPath;
    // hiddenAt is in milliseconds and is cut to whole seconds for the first argument (5999 gives
    // 5), while the clock's value is passed on unchanged.
    case FactsRole:
        // The relative time is read when shown, so a view opened later shows the time since then.
        return QStringLiteral("No.") + row->postNo + QStringLiteral(" · ") +
               formatRelativeTime(row->hiddenAt / 1000, m_clock());
    case HiddenAtRole:
        return row->hiddenAt;
    default:
        return {};
    }
}

QHash<int, QByteArray> HiddenPostListModel::roleNames() const {
    return {{BoardIdRole, "boardId"}, {PostNoRole, "postNo"},         {ThreadNoRole, "threadNo"},
            {SnippetRole, "snippet"}, {BoardLabelRole, "boardLabel"}, {LinkPathRole, "linkPath"},
            {FactsRole, "facts"},     {HiddenAtRole, "hiddenAt"}};
}
