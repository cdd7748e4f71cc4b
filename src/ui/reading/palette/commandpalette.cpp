/*
 * Drives the command palette: it turns the typed query into a ranked list of rows, tracks the
 * selected one and runs it. The overlay store decides whether the palette is open;
 * openedOrClosed() follows it, and rebuild() fills the model only while open. Board and
 * recent-thread texts are prepared lazily and dropped when their stores change, so typing only
 * searches ready lower-cased text. run() changes a setting, opens an entry on its own site or asks
 * for a route, then closes the palette.
 */
#include "ui/reading/palette/commandpalette.h"

#include "host/json.h"
#include "sites/catalogstore.h"
#include "sites/records.h"
#include "sites/siteregistry.h"
#include "ui/library/bookmarks/bookmarksstore.h"
#include "ui/library/history/historystore.h"
#include "ui/library/records/librarytext.h"
#include "ui/library/watchlist/watchliststore.h"
#include "ui/reading/navigation/boardnavigation.h"
#include "ui/reading/palette/paletteentrylistmodel.h"
#include "ui/settings/settingsstore.h"
#include "ui/viewstate/locationrules.h"
#include "ui/viewstate/overlaystore.h"

#include <QSet>
#include <algorithm>

// A board prepared for searching: the original texts for display and routes, and lower-cased
// copies so that a keystroke does not convert the whole list again.
struct CommandPalette::BoardText {
    QString id;
    QString title;
    QString lowerId;
    QString lowerTitle;
};

// A library record reduced to what a row needs. The route is built and checked beforehand, and
// time decides both the order and which record of a thread is kept.
struct CommandPalette::RecentThread {
    QString site;
    QString boardId;
    QString threadNo;
    QString title;
    QString lowerTitle;
    QString route;
    qint64 time = 0;
};

namespace {

// Trimmed, one leading and one trailing "/" removed, lower-cased.
QString normalized(const QString& query) {
    QString text = query.trimmed();
    // At most one slash goes from each end: " /G/ " becomes "g", but "//g" becomes "/g". A lone
    // "/" becomes empty, which rebuild() treats like no query.
    if (text.startsWith(u'/'))
        text.remove(0, 1);
    if (text.endsWith(u'/'))
        text.chop(1);
    return text.toLower();
}

// Entries without a route are the switches, which run() recognises by their id.
PaletteEntry action(const QString& id, const QString& label, const QString& detail, const QString& icon,
                    const QString& route = {}) {
    PaletteEntry entry;
    entry.key = QStringLiteral("action:") + id;
    entry.kind = QStringLiteral("action");
    entry.id = id;
    entry.label = label;
    entry.detail = detail;
    entry.icon = icon;
    entry.route = route;
    return entry;
}

// The id is joined to the route unescaped, so callers pass only ids accepted by isPlainId. "g"
// gives the key "board:g" and the route "/board/g".
PaletteEntry boardEntry(const QString& id, const QString& title) {
    PaletteEntry entry;
    entry.key = QStringLiteral("board:") + id;
    entry.kind = QStringLiteral("board");
    entry.id = id;
    entry.boardId = id;
    entry.label = title;
    entry.route = QStringLiteral("/board/") + id;
    return entry;
}

QString threadKey(const QString& site, const QString& boardId, const QString& threadNo) {
    // The default site is left out of the key, whether it is named or empty: thread 123 on "g" is
    // "thread:g:123" there and "thread:<site>:g:123" elsewhere.
    const QString board = site.isEmpty() || site == defaultSiteId() ? boardId : site + u':' + boardId;
    return QStringLiteral("thread:%1:%2").arg(board, threadNo);
}

// A library record's thread as a route, when its board and number are safe to put in one.
std::optional<QString> threadRoute(const QString& boardId, const QString& threadNo,
                                   const QString& postNo = {}) {
    // One to sixteen digits without a leading zero, which also keeps the number within 64 bits
    // when it is converted later.
    static const QRegularExpression digits(QStringLiteral("^[1-9]\\d{0,15}$"));
    if (!locationrules::isPlainId(boardId) || !digits.match(threadNo).hasMatch())
        return std::nullopt;
    QString route = threadPath(boardId, threadNo);
    // An empty post number fails the pattern and adds nothing. Post 105 in thread 100 adds
    // "#p105", while post 100 adds nothing because it is the thread itself.
    if (digits.match(postNo).hasMatch() && postNo != threadNo)
        route += QStringLiteral("#p") + postNo;
    return route;
}

} // namespace

