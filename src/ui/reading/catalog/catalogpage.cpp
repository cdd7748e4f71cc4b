/*
 * Joins the catalog store, the settings and the filters into what one board's catalog page shows.
 * Store signals lead either to rebuildCards, which passes the threads that survive the filters to
 * the card model, or to stateChanged, after which the derived texts and states are read again.
 * Fetching and the default view mode wait until the settings are hydrated and a board is set. User
 * actions go the other way: into the catalog store, the prefetcher, the overlay store or the
 * callbacks in m_actions.
 */
#include "ui/reading/catalog/catalogpage.h"

#include "sites/boardrules.h"
#include "sites/catalogstore.h"
#include "sites/catalogthreadlistmodel.h"
#include "ui/library/filters/filtermatcher.h"
#include "ui/library/filters/filtersstore.h"
#include "ui/reading/catalog/catalogcardlistmodel.h"
#include "ui/reading/catalog/threadmenu.h"
#include "ui/settings/settingsstore.h"
#include "ui/viewstate/overlaystore.h"
#include "ui/viewstate/prefetch.h"
#include "ui/viewstate/viewbuttonlistmodel.h"

#include <QVariantMap>
#include <array>

namespace {

// One view mode: the value the catalog store holds, and the text on its button.
struct ModeButton {
    const char* value;
    const char* label;
    bool picture; // drawn with pictures: off in text-only mode
};

// The order here is the order of the buttons.
constexpr std::array<ModeButton, 5> modeButtonTable{{{"catalog", "Grid", true},
                                                     {"gallery", "Gallery", true},
                                                     {"large", "Large", true},
                                                     {"list", "List", false},
                                                     {"compact", "Compact", false}}};

bool isPictureMode(const QString& mode) {
    for (const ModeButton& button : modeButtonTable)
        if (mode == QLatin1String(button.value))
            return button.picture;
    return true; // anything else is shown as the grid
}

} // namespace

// The two models are children of the page, so Qt deletes them with it. The prefetcher may be null.
CatalogPage::CatalogPage(CatalogStore& catalog, SettingsStore& settings, FiltersStore& filters,
                         const SiteConfig& sites, OverlayStore& overlays, Prefetcher* prefetcher,
                         ThreadMenuActions actions, QObject* parent)
    : QObject(parent)
    , m_catalog(catalog)
    , m_settings(settings)
    , m_filters(filters)
    , m_sites(sites)
    , m_overlays(overlays)
    , m_prefetcher(prefetcher)
    , m_actions(std::move(actions))
    , m_cards(new CatalogCardListModel(sites, this))
    , m_modeButtons(new ViewButtonListModel(this)) {
    // The buttons follow the state; their model keeps its rows.
    connect(this, &CatalogPage::stateChanged, this, [this] { m_modeButtons->setButtons(modeButtonRow()); });
    m_modeButtons->setButtons(modeButtonRow());
    // Only a reset of the thread model rebuilds the cards; its other row signals are not
    // connected.
    connect(m_catalog.filteredThreads(), &QAbstractItemModel::modelReset, this, &CatalogPage::rebuildCards);
    connect(&m_filters, &FiltersStore::filtersChanged, this, &CatalogPage::rebuildCards);
    connect(&m_catalog, &CatalogStore::catalogChanged, this, &CatalogPage::stateChanged);
    connect(&m_catalog, &CatalogStore::errorChanged, this, &CatalogPage::stateChanged);
    connect(&m_catalog, &CatalogStore::viewModeChanged, this, &CatalogPage::stateChanged);
    connect(&m_catalog, &CatalogStore::searchTextChanged, this, &CatalogPage::stateChanged);
    connect(&m_catalog, &CatalogStore::boardsChanged, this, &CatalogPage::updatePresentation);
    connect(&m_settings, &SettingsStore::settingChanged, this, [this](const QString& key) {
        // load() and applyDefaultViewMode() do nothing before this point, so a board set earlier
        // gets its first fetch and its view mode here.
        if (key == QLatin1String("hasHydrated")) {
            load();
            applyDefaultViewMode();
            emit stateChanged();
        } else if (key == QLatin1String("showNsfw") || key == QLatin1String("selectedSource")) {
            // Both settings are arguments of the fetches, so a change asks for the board again
            // with the new values.
            load();
        } else if (key == QLatin1String("defaultBoardViewMode")) {
            applyDefaultViewMode();
        } else if (key == QLatin1String("textOnlyMode") || key == QLatin1String("blurNsfw")) {
            updatePresentation();
            emit stateChanged();
        }
    });
    // Picks up what the stores already held before the signals above were connected.
    updatePresentation();
    rebuildCards();
}

// The id is stored first because every later step reads it. Setting the current board again does
// nothing; open() covers that case.
void CatalogPage::setBoardId(const QString& boardId) {
    if (boardId == m_boardId)
        return;
    m_boardId = boardId;
    emit boardIdChanged();
    load();
    applyDefaultViewMode();
    updatePresentation();
    emit stateChanged();
}

