/*
 * Connects settings, catalog and history to the parts of the program that list boards and move
 * between them. The getters work out their answers from those three stores on each call, so the
 * constructor's connections must announce a change whenever an input of a getter changes. Actions
 * write the settings, ask the catalog for the matching boards and emit navigationRequested with a
 * path for a listener to follow. The catalog's board list is the shared state behind favorites,
 * home sections and the NSFW checks.
 */
#include "ui/reading/navigation/boardnavigation.h"

#include "sites/boardrules.h"
#include "sites/catalogstore.h"
#include "sites/siteregistry.h"
#include "sites/textformat.h"
#include "ui/library/history/historystore.h"
#include "ui/library/records/librarytext.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/notices.h"

#include <array>

BoardNavigation::BoardNavigation(SettingsStore& settings, CatalogStore& catalog, HistoryStore& history,
                                 QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_catalog(catalog)
    , m_history(history) {
    // These come before the change signals below because Qt calls direct connections in the order
    // they were made: the fetch is asked for before listeners read the getters again.
    connect(&m_settings, &SettingsStore::hasHydratedChanged, this, &BoardNavigation::loadBoards);
    connect(&m_settings, &SettingsStore::showNsfwChanged, this, &BoardNavigation::loadBoards);
    connect(&m_settings, &SettingsStore::selectedSourceChanged, this, &BoardNavigation::loadBoards);

    connect(&m_catalog, &CatalogStore::boardsChanged, this, &BoardNavigation::boardsChanged);
    // Favorites are looked up in the loaded boards, so whatever emits boardsChanged also announces
    // them.
    connect(this, &BoardNavigation::boardsChanged, this, &BoardNavigation::favoritesChanged);
    connect(&m_settings, &SettingsStore::favoriteBoardsChanged, this, &BoardNavigation::favoritesChanged);
    // Home sections and favorites depend on showNsfw themselves, so they are announced even if the
    // loaded list stays as it is.
    connect(&m_settings, &SettingsStore::showNsfwChanged, this, &BoardNavigation::boardsChanged);
    connect(&m_settings, &SettingsStore::selectedSourceChanged, this, &BoardNavigation::boardsChanged);
    connect(&m_settings, &SettingsStore::showNsfwChanged, this, &BoardNavigation::sourcesChanged);
    connect(&m_settings, &SettingsStore::selectedSourceChanged, this, &BoardNavigation::sourcesChanged);

    // One connection for each input of continueReading: the history, the boards used for the NSFW
    // check, the blur setting and the selected site.
    connect(&m_history, &HistoryStore::entriesChanged, this, &BoardNavigation::continueReadingChanged);
    connect(&m_catalog, &CatalogStore::boardsChanged, this, &BoardNavigation::continueReadingChanged);
    connect(&m_settings, &SettingsStore::blurNsfwChanged, this, &BoardNavigation::continueReadingChanged);
    connect(&m_settings, &SettingsStore::selectedSourceChanged, this,
            &BoardNavigation::continueReadingChanged);
    // Covers settings that were hydrated before this object existed, for which hasHydratedChanged
    // may not come again.
    loadBoards();
}

// Does nothing before the settings are hydrated; hasHydratedChanged then calls it again.
void BoardNavigation::loadBoards() {
    if (!m_settings.hasHydrated())
        return;
    m_catalog.fetchBoards(false, m_settings.showNsfw(), m_settings.selectedSource());
}

QString BoardNavigation::boardsError() const {
    return m_catalog.boardsError();
}

void BoardNavigation::reloadBoards() {
    if (!m_settings.hasHydrated())
        return;
    m_catalog.fetchBoards(true, m_settings.showNsfw(), m_settings.selectedSource());
}

// Goes to the home path before the setting changes, so the view can leave the old site's board
// first. Choosing the current site does nothing, not even navigate.
void BoardNavigation::switchSource(const QString& siteId) {
    if (siteId == m_settings.selectedSource())
        return;
    // The old site's boards mean nothing on the new one.
    emit navigationRequested(QStringLiteral("/"));
    m_settings.setSelectedSource(siteId);
    m_catalog.fetchBoards(true, m_settings.showNsfw(), siteId);
}

// Opens a location that belongs to a given site, switching to it if needed; an empty siteId means
// the default site. A refused switch leaves settings and location untouched. Unlike in
// switchSource, navigation comes last, so the location is opened with its own site already
// selected.
void BoardNavigation::openOnSite(const QString& siteId, const QString& location) {
    const QString site = siteId.isEmpty() ? defaultSiteId() : siteId;
    if (site != m_settings.selectedSource()) {
        const Site* known = findSite(site);
        // In Safe Mode only a default site may be switched to. An id that findSite does not know
        // is refused in either mode and shown as it stands, having no name.
        if (known == nullptr || (!m_settings.showNsfw() && !known->isDefault)) {
            if (m_notices != nullptr)
                m_notices->show(QStringLiteral("Turn off Safe Mode to read threads of ") +
                                (known != nullptr ? known->name : site));
            return;
        }
        m_settings.setSelectedSource(site);
        m_catalog.fetchBoards(true, m_settings.showNsfw(), site);
    }
    emit navigationRequested(location);
}

// Safe Mode is the inverse of showNsfw. Turning it on fetches the boards of 4chan whatever site is
// selected; turning it off fetches those of the selected one.
void BoardNavigation::toggleSafeMode() {
    const bool showNsfw = !m_settings.showNsfw();
    m_settings.setShowNsfw(showNsfw);
    m_catalog.fetchBoards(true, showNsfw, showNsfw ? m_settings.selectedSource() : QStringLiteral("4chan"));
}

const QList<Board>& BoardNavigation::loadedBoards() const {
    return m_catalog.boardList();
}

ContentSource BoardNavigation::contentSource() const {
    return {m_settings.showNsfw(), m_settings.selectedSource()};
}

// Returns a pointer into the catalog's own list, so use it at once and do not keep it across a
// fetch that may replace the list. Null means the board is not among those loaded, as before the
// first fetch or for a board of another site.
const Board* BoardNavigation::findBoard(const QString& boardId) const {
    for (const Board& board : m_catalog.boardList())
        if (board.board() == boardId)
            return &board;
    return nullptr;
}

// The id is passed besides the board because findBoard may return null, for example for a thread
// in the history whose board is not loaded.
bool BoardNavigation::isNsfw(const QString& boardId) const {
    return isNsfwBoard(boardId, findBoard(boardId));
}

QVariantMap BoardNavigation::boardEntry(const Board& board) const {
    const QString id = board.board();
    return {{QStringLiteral("boardId"), id},
            {QStringLiteral("title"), board.title()},
            {QStringLiteral("nsfw"), isNsfwBoard(id, &board)}};
}

// Keeps the order of the stored favorites. Ids that are not loaded, or are hidden by Safe Mode,
// are skipped here but stay in the settings, so they show again once their boards are available.
QList<Board> BoardNavigation::favoriteBoards() const {
    QList<Board> boards;
    const bool showNsfw = m_settings.showNsfw();
    for (const QString& id : m_settings.favoriteBoards()) {
        const Board* board = findBoard(id);
        if (board != nullptr && (showNsfw || !isNsfwBoard(id, board)))
            boards.append(*board);
    }
    return boards;
}

QVariantList BoardNavigation::favorites() const {
    QVariantList entries;
    for (const Board& board : favoriteBoards())
        entries.append(boardEntry(board));
    return entries;
}

QVariantList BoardNavigation::homeSections() const {
    // The 4chan table serves every site: elsewhere only boards whose ids appear in it show here.
    QVariantList sections;
    for (const BoardCategory& category : categoriesFor(m_settings.showNsfw())) {
        QVariantList boards;
        for (const QString& id : category.boardIds)
            if (const Board* board = findBoard(id))
                boards.append(boardEntry(*board));
        // A category with no loaded board would leave a bare heading.
        if (!boards.isEmpty())
            sections.append(
                QVariantMap{{QStringLiteral("name"), category.name}, {QStringLiteral("boards"), boards}});
    }
    return sections;
}

QVariantList BoardNavigation::sourceButtons() const {
    QVariantList buttons;
    const QString current = m_settings.selectedSource();
    for (const Site& site : availableSites(m_settings.showNsfw())) {
        // A site without a short name gets the first two letters of its name, so "Example" becomes
        // "EX".
        const QString badge = !site.shortName.isEmpty() ? site.shortName : site.name.left(2).toUpper();
        buttons.append(QVariantMap{{QStringLiteral("id"), site.id},
                                   {QStringLiteral("name"), site.name},
                                   {QStringLiteral("badge"), badge},
                                   {QStringLiteral("title"), QStringLiteral("Switch source to ") + site.name},
                                   {QStringLiteral("current"), site.id == current}});
    }
    return buttons;
}

// Describes the first history entry, so it relies on the order the history store keeps. An empty
// map means there is nothing to continue.
QVariantMap BoardNavigation::continueReading() const {
    const QVariantList entries = m_history.entries();
    if (entries.isEmpty())
        return {};
    const QVariantMap entry = entries.first().toMap();
    const QString boardId = entry.value(QStringLiteral("boardId")).toString();
    const QString threadNo = entry.value(QStringLiteral("threadNo")).toString();
    const QString title = threadTitleOr(entry.value(QStringLiteral("title")).toString(), threadNo);
    const QString posts = QString::number(entry.value(QStringLiteral("totalPosts")).toLongLong());
    // Entries without a site count as the default site's, as in openOnSite; this is settled before
    // the comparisons with the selected site below.
    QString site = entry.value(QStringLiteral("site")).toString();
    if (site.isEmpty())
        site = defaultSiteId();
    // A thread of another site says which, since opening it switches the site.
    QString details = u'/' + boardId + QStringLiteral("/ · ") + posts + QStringLiteral(" posts");
    if (const Site* known = findSite(site); known != nullptr && site != m_settings.selectedSource())
        details = known->name + QStringLiteral(" · ") + details;
    // The path does not name the site, so site goes along with it for a caller that has to switch
    // first.
    return {
        {QStringLiteral("boardId"), boardId},
        {QStringLiteral("threadNo"), threadNo},
        {QStringLiteral("site"), site},
        {QStringLiteral("onCurrentSite"), site == m_settings.selectedSource()},
        {QStringLiteral("title"), title},
        {QStringLiteral("details"), details},
        {QStringLiteral("thumbnail"), entry.value(QStringLiteral("thumbnail")).toString()},
        {QStringLiteral("path"), QStringLiteral("/board/") + boardId + QStringLiteral("/thread/") + threadNo},
        {QStringLiteral("blurred"), m_settings.blurNsfw() && isNsfw(boardId)}};
}

// Starts at two columns and adds one for each step reached, the step itself included: 639 gives 2,
// 640 gives 3, 1100 gives 5, and 1536 or more gives 7.
int BoardNavigation::homeColumnsFor(qreal windowWidth) {
    static constexpr std::array<qreal, 5> steps = {640, 768, 1024, 1280, 1536};
    int columns = 2;
    for (const qreal step : steps)
        if (windowWidth >= step)
            ++columns;
    return columns;
}