CommandPalette::CommandPalette(const Services& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_entries(new PaletteEntryListModel(this)) {
    connect(m_services.overlays, &OverlayStore::commandPaletteChanged, this, &CommandPalette::openedOrClosed);
    // Each store's signal drops just the cache made from it. This happens while the palette is
    // closed too, so the next opening does not search stale texts.
    const auto boardsChanged = [this] {
        m_boardTexts.reset();
        rebuild();
    };
    connect(m_services.catalog, &CatalogStore::boardsChanged, this, boardsChanged);
    const auto libraryChanged = [this] {
        m_recentThreads.reset();
        rebuild();
    };
    connect(m_services.history, &HistoryStore::entriesChanged, this, libraryChanged);
    connect(m_services.bookmarks, &BookmarksStore::bookmarksChanged, this, libraryChanged);
    connect(m_services.watchlist, &WatchlistStore::threadsChanged, this, libraryChanged);
    SettingsStore* settings = m_services.settings;
    // These settings need no cache dropped, because action labels and favourites are read from the
    // settings on each rebuild.
    for (const auto changed : {&SettingsStore::showNsfwChanged, &SettingsStore::blurNsfwChanged,
                               &SettingsStore::textOnlyModeChanged, &SettingsStore::favoriteBoardsChanged})
        connect(settings, changed, this, &CommandPalette::rebuild);
}

// Defined here because the owned lists can be deleted only where BoardText and RecentThread are
// complete types.
CommandPalette::~CommandPalette() = default;

bool CommandPalette::empty() const {
    return m_entries->rowCount() == 0;
}

void CommandPalette::openedOrClosed() {
    // Set before anything else, since setQuery() leads to rebuild(), which fills or clears the
    // rows according to it.
    m_open = m_services.overlays->isCommandPaletteOpen();
    if (!m_open) {
        // The query and the selection live only while the palette is shown.
        setQuery({});
        return;
    }
    SettingsStore* settings = m_services.settings;
    // The palette does not wait for the boards: it opens with the rows it has, and boardsChanged
    // rebuilds them when the list arrives.
    if (!m_services.catalog->boardsLoaded())
        m_services.catalog->fetchBoards(false, settings->showNsfw(), settings->selectedSource());
    // setQuery() returns early when the text does not change, so an already empty query needs the
    // direct rebuild.
    if (m_query.isEmpty())
        rebuild();
    else
        setQuery({});
    // Closing with an empty query leaves m_selected where it was, so the first row is chosen again
    // here, once the rows exist.
    setSelected(0);
    emit opened();
}

void CommandPalette::setQuery(const QString& query) {
    if (query == m_query)
        return;
    m_query = query;
    emit queryChanged();
    // Reset before the rebuild so the model receives row 0 as selected. The signal follows the
    // rebuild, when the new rows are in place, and is sent even if the index was 0 before.
    m_selected = 0;
    rebuild();
    emit selectedIndexChanged();
}

void CommandPalette::rebuild() {
    // Taken before the rows change, so that emptyChanged is sent only when the palette really goes
    // from empty to filled or back.
    const bool wasEmpty = empty();
    if (!m_open) {
        if (!wasEmpty) {
            m_entries->removeAllRows();
            emit emptyChanged();
        }
        return;
    }
    QList<PaletteEntry> entries;
    // Parsed from the raw query, not the normalized one. A thread reference puts its row first,
    // which makes Enter open it.
    const std::optional<ThreadReference> thread = locationrules::parseThreadReference(m_query);
    if (thread) {
        PaletteEntry entry;
        entry.key = threadKey({}, thread->boardId, QString::number(thread->threadNo));
        entry.kind = QStringLiteral("thread");
        entry.boardId = thread->boardId;
        entry.threadNo = thread->threadNo;
        entry.label = QStringLiteral("Open thread");
        entry.icon = QStringLiteral("columns");
        entry.route = thread->routePath();
        entries.append(std::move(entry));
    }
    const QString needle = normalized(m_query);
    if (needle.isEmpty()) {
        entries += actionEntries();
        appendFavorites(entries);
    } else {
        // The needle may span the label and the detail: "home boards" finds the entry labelled
        // "Home" with "Boards overview". The entries are a fresh list, so they can be moved out.
        for (PaletteEntry& entry : actionEntries())
            if ((entry.label + u' ' + entry.detail).toLower().contains(needle))
                entries.append(std::move(entry));
        appendBoards(entries, needle);
        // A query that already names a thread is not also searched among recent titles.
        if (!thread)
            appendRecentThreads(entries, needle);
    }
    // Keeps the selection by position and pulls it back when the list shrinks: index 5 with three
    // rows becomes 2. With no rows the upper bound is held at 0, as std::clamp needs a range that
    // is not reversed.
    const int selected = std::clamp(m_selected, 0, std::max(0, int(entries.size()) - 1));
    m_entries->setEntries(std::move(entries), selected);
    if (empty() != wasEmpty)
        emit emptyChanged();
    if (selected != m_selected) {
        m_selected = selected;
        emit selectedIndexChanged();
    }
}

// Switch labels name what running them will do, so they depend on the current settings. The three
// "toggle-" ids are compared in run() and must change together with it.
QList<PaletteEntry> CommandPalette::actionEntries() const {
    const SettingsStore& settings = *m_services.settings;
    const bool nsfw = settings.showNsfw();
    const bool blur = settings.blurNsfw();
    const bool textOnly = settings.textOnlyMode();
    return {
        action(QStringLiteral("home"), QStringLiteral("Home"), QStringLiteral("Boards overview"),
               QStringLiteral("home"), QStringLiteral("/")),
        action(QStringLiteral("foryou"), QStringLiteral("For You"),
               QStringLiteral("Personalized thread feed"), QStringLiteral("sparkles"),
               QStringLiteral("/foryou")),
        action(QStringLiteral("settings"), QStringLiteral("Settings"), {}, QStringLiteral("settings"),
               QStringLiteral("/settings")),
        action(QStringLiteral("bookmarks"), QStringLiteral("Bookmarks"), {}, QStringLiteral("bookmark"),
               QStringLiteral("/bookmarks")),
        action(QStringLiteral("history"), QStringLiteral("History"), {}, QStringLiteral("clock"),
               QStringLiteral("/history")),
        action(QStringLiteral("stats"), QStringLiteral("Stats"), {}, QStringLiteral("chart"),
               QStringLiteral("/stats")),
        action(QStringLiteral("archives"), QStringLiteral("Archives"), {}, QStringLiteral("archive"),
               QStringLiteral("/archives")),
        action(QStringLiteral("video"), QStringLiteral("Video Feed"), {}, QStringLiteral("play"),
               QStringLiteral("/video")),
        action(QStringLiteral("toggle-nsfw"),
               nsfw ? QStringLiteral("Disable NSFW Content") : QStringLiteral("Enable NSFW Content"),
               nsfw ? QStringLiteral("Safe mode on") : QStringLiteral("May show sensitive content"),
               nsfw ? QStringLiteral("eyeOff") : QStringLiteral("eye")),
        action(QStringLiteral("toggle-blur"),
               blur ? QStringLiteral("Disable NSFW Blur") : QStringLiteral("Enable NSFW Blur"),
               QStringLiteral("Applies on NSFW boards"), QStringLiteral("eyeOff")),
        action(QStringLiteral("toggle-textonly"),
               textOnly ? QStringLiteral("Disable Text-Only Mode") : QStringLiteral("Enable Text-Only Mode"),
               QStringLiteral("Hide media thumbnails"), QStringLiteral("hash")),
    };
}

const QList<CommandPalette::BoardText>& CommandPalette::boardTexts() {
    if (m_boardTexts)
        return *m_boardTexts;
    // The pointer is set even when no boards are loaded, so an empty list counts as prepared until
    // boardsChanged resets it.
    m_boardTexts = std::make_unique<QList<BoardText>>();
    const QList<Board>& boards = m_services.catalog->boardList();
    m_boardTexts->reserve(boards.size());
    for (const Board& board : boards) {
        const QString id = board.board();
        // A board id goes into a route path: ids that are not plain letters and digits are left out.
        if (!locationrules::isPlainId(id))
            continue;
        const QString title = board.title();
        m_boardTexts->append({id, title, id.toLower(), title.toLower()});
    }
    return *m_boardTexts;
}

// Walks the board list, so favourites appear in its order rather than the stored one, and those
// not in the list are left out. The set keeps each membership test cheap.
void CommandPalette::appendFavorites(QList<PaletteEntry>& entries) {
    const QStringList favorites = m_services.settings->favoriteBoards();
    const QSet<QString> wanted(favorites.cbegin(), favorites.cend());
    int added = 0;
    for (const BoardText& board : boardTexts()) {
        if (added == maxFavorites)
            break;
        if (wanted.contains(board.id)) {
            entries.append(boardEntry(board.id, board.title));
            ++added;
        }
    }
}

void CommandPalette::appendBoards(QList<PaletteEntry>& entries, const QString& needle) {
    int added = 0;
    for (const BoardText& board : boardTexts()) {
        if (added == maxBoards)
            break;
        if (board.lowerId.contains(needle) || board.lowerTitle.contains(needle)) {
            entries.append(boardEntry(board.id, board.title));
            ++added;
        }
    }
    // With no match, a plain needle is offered as a board to open directly. If "xyz" is not in the
    // list, or the list is not loaded yet, the row leads to "/board/xyz".
    if (added == 0 && locationrules::isPlainId(needle))
        entries.append(boardEntry(needle, QStringLiteral("Open board")));
}

// The returned reference is valid until a library change resets the cache.
const QList<CommandPalette::RecentThread>& CommandPalette::recentThreads() {
    if (m_recentThreads)
        return *m_recentThreads;
    m_recentThreads = std::make_unique<QList<RecentThread>>();
    QList<RecentThread>& threads = *m_recentThreads;
    const auto add = [&threads](const boost::json::object& record, const char* titleKey, const char* timeKey,
                                const QString& postNo = {}) {
        const QString boardId = scalarTextAt(record, "boardId");
        const QString threadNo = scalarTextAt(record, "threadNo");
        const QString title = scalarTextAt(record, titleKey).simplified();
        const std::optional<QString> route = threadRoute(boardId, threadNo, postNo);
        // A record without a title could never match a search, and one without a valid route could
        // not be opened.
        if (title.isEmpty() || !route)
            return;
        threads.append(
            {siteOf(record), boardId, threadNo, title, title.toLower(), *route, timeAt(record, timeKey)});
    };
    // The order of the three sources matters when times are equal: the stable sort then keeps
    // history before the watchlist and the watchlist before bookmarks.
    for (const boost::json::object& entry : m_services.history->entryRecords())
        add(entry, "title", "timestamp");
    for (const boost::json::object& record : m_services.watchlist->threadRecords())
        add(record, "title", "addedAt");
    // A bookmark is a post: its snippet stands for the title, and it opens at the post.
    for (const boost::json::object& bookmark : m_services.bookmarks->bookmarkRecords())
        add(bookmark, "postSnippet", "timestamp", scalarTextAt(bookmark, "postNo"));
    std::stable_sort(threads.begin(), threads.end(),
                     [](const RecentThread& a, const RecentThread& b) { return a.time > b.time; });
    // Each thread once: its most recent record.
    QSet<QString> seen;
    // Relies on the newest-first order, as the first record met for a key is the one kept. If
    // history has a thread at time 200 and a bookmark has it at 300, the bookmark's snippet and
    // post route remain. The set is captured by reference because algorithms may copy their
    // predicate.
    threads.erase(std::remove_if(threads.begin(), threads.end(),
                                 [&seen](const RecentThread& thread) {
                                     const QString key =
                                         siteRecordKey(thread.site, thread.boardId, thread.threadNo);
                                     if (seen.contains(key))
                                         return true;
                                     seen.insert(key);
                                     return false;
                                 }),
                  threads.end());
    return threads;
}

void CommandPalette::appendRecentThreads(QList<PaletteEntry>& entries, const QString& needle) {
    int added = 0;
    for (const RecentThread& thread : recentThreads()) {
        if (added == maxRecentThreads)
            break;
        if (!thread.lowerTitle.contains(needle))
            continue;
        PaletteEntry entry;
        entry.key = threadKey(thread.site, thread.boardId, thread.threadNo);
        entry.kind = QStringLiteral("recentThread");
        entry.boardId = thread.boardId;
        // Cannot overflow, because threadRoute() admitted only numbers of up to sixteen digits.
        entry.threadNo = thread.threadNo.toLongLong();
        entry.label = thread.title;
        entry.detail = boardLabel(thread.boardId) + QStringLiteral(" No.") + thread.threadNo;
        entry.icon = QStringLiteral("clock");
        entry.route = thread.route;
        // Lets run() tell whether the thread belongs to the selected site.
        entry.site = thread.site;
        entries.append(std::move(entry));
        ++added;
    }
}

// Out-of-range values are clamped, so moving up from the first row or down from the last stays
// there instead of wrapping. The model is told even when the index is unchanged, which keeps its
// mark in step.
void CommandPalette::setSelected(int index) {
    const int last = std::max(0, m_entries->rowCount() - 1);
    index = std::clamp(index, 0, last);
    m_entries->select(index);
    if (index == m_selected)
        return;
    m_selected = index;
    emit selectedIndexChanged();
}

void CommandPalette::moveUp() {
    setSelected(m_selected - 1);
}

void CommandPalette::moveDown() {
    setSelected(m_selected + 1);
}

// Unlike setSelected(), ignores an index outside the rows, so -1 does not jump to the first entry.
void CommandPalette::select(int index) {
    if (index >= 0 && index < m_entries->rowCount())
        setSelected(index);
}

// The result says whether the key was used; other keys are left to the caller.
bool CommandPalette::handleKey(int key) {
    switch (key) {
    case Qt::Key_Down:
        moveDown();
        return true;
    case Qt::Key_Up:
        moveUp();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        runSelected();
        return true;
    default:
        return false;
    }
}

void CommandPalette::run(int index) {
    if (index < 0 || index >= m_entries->rowCount())
        return;
    // A copy, because changing a setting below triggers rebuild(), which replaces the rows while
    // the entry is still in use.
    const PaletteEntry entry = m_entries->rows().at(index);
    SettingsStore& settings = *m_services.settings;
    // The kind is tested as well because board rows carry their board id in the same field.
    if (entry.id == u"toggle-nsfw" && entry.kind == u"action")
        settings.setShowNsfw(!settings.showNsfw());
    else if (entry.id == u"toggle-blur" && entry.kind == u"action")
        settings.setBlurNsfw(!settings.blurNsfw());
    else if (entry.id == u"toggle-textonly" && entry.kind == u"action")
        settings.setTextOnlyMode(!settings.textOnlyMode());
    else if (entry.kind == u"recentThread" && entry.site != settings.selectedSource())
        // A thread read on another site opens there, once that site is selected.
        m_services.navigation->openOnSite(entry.site, entry.route);
    else if (!entry.route.isEmpty())
        emit navigationRequested(entry.route);
    close();
}

void CommandPalette::close() {
    // Only asks the overlay store; m_open and the query follow in openedOrClosed() when the store
    // signals the change.
    m_services.overlays->closeCommandPalette();
}