// Opening the board already shown still asks the store for it, which setBoardId would skip.
void CatalogPage::open(const QString& boardId) {
    if (boardId == m_boardId)
        load();
    else
        setBoardId(boardId);
}

// Whichever comes last, the hydrated settings or the board id, makes the call that gets through.
void CatalogPage::load() {
    if (!m_settings.hasHydrated() || m_boardId.isEmpty())
        return;
    // The header's title and the NSFW marker come from the board list (loaded once per site).
    m_catalog.fetchBoards(false, m_settings.showNsfw(), m_settings.selectedSource());
    m_catalog.fetchCatalog(m_boardId, m_settings.showNsfw(), m_settings.selectedSource());
}

// Replaces the store's current mode, so a mode chosen with pickViewMode lasts until the board or
// the default setting changes.
void CatalogPage::applyDefaultViewMode() {
    if (m_settings.hasHydrated() && !m_boardId.isEmpty())
        m_catalog.setViewMode(normalizeBoardViewMode(m_settings.defaultBoardViewMode()));
}

// Unlike load(), passes true as the last argument of fetchCatalog and leaves the board list alone.
void CatalogPage::refresh() {
    if (m_settings.hasHydrated() && !m_boardId.isEmpty())
        m_catalog.fetchCatalog(m_boardId, m_settings.showNsfw(), m_settings.selectedSource(), true);
}

// The order of the filtered threads is kept. Without a matcher no thread is hidden or highlighted.
void CatalogPage::rebuildCards() {
    const auto matcher = m_filters.matcher();
    const QList<CatalogThread>& threads = m_catalog.filteredThreads()->threadList();
    QList<CatalogThread> visible;
    visible.reserve(threads.size());
    QSet<qint64> highlighted;
    for (const CatalogThread& thread : threads) {
        const FilterFlags flags = matcher ? matcher->flags(thread.op) : FilterFlags{};
        // Tested before highlight, so a thread matched by both kinds of filter is hidden.
        if (flags.hide)
            continue;
        if (flags.highlight)
            highlighted.insert(thread.op.no());
        visible.append(thread);
    }
    m_cards->setThreads(visible, highlighted);
    // The thread count and the view state depend on the number of cards, so they have to be read
    // again.
    emit stateChanged();
}

// The record stays null while the board list does not contain this board, and isNsfwBoard then
// gets the id with no record. boardsChanged runs this again once the list arrives.
void CatalogPage::updatePresentation() {
    const Board* record = nullptr;
    for (const Board& board : m_catalog.boardList())
        if (board.board() == m_boardId)
            record = &board;
    m_blur = m_settings.blurNsfw() && !m_boardId.isEmpty() && isNsfwBoard(m_boardId, record);
    m_cards->setPresentation(m_settings.textOnlyMode(), m_blur);
    emit stateChanged();
}

// In text-only mode "gallery" becomes "list" while "compact" stays. An unknown mode counts as a
// picture mode and becomes "list" too.
QString CatalogPage::effectiveMode(const QString& mode, bool textOnly) {
    return textOnly && isPictureMode(mode) ? QStringLiteral("list") : mode;
}

QString CatalogPage::effectiveViewMode() const {
    return effectiveMode(m_catalog.viewMode(), m_settings.textOnlyMode());
}

// The order of the tests decides. Loading shows the skeleton only while there are no cards, so a
// board with cards keeps them on screen. An error wins over cards that are present. Empty needs
// both loading and refreshing to be over, so it is not announced while an answer is still due.
CatalogPage::ViewState CatalogPage::viewState() const {
    const int visible = m_cards->rowCount();
    if (!m_settings.hasHydrated() ||
        (m_catalog.isLoading() && visible == 0 && m_catalog.currentBoardId() == m_boardId))
        return ViewState::Skeleton;
    if (!m_catalog.error().isEmpty())
        return ViewState::Error;
    if (!m_catalog.isLoading() && !m_catalog.isRefreshing() && visible == 0)
        return ViewState::Empty;
    return ViewState::Content;
}

// Follows the mode actually shown, so text-only mode with "catalog" stored gives the 10 rows of
// the list.
int CatalogPage::skeletonCount() const {
    const QString mode = effectiveViewMode();
    if (mode == QLatin1String("large"))
        return 5;
    if (mode == QLatin1String("list"))
        return 10;
    return 24;
}

QString CatalogPage::errorText() const {
    return m_catalog.error();
}

QString CatalogPage::emptyDescription() const {
    return m_catalog.searchText().isEmpty() ? QString() : QStringLiteral("Try a different search");
}

QString CatalogPage::threadCountText() const {
    const int count = m_cards->rowCount();
    return QString::number(count) + (count == 1 ? QStringLiteral(" thread") : QStringLiteral(" threads"));
}

// Hidden under the skeleton, which already tells the reader that the page is loading.
bool CatalogPage::refreshingShown() const {
    return m_catalog.isRefreshing() && viewState() != ViewState::Skeleton;
}

QString CatalogPage::refreshingText() const {
    return QStringLiteral("Refreshing /%1/...").arg(m_boardId);
}

