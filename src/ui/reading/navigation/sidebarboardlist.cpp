/*
 * Flattens favourites, category groups and boards into one list of rows for the sidebar. Changes
 * to the navigation object, its favourites, the filter or a folded group all end in rebuild(),
 * which computes the whole list anew and swaps it in with a model reset. data() and rowCount()
 * then only read m_rows.
 */
#include "ui/reading/navigation/sidebarboardlist.h"

#include "sites/boardrules.h"
#include "sites/catalogstore.h"
#include "ui/reading/navigation/boardnavigation.h"

SidebarBoardList::SidebarBoardList(QObject* parent)
    : QAbstractListModel(parent) {}

BoardNavigation* SidebarBoardList::navigation() const {
    return m_navigation;
}

// The old object's connections are cut first, or it would go on triggering rebuilds of a list that
// no longer shows it. A null navigation is allowed and leaves the list empty.
void SidebarBoardList::setNavigation(BoardNavigation* navigation) {
    if (navigation == m_navigation)
        return;
    if (m_navigation != nullptr)
        disconnect(m_navigation, nullptr, this, nullptr);
    m_navigation = navigation;
    if (m_navigation != nullptr)
        connect(m_navigation, &BoardNavigation::favoritesChanged, this, &SidebarBoardList::rebuild);
    emit navigationChanged();
    rebuild();
}

void SidebarBoardList::setFilterText(const QString& text) {
    if (text == m_filterText)
        return;
    m_filterText = text;
    emit filterTextChanged();
    rebuild();
}

void SidebarBoardList::toggleGroup(const QString& name) {
    // QSet::remove tells whether the name was there, so one call both unfolds a folded group and
    // detects an open one. Names stay in the set while their group is filtered out or another site
    // is shown.
    if (!m_collapsed.remove(name))
        m_collapsed.insert(name);
    rebuild();
}

// An empty filter is contained in every string, so it lets all boards through. "Tech" becomes
// "tech" and matches the title "Technology".
bool SidebarBoardList::passes(const QString& boardId, const QString& title) const {
    const QString needle = m_filterText.toLower();
    return boardId.contains(needle) || title.toLower().contains(needle);
}

void SidebarBoardList::rebuild() {
    // Built aside, so that the model keeps its old rows intact until the reset begins.
    QList<Row> rows;
    if (m_navigation != nullptr) {
        const QVariantList favorites = m_navigation->favorites();
        if (!favorites.isEmpty() && m_filterText.isEmpty()) {
            rows.append({QStringLiteral("heading"), {}, QStringLiteral("Favorites")});
            for (const QVariant& favorite : favorites) {
                const QVariantMap entry = favorite.toMap();
                rows.append({QStringLiteral("board"), entry.value(QStringLiteral("boardId")).toString(),
                             entry.value(QStringLiteral("title")).toString(),
                             entry.value(QStringLiteral("nsfw")).toBool()});
            }
        }
        const ContentSource source = m_navigation->contentSource();
        if (source.site != u"4chan") {
            for (const Board& board : m_navigation->loadedBoards())
                if (passes(board.board(), board.title()))
                    rows.append({QStringLiteral("board"), board.board(), board.title(),
                                 m_navigation->isNsfw(board.board())});
        } else {
            // A 4chan board in no category is not listed here (it can still be a favourite).
            for (const BoardCategory& category : categoriesFor(source.showNsfw)) {
                // Collected before the group row is added, because a category in which no loaded
                // board passes the filter gets no row at all.
                QList<Row> boards;
                for (const QString& id : category.boardIds) {
                    const Board* board = m_navigation->findBoard(id);
                    if (board != nullptr && passes(id, board->title()))
                        boards.append(
                            {QStringLiteral("board"), id, board->title(), m_navigation->isNsfw(id)});
                }
                if (boards.isEmpty())
                    continue;
                // A filter does not unfold anything: a folded group with matches shows just its
                // own row. With five matches it takes one row folded and six open.
                const bool collapsed = m_collapsed.contains(category.name);
                rows.append({QStringLiteral("group"), {}, category.name, false, collapsed});
                if (!collapsed)
                    rows += boards;
            }
        }
    }
    // Compared before m_rows is replaced, but signalled after the reset, when readers of count
    // already get the new number.
    const bool countChanges = rows.size() != m_rows.size();
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

int SidebarBoardList::rowCount(const QModelIndex& parent) const {
    // The list is flat: a valid parent is a row, and rows have no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant SidebarBoardList::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Row& row = m_rows.at(index.row());
    switch (role) {
    case KindRole:
        return row.kind;
    case BoardIdRole:
        return row.boardId;
    case TitleRole:
        return row.title;
    case NsfwRole:
        return row.nsfw;
    case CollapsedRole:
        return row.collapsed;
    default:
        return {};
    }
}

QHash<int, QByteArray> SidebarBoardList::roleNames() const {
    return {{KindRole, "kind"},
            {BoardIdRole, "boardId"},
            {TitleRole, "title"},
            {NsfwRole, "nsfw"},
            {CollapsedRole, "collapsed"}};
}