// Empty until the board list holds this board.
QString CatalogPage::boardTitle() const {
    for (const Board& board : m_catalog.boardList())
        if (board.board() == m_boardId)
            return board.title();
    return {};
}

QString CatalogPage::searchPlaceholder() const {
    return QStringLiteral("Search /%1/...").arg(m_boardId);
}

// The active button follows the effective mode: with "large" stored and text-only on, List is lit
// and Large is disabled, its title giving the reason.
QList<ViewButton> CatalogPage::modeButtonRow() const {
    const bool textOnly = m_settings.textOnlyMode();
    const QString shown = effectiveViewMode();
    QList<ViewButton> buttons;
    for (const ModeButton& button : modeButtonTable) {
        const QString label = QString::fromLatin1(button.label);
        const bool disabled = textOnly && button.picture;
        buttons.append({.value = QString::fromLatin1(button.value),
                        .label = label,
                        .title = disabled ? label + QStringLiteral(" (Disabled in text-only mode)") : label,
                        .active = shown == QLatin1String(button.value),
                        .disabled = disabled});
    }
    return buttons;
}

QVariantList CatalogPage::sortOptions() {
    const std::array<std::pair<const char*, const char*>, 5> options{{{"bumpOrder", "Bump Order"},
                                                                      {"replyCount", "Reply Count"},
                                                                      {"imageCount", "Image Count"},
                                                                      {"newest", "Newest"},
                                                                      {"oldest", "Oldest"}}};
    QVariantList list;
    for (const auto& [value, label] : options)
        list.append(QVariantMap{{QStringLiteral("value"), QString::fromLatin1(value)},
                                {QStringLiteral("label"), QString::fromLatin1(label)}});
    return list;
}

// Widest first, and each limit belongs to the larger count: 1024 gives 5 columns, 1023 gives 4.
int CatalogPage::columnCount(double widthPx) {
    if (widthPx >= 1280)
        return 6;
    if (widthPx >= 1024)
        return 5;
    if (widthPx >= 768)
        return 4;
    if (widthPx >= 640)
        return 3;
    return 2;
}

// Stores the mode after the text-only rule: picking "gallery" in text-only mode saves "list",
// which remains when text-only is turned off.
void CatalogPage::pickViewMode(const QString& mode) {
    m_catalog.setViewMode(effectiveMode(mode, m_settings.textOnlyMode()));
}

// A row out of range is ignored, so a delegate may ask while the rows are changing.
void CatalogPage::prefetch(int row) {
    const CatalogThread* thread = m_cards->threadAt(row);
    if (thread == nullptr || m_prefetcher == nullptr)
        return;
    m_prefetcher->prefetchThreadPosts(thread->boardId, thread->op.no());
    m_prefetcher->prefetchOpMedia(thread->boardId, thread->op);
}

// The thread is looked up once, when the menu opens. Each item holds its own copy of the entry, so
// cards rebuilt while the menu is open do not change what an item acts on. The items also hold the
// page's pointer, so the page must outlive them.
void CatalogPage::openThreadMenu(int row, double x, double y, bool reduced) {
    const CatalogThread* thread = m_cards->threadAt(row);
    if (thread == nullptr)
        return;
    ContextMenuRequest request;
    request.position = QPointF(x, y);
    request.title = threadMenuTitle(*thread);
    for (const ThreadMenuEntry& entry : threadMenuEntries(*thread, m_sites, reduced))
        request.items.append({entry.id, entry.label, [this, entry] { run(entry); }});
    m_overlays.openContextMenu(std::move(request));
}

// The callbacks are optional: an action whose callback is unset does nothing and shows no notice.
void CatalogPage::run(const ThreadMenuEntry& entry) {
    switch (entry.action) {
    case ThreadMenuEntry::Action::CopyText: {
        if (!m_actions.copyText)
            break;
        // An empty result means success. The error's own text is not shown, only a fixed message.
        const QString error = m_actions.copyText(entry.url);
        if (!error.isEmpty())
            notify(QStringLiteral("Could not copy to the clipboard"), true);
        else
            notify(entry.id == u"copy-media-link" ? QStringLiteral("Media link copied")
                                                  : QStringLiteral("Link copied"),
                   false);
        break;
    }
    case ThreadMenuEntry::Action::OpenUrl:
        if (m_actions.openUrl)
            m_actions.openUrl(entry.url);
        break;
    case ThreadMenuEntry::Action::Download:
        // The notice says that the download was handed over, not that it has finished.
        if (m_actions.download) {
            m_actions.download(entry.url, entry.filename, entry.kindHint);
            notify(QStringLiteral("Added to Downloads"), false);
        }
        break;
    // The cards are not touched here; they follow through the filtersChanged connection.
    case ThreadMenuEntry::Action::AddFilter:
        m_filters.addFilter(QVariantMap{{QStringLiteral("enabled"), true},
                                        {QStringLiteral("type"), entry.filterType},
                                        {QStringLiteral("action"), entry.filterAction},
                                        {QStringLiteral("pattern"), entry.pattern}});
        break;
    }
}

void CatalogPage::notify(const QString& message, bool isError) const {
    if (m_actions.notify)
        m_actions.notify(message, isError);
}
