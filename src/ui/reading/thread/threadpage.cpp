/*
 * Drives the view of one thread from shared stores: it asks for the thread, turns its posts into
 * rows and tells the view what changed. open sets the address and reopen fetches; the store's
 * threadChanged then leads to documentChanged. Rows are made in two stages: computeVisible applies
 * the filters, search and hide-read, and rebuild adds the quick filter and the order and fills
 * m_items. A change that touches the first stage must call invalidateVisible before rebuild.
 * notifyChanges compares derived values with those last announced and emits the signals of the
 * groups that differ.
 */
#include "ui/reading/thread/threadpage.h"

#include "host/json.h"
#include "sites/apiclient.h"
#include "sites/boardrules.h"
#include "sites/catalogstore.h"
#include "sites/mediaitems.h"
#include "sites/siteconfig.h"
#include "sites/textformat.h"
#include "sites/threadstore.h"
#include "ui/library/blocked/blockedusersstore.h"
#include "ui/library/filters/filtermatcher.h"
#include "ui/library/filters/filtersstore.h"
#include "ui/library/hidden/hiddenpostsstore.h"
#include "ui/library/history/historystore.h"
#include "ui/library/records/librarytext.h"
#include "ui/library/stats/statsstore.h"
#include "ui/library/watchlist/watchliststore.h"
#include "ui/reading/readinglogging.h"
#include "ui/reading/thread/threadcards.h"
#include "ui/reading/thread/threaditemlistmodel.h"
#include "ui/reading/thread/threadposts.h"
#include "ui/reading/thread/threadvisit.h"
#include "ui/settings/settingsstore.h"
#include "ui/viewstate/mediaitemlistmodel.h"
#include "ui/viewstate/viewbuttonlistmodel.h"

#include <QDateTime>
#include <QPointer>
#include <QRegularExpression>
#include <QTimer>
#include <algorithm>
#include <utility>

using threadposts::QuickFilter;

namespace {

// The filter's value is also the index into m_quickCounts, so that array needs a slot for each
// filter listed in the table.
struct QuickFilterChip {
    QuickFilter filter;
    const char* label;
    const char* title;
};
constexpr std::array<QuickFilterChip, 4> quickFilterTable{{
    {QuickFilter::All, "All", "Show all visible posts"},
    {QuickFilter::OpOnly, "OP", "Show only OP posts"},
    {QuickFilter::MediaOnly, "Media", "Show only posts with files"},
    {QuickFilter::Unanswered, "Unanswered", "Show posts with no replies"},
}};

// The value is compared with m_viewMode, so it must be spelled as normalizeThreadViewMode returns
// it. The label serves as the tooltip too, unless the button is disabled.
struct ModeButton {
    const char* value;
    const char* label;
};
constexpr std::array<ModeButton, 3> modeButtonTable{
    {{"normal", "Posts"}, {"gallery", "Gallery"}, {"compact", "Compact"}}};

// Parses the text that scalarText gives. Text that toLongLong rejects, such as an empty one, gives
// nullopt and not 0, so a missing number is not taken for a post number.
std::optional<qint64> integerOf(const boost::json::value* value) {
    bool ok = false;
    const qint64 number = scalarText(value).toLongLong(&ok);
    return ok ? std::optional(number) : std::nullopt;
}

// No number becomes an invalid QVariant, which QML sees as undefined.
QVariant valueOf(std::optional<qint64> number) {
    return number ? QVariant(*number) : QVariant();
}

} // namespace

// A post's texts as search and the low-signal rule read them, made once per document.
struct ThreadPage::PostTexts {
    // Keeps its case for the low-signal rule; the two lowered texts are matched against a search
    // text that computeVisible lowers as well.
    QString plain;
    QString lowerPlain;
    QString lowerSubject;
};

// Each store's change is wired to the work it calls for: notifyChanges when only derived values
// can differ, refilter when the set of visible posts can, and reopen when the opening key or the
// readiness to open can. The visit reads the posts through a callback that gives null while the
// store holds another thread.
ThreadPage::ThreadPage(const Services& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_items(new ThreadItemListModel(*services.cards, this))
    , m_gallery(new MediaItemListModel(this))
    , m_refreshTimer(new QTimer(this))
    , m_flashTimer(new QTimer(this))
    , m_visit(new ThreadVisit(
          {.threads = services.threads,
           .history = services.history,
           .watchlist = services.watchlist,
           .sites = services.sites},
          [this] { return holdsThread() ? &posts() : nullptr; }, this))
    , m_quickFilterChips(new ViewButtonListModel(this))
    , m_modeButtons(new ViewButtonListModel(this)) {
    m_refreshTimer->setInterval(autoRefreshMs);
    connect(m_refreshTimer, &QTimer::timeout, this, [this] { autoRefresh(); });
    // scrollToPost starts this timer again at each jump, so a second jump during a flash gives the
    // new post the full flashMs.
    m_flashTimer->setSingleShot(true);
    m_flashTimer->setInterval(flashMs);
    connect(m_flashTimer, &QTimer::timeout, this, [this] { setFlash(std::nullopt); });

    ThreadStore* threads = m_services.threads;
    connect(threads, &ThreadStore::threadChanged, this, &ThreadPage::documentChanged);
    connect(threads, &ThreadStore::errorChanged, this, &ThreadPage::notifyChanges);
    connect(threads, &ThreadStore::searchTextChanged, this, [this] {
        invalidateVisible();
        rebuild();
    });
    // computeVisible reads these three stores, so the kept rows must be marked stale first;
    // rebuild alone would use them again.
    const auto refilter = [this] {
        invalidateVisible();
        rebuild();
    };
    connect(m_services.filters, &FiltersStore::filtersChanged, this, refilter);
    connect(m_services.hidden, &HiddenPostsStore::hiddenPostsChanged, this, refilter);
    connect(m_services.blocked, &BlockedUsersStore::blockedChanged, this, refilter);
    connect(m_services.watchlist, &WatchlistStore::threadsChanged, this, &ThreadPage::notifyChanges);
    // Either store may finish loading last. reopen returns early until both are in, so each signal
    // is a new try.
    connect(m_services.history, &PersistedStore::loadedChanged, this, &ThreadPage::reopen);
    connect(m_services.watchlist, &PersistedStore::loadedChanged, this, &ThreadPage::reopen);
    connect(m_services.catalog, &CatalogStore::boardsChanged, this, &ThreadPage::notifyChanges);
    connect(m_services.settings, &SettingsStore::settingChanged, this, [this](const QString& key) {
        if (key == u"hasHydrated") {
            // Pairs with attachView: whichever comes last, the first view or the loaded settings,
            // starts the timer.
            if (m_attachedViews > 0)
                m_refreshTimer->start();
            reopen();
        } else if (key == u"showNsfw" || key == u"selectedSource" || key == u"defaultThreadViewMode") {
            // These settings are parts of the key built in reopen, so a new value makes a new key
            // and loads the thread again.
            reopen();
        } else if (key == u"textOnlyMode" || key == u"blurNsfw") {
            // Neither setting decides which posts are listed, so the rows stay and only the
            // derived values are compared.
            notifyChanges();
        }
    });
}

// Has to be defined where PostTexts is complete, since destroying m_texts destroys the PostTexts
// it holds.
ThreadPage::~ThreadPage() = default;

// --- opening -------------------------------------------------------------------------------------

void ThreadPage::attachView() {
    if (m_attachedViews++ == 0) {
        // A new view starts from scratch: its first opening resets everything.
        m_openedKey.clear();
        // resetViewState leaves these three alone, so they carry over when an attached view moves
        // from one thread to the next.
        m_hideRead = false;
        m_newestFirst = false;
        m_autoCollapse = false;
        if (m_services.settings->hasHydrated())
            m_refreshTimer->start();
    }
}

void ThreadPage::detachView() {
    // The test for a count above 0 keeps an extra detach from making it negative; at -1 the next
    // attachView would not count as the first, and would neither reset nor start the timer.
    if (m_attachedViews > 0 && --m_attachedViews == 0) {
        m_refreshTimer->stop();
        // Nobody reads it any more: a later change of site or mode must not fetch it again.
        close();
    }
}

// An address with an empty board, or a number that does not parse or is not above 0, closes the
// page: "12a" ends as 0. The address already shown still goes on to reopen, which returns early
// while its key is unchanged.
void ThreadPage::open(const QString& boardId, const QString& threadNo) {
    bool ok = false;
    const qint64 number = threadNo.toLongLong(&ok);
    const qint64 parsed = ok ? number : 0;
    if (boardId.isEmpty() || parsed <= 0) {
        close();
        return;
    }
    if (boardId != m_boardId || parsed != m_threadNo) {
        // Comes before the address changes, because the visit's callback gives posts only while
        // m_boardId and m_threadNo match the store.
        m_visit->savePending();
        m_boardId = boardId;
        m_threadNo = parsed;
        if (!boardId.isEmpty())
            m_services.stats->trackThreadView(boardId);
        emit threadOpened();
    }
    reopen();
}

void ThreadPage::reopen() {
    SettingsStore& settings = *m_services.settings;
    // The reading history says where the reader stopped and takes the visit: wait for it as for
    // the settings, or the last-read post is missed and the visit written over unread.
    if (!settings.hasHydrated() || !m_services.history->isLoadFinished() ||
        !m_services.watchlist->isLoadFinished() || m_boardId.isEmpty())
        return;
    // Joins what decides the fetch and the starting view: board "g", thread 123 and showNsfw off
    // begin the key with "g|123|0|". An equal key means this opening has been done, so a repeated
    // signal does not reset what the reader has set.
    const QString key = QStringList{m_boardId, QString::number(m_threadNo), settings.showNsfw() ? "1" : "0",
                                    settings.selectedSource(), settings.defaultThreadViewMode()}
                            .join(u'|');
    if (key == m_openedKey)
        return;
    m_openedKey = key;
    // The last-read post is read before the load: a cached thread shows (and is recorded as read)
    // during fetchThread.
    resetViewState();
    // Cleared so that documentChanged takes even a document the store already holds for a new one.
    // If that happens inside fetchThread, m_document is set again and the rebuild below is not
    // needed.
    m_document = nullptr;
    invalidateVisible();
    m_services.threads->fetchThread(m_boardId, m_threadNo, settings.showNsfw(), settings.selectedSource());
    if (m_document == nullptr)
        rebuild(); // the thread is not here yet: show the reset state
}

void ThreadPage::close() {
    // Nothing is open, so a second close emits no signals.
    if (m_boardId.isEmpty() && m_threadNo == 0)
        return;
    // The visit ends while the address still stands; once m_boardId is empty, its callback gives
    // it no posts.
    m_visit->finish();
    m_boardId.clear();
    m_threadNo = 0;
    // With the old key left in place, opening the same thread again would stop early in reopen.
    m_openedKey.clear();
    m_pendingAnchor.reset();
    m_lastRead.reset();
    m_document = nullptr;
    m_texts.clear();
    m_gallery->setItems({});
    invalidateVisible();
    rebuild();
    emit threadOpened();
    emit postsChanged();
}

QString ThreadPage::site() const {
    return m_services.settings->selectedSource();
}

QString ThreadPage::watchKey() const {
    return WatchlistStore::keyOf(site(), m_boardId, m_threadNo);
}

void ThreadPage::resetViewState() {
    m_newPostCount = 0;
    m_focused.reset();
    // A jump queued for the thread shown before must not run on this one.
    m_queuedScroll.reset();
    m_quickFilter = QStringLiteral("all");
    m_viewMode = normalizeThreadViewMode(m_services.settings->defaultThreadViewMode());
    m_expanded.clear();
    m_lastRead.reset();
    // Without a history entry or a readable number m_lastRead stays empty; then no post counts as
    // new, hide-read drops nothing and no resume banner shows.
    if (const boost::json::object* entry = m_services.history->entryOf(m_boardId, m_threadNo, site()))
        m_lastRead = integerOf(entry->if_contains("lastReadPostNo"));
    m_visit->start(m_boardId, m_threadNo, m_lastRead);
}

// Takes only a fragment of the form "#p123", which leaves 123 pending. If the posts are not here
// yet it waits, and documentChanged applies it when they arrive.
void ThreadPage::revealAnchor(const QString& fragment) {
    static const QRegularExpression postAnchor(QStringLiteral("^#p(\\d+)$"));
    const auto match = postAnchor.match(fragment);
    if (!match.hasMatch())
        return;
    m_pendingAnchor = match.captured(1).toLongLong();
    applyPendingAnchor();
}

void ThreadPage::applyPendingAnchor() {
    if (!m_pendingAnchor || !holdsThread() || posts().isEmpty())
        return;
    const qint64 postNo = *m_pendingAnchor;
    // Reset before the jump, so an anchor is used once, even when its post is not in the thread;
    // otherwise each later document would pull the reader back to it.
    m_pendingAnchor.reset();
    scrollToPost(postNo);
}

// The store has a current thread of its own, whose address can differ from the page's. Check this
// before taking its posts or flags for those of this page.
bool ThreadPage::holdsThread() const {
    const ThreadStore& threads = *m_services.threads;
    return !m_boardId.isEmpty() && threads.boardId() == m_boardId && threads.threadNo() == m_threadNo;
}

// Returns a reference, so the fallback is a static list that outlives the call. Otherwise the
// reference leads into the store; fetch it again after a refresh, as autoRefresh does.
const QList<Post>& ThreadPage::posts() const {
    static const QList<Post> none;
    return holdsThread() ? m_services.threads->postList() : none;
}

bool ThreadPage::isPostOfThread(qint64 postNo) const {
    return holdsThread() && m_services.cards->rowOf(postNo) >= 0;
}

// --- the document --------------------------------------------------------------------------------

void ThreadPage::documentChanged() {
    const ThreadDocumentPtr document = holdsThread() ? m_services.threads->document() : nullptr;
    if (document.get() == m_document) {
        notifyChanges(); // loading or refreshing flags
        return;
    }
    // The pointer only tells one document from the next; the posts themselves are read through the
    // store.
    m_document = document.get();
    // The texts are kept under row numbers, which can mean other posts in a new document.
    m_texts.clear();
    // The gallery takes the files of the whole thread: filters, search and hide-read do not narrow
    // it.
    m_gallery->setItems(document ? mediaItemsOf(document->posts, m_boardId, *m_services.sites)
                                 : QList<MediaItem>{});
    invalidateVisible();
    rebuild();
    if (document && !document->posts.isEmpty())
        m_visit->record();
    emit postsChanged();
    // Comes after rebuild, because runScroll looks the post up in m_items and needs its row to be
    // there.
    applyPendingAnchor();
}

void ThreadPage::markPostSeen(qint64 postNo) {
    if (isPostOfThread(postNo))
        m_visit->markSeen(postNo);
}

std::optional<qint64> ThreadPage::readingPosition() const {
    return m_visit->readingPosition();
}

// --- refreshing ----------------------------------------------------------------------------------

void ThreadPage::refresh() {
    m_services.threads->refreshThread();
    // A refresh by hand clears the count of new posts. The rebuild then removes the divider, which
    // needs a count above 0.
    if (m_newPostCount != 0) {
        m_newPostCount = 0;
        rebuild();
    }
}

QCoro::Task<void> ThreadPage::autoRefresh() {
    // The page can be destroyed while the refresh is awaited. The QPointer is null then, and has
    // to be tested before any member is touched.
    QPointer<ThreadPage> self(this);
    const QString key = m_openedKey;
    const auto before = posts().size();
    co_await m_services.threads->refreshThreadTask();
    // Growth only counts for the thread that was shown when the refresh started.
    if (self == nullptr || m_openedKey != key)
        co_return;
    const auto after = posts().size();
    if (after > before) {
        // Holds the growth of this one refresh, not a running total: going from 50 to 53 posts
        // gives 3, and a later growth by 2 replaces it with 2. A refresh without growth leaves it
        // as it was.
        m_newPostCount = int(after - before);
        rebuild();
    }
}

// --- the visible list ----------------------------------------------------------------------------

void ThreadPage::invalidateVisible() {
    // Only marks the rows as stale. The next rebuild does the work, so several changes in a row
    // cost one computeVisible.
    m_visibleDirty = true;
}

// Makes a post's texts on first use, so markup is converted only when a search or auto-collapse
// asks for it. The reference leads into m_texts, so be done with it before m_texts changes again.
const ThreadPage::PostTexts& ThreadPage::textsOf(int row) const {
    auto found = m_texts.find(row);
    if (found != m_texts.end())
        return *found;
    const Post& post = posts().at(row);
    PostTexts texts;
    texts.plain = plainTextOf(post.com());
    texts.lowerPlain = texts.plain.toLower();
    texts.lowerSubject = decodeEntities(post.sub()).toLower();
    return *m_texts.insert(row, std::move(texts));
}

// Keeps the rows that pass every test, in thread order, and collects the highlights and counts on
// the way. The order of the tests matters: a post dropped by one is not seen by the next, so a
// read post of a blocked poster does not add to m_hiddenReadCount.
void ThreadPage::computeVisible() {
    m_visibleDirty = false;
    m_visibleRows.clear();
    m_reasons.clear();
    m_highlighted.clear();
    m_hiddenReadCount = 0;
    m_quickCounts.fill(0);
    const QList<Post>& all = posts();
    const auto matcher = m_services.filters->matcher();
    const QString search = m_services.threads->searchText().toLower();
    for (int row = 0; row < all.size(); ++row) {
        const Post& post = all.at(row);
        const qint64 no = post.no();
        if (m_services.hidden->isHidden(m_boardId, no))
            continue;
        // Posts without a poster id are not looked up, so an empty id cannot match.
        if (const QString id = post.posterId(); !id.isEmpty() && m_services.blocked->isBlocked(id))
            continue;
        if (matcher && !matcher->rules().isEmpty()) {
            const FilterVerdict verdict = matcher->evaluate(post);
            if (verdict.highlight) {
                m_highlighted.insert(no);
                QVariantList reasons;
                for (const FilterRule& rule : verdict.highlightMatches)
                    reasons.append(QVariantMap{{QStringLiteral("type"), rule.type()},
                                               {QStringLiteral("pattern"), rule.pattern()}});
                m_reasons.insert(no, reasons);
            }
            // Tested after the highlight is stored, so a post that is both highlighted and hidden
            // is in m_highlighted without having a row.
            if (verdict.hide)
                continue;
        }
        // A post whose resto is 0, the opening post, stays even when read. With m_lastRead at 120,
        // reply 120 is dropped and 121 is kept.
        if (m_hideRead && m_lastRead && post.resto() != 0 && no <= *m_lastRead) {
            ++m_hiddenReadCount;
            continue;
        }
        // Searching after the hide-read test keeps m_hiddenReadCount independent of the search
        // text.
        if (!search.isEmpty()) {
            const PostTexts& texts = textsOf(row);
            if (!threadposts::matchesSearch(no, texts.lowerPlain, texts.lowerSubject, search))
                continue;
        }
        m_visibleRows.append(row);
        // Each chip counts the posts it would keep if chosen. The chosen quick filter is applied
        // later, in rebuild, so switching chips leaves the counts alone. One post can count for
        // several chips.
        for (const QuickFilterChip& chip : quickFilterTable)
            if (threadposts::keeps(chip.filter, post, m_services.threads->replyMap()))
                ++m_quickCounts.at(size_t(chip.filter));
    }
}

// The context points at the store's maps and the page's sets but copies m_firstUnread and m_flash.
// Make a new one for each pass, after those two are up to date.
threadposts::LowSignalContext ThreadPage::lowSignalContext() const {
    threadposts::LowSignalContext context;
    context.replyMap = &m_services.threads->replyMap();
    context.quoteMap = &m_services.threads->quoteMap();
    context.opNo = posts().isEmpty() ? 0 : posts().first().no();
    context.firstUnread = m_firstUnread;
    context.flashPost = m_flash;
    context.expanded = &m_expanded;
    context.highlighted = &m_highlighted;
    return context;
}

// Both rebuild and remark make rows here, so a row updated in place equals the one a full rebuild
// would give.
ThreadItem ThreadPage::postItem(int row, const threadposts::LowSignalContext& lowSignal) const {
    const Post& post = posts().at(row);
    const qint64 no = post.no();
    ThreadItem item{ThreadItem::Kind::Post, no};
    item.isNew = m_lastRead && no > *m_lastRead;
    // An empty optional is unequal to any number, so without a focus no row is marked.
    item.focused = m_focused == no;
    item.flashed = m_flash == no;
    item.highlighted = item.focused || item.flashed || m_highlighted.contains(no);
    item.reasons = m_reasons.value(no);
    // The cheap tests come first, so textsOf is not called in compact mode or while auto-collapse
    // is off.
    item.collapsed = m_viewMode != u"compact" && m_autoCollapse &&
                     threadposts::isLowSignal(post, textsOf(row).plain, lowSignal);
    return item;
}

void ThreadPage::rebuild() {
    if (m_visibleDirty)
        computeVisible();
    const QList<Post>& all = posts();
    // Searched in all posts, not just the visible ones, so the first unread post may have no row.
    // No divider is placed then.
    m_firstUnread = threadposts::firstUnreadAfter(all, m_lastRead);
    const QuickFilter quick = threadposts::quickFilterOf(m_quickFilter).value_or(QuickFilter::All);
    const QuoteMap& replyMap = m_services.threads->replyMap();

    QList<int> orderedRows;
    orderedRows.reserve(m_visibleRows.size());
    for (const int row : std::as_const(m_visibleRows))
        if (threadposts::keeps(quick, all.at(row), replyMap))
            orderedRows.append(row);
    if (m_newestFirst)
        std::reverse(orderedRows.begin(), orderedRows.end());

    const bool divider = dividerShown();
    const threadposts::LowSignalContext lowSignal = lowSignalContext();
    m_ordered.clear();
    m_ordered.reserve(orderedRows.size());
    m_collapsedCount = 0;
    QList<ThreadItem> items;
    items.reserve(orderedRows.size() + 1);
    for (const int row : std::as_const(orderedRows)) {
        const qint64 no = all.at(row).no();
        m_ordered.append(no);
        // dividerShown is true only when m_firstUnread has a value, so it can be dereferenced. The
        // divider takes a row of its own: indexes in m_ordered and rows in m_items differ after
        // it, and rowOfPost must be used to go from post to row.
        if (divider && no == *m_firstUnread)
            items.append(ThreadItem{ThreadItem::Kind::Divider, no});
        ThreadItem item = postItem(row, lowSignal);
        m_collapsedCount += item.collapsed ? 1 : 0;
        items.append(std::move(item));
    }
    m_items->setItems(std::move(items));
    // Remembers which marks the rows now carry, so that remark knows which old ones to take off.
    m_shownFocus = m_focused;
    m_shownFlash = m_flash;
    // Must follow the loop, since the derived values read m_ordered, m_firstUnread and
    // m_collapsedCount.
    notifyChanges();
    emit marksChanged();
}

void ThreadPage::remark() {
    // A change of focus or flash touches at most four rows: the list is built again only when
    // more has changed.
    if (m_visibleDirty) {
        rebuild();
        return;
    }
    const threadposts::LowSignalContext lowSignal = lowSignalContext();
    const int collapsedBefore = m_collapsedCount;
    // Fetches the marks the rows still show while storing the new ones. Old and new rows both need
    // an update: moving the focus from 10 to 15 must clear 10 and mark 15.
    const auto shownFocus = std::exchange(m_shownFocus, m_focused);
    const auto shownFlash = std::exchange(m_shownFlash, m_flash);
    for (const std::optional<qint64>& postNo : {shownFocus, shownFlash, m_focused, m_flash}) {
        if (!postNo)
            continue;
        const int row = m_services.cards->rowOf(*postNo);
        const int itemRow = m_items->rowOfPost(*postNo);
        // A post of the thread has no row when a filter leaves it out.
        if (row < 0 || itemRow < 0)
            continue;
        const ThreadItem item = postItem(row, lowSignal);
        // Adds the difference of +1, 0 or -1, so it must come before updateItem replaces the old
        // row. The flash is part of the low-signal context, which is why a mark can change the
        // collapsing.
        m_collapsedCount += int(item.collapsed) - int(m_items->items().at(itemRow).collapsed);
        m_items->updateItem(itemRow, item);
    }
    if (m_collapsedCount != collapsedBefore)
        notifyChanges();
    emit marksChanged();
}

void ThreadPage::notifyChanges() {
    // The button rows are models that keep their rows; they update themselves.
    m_quickFilterChips->setButtons(quickFilterRow());
    m_modeButtons->setButtons(modeButtonRow());
    // Each list holds the values announced by the signal at the same position in signalsOfGroups.
    // A property whose value is left out of its list can change without its signal being emitted.
    const std::array<QVariantList, 5> values{
        QVariantList{int(viewState()), threadGone(), errorTitle(), errorText(), emptyDescription(),
                     refreshingShown(), titleLoading(), hasPosts()},
        QVariantList{title(), countsText(), blurNsfw()},
        QVariantList{m_viewMode, quickFilter(), m_hideRead, hideReadAvailable(), hiddenReadNotice(),
                     m_newestFirst, m_autoCollapse, collapseText()},
        QVariantList{lastReadPostNoValue(), m_newPostCount, newPostsPillText(), resumeBannerText(),
                     resumeBannerDetail()},
        QVariantList{watching()},
    };
    using Signal = void (ThreadPage::*)();
    static constexpr std::array<Signal, 5> signalsOfGroups{
        &ThreadPage::loadStateChanged, &ThreadPage::headerChanged, &ThreadPage::controlsChanged,
        &ThreadPage::bannersChanged, &ThreadPage::watchingChanged};
    for (size_t group = 0; group < values.size(); ++group) {
        if (values[group] == m_announced[group])
            continue;
        // Stored before the emit, so a handler that leads back here compares with the new values
        // and does not announce them twice.
        m_announced[group] = values[group];
        emit(this->*signalsOfGroups[group])();
    }
}

// --- jumps and keys ------------------------------------------------------------------------------

void ThreadPage::scrollToPost(qint64 postNo, const QString& alignment) {
    if (!isPostOfThread(postNo))
        return;
    m_focused = postNo;
    m_flash = postNo;
    m_flashTimer->start();
    // Keys can arrive faster than frames and be delivered in one pass of the event loop: the first
    // jump of a pass runs at once, later ones keep only their target, which runs when the pass ends.
    // Each run builds a screenful of cards, so the cost stays the same whatever the key rate.
    if (m_scrollPassOpen) {
        // Replaces an earlier queued target: of jumps to 11, 12 and 13 in one pass, 11 runs at
        // once, 12 is dropped and 13 runs at the end.
        m_queuedScroll = ScrollTarget{postNo, alignment};
        return;
    }
    m_scrollPassOpen = true;
    runScroll({postNo, alignment});
    QMetaObject::invokeMethod(
        this,
        [this] {
            // The pass is closed before the queued jump runs, so a jump made from a handler during
            // it opens a pass of its own.
            m_scrollPassOpen = false;
            if (const auto target = std::exchange(m_queuedScroll, std::nullopt))
                runScroll(*target);
        },
        Qt::QueuedConnection);
}

void ThreadPage::runScroll(const ScrollTarget& target) {
    remark();
    const int row = m_items->rowOfPost(target.postNo);
    // The marks are set in any case, but a filtered-out post has no row to scroll to, and gallery
    // mode asks for no scroll.
    if (row >= 0 && m_viewMode != u"gallery")
        emit scrollRequested(row, target.alignment);
}

// The timer ends a flash here. scrollToPost sets m_flash directly and leaves the remark to
// runScroll, so queued jumps do not each update rows.
void ThreadPage::setFlash(std::optional<qint64> postNo) {
    if (m_flash == postNo)
        return;
    m_flash = postNo;
    remark();
}

// Moves the focus without the flash and the scroll that scrollToPost adds.
void ThreadPage::focusPost(qint64 postNo) {
    if (m_focused == postNo || !isPostOfThread(postNo))
        return;
    m_focused = postNo;
    remark();
}

// A link to a post of the open thread becomes a jump. Other links become a location: board "g",
// thread 123 and post 125 give "/board/g/thread/123#p125", whose fragment has the form
// revealAnchor reads. Without a usable thread number only the board is left.
void ThreadPage::followLink(const QString& board, const QVariant& threadNo, const QVariant& postNo) {
    bool hasThread = false;
    const qint64 thread = threadNo.toLongLong(&hasThread);
    bool hasPost = false;
    const qint64 post = postNo.toLongLong(&hasPost);
    if (hasThread && hasPost && board == m_boardId && thread == m_threadNo) {
        scrollToPost(post);
        return;
    }
    QString location = QStringLiteral("/board/") + board;
    if (hasThread && thread != 0) {
        location += QStringLiteral("/thread/") + QString::number(thread);
        if (hasPost && post != 0)
            location += QStringLiteral("#p") + QString::number(post);
    }
    emit navigationRequested(location);
}

// --- header, banners and pills -------------------------------------------------------------------

void ThreadPage::pressResumeBanner() {
    // Taken before m_lastRead is cleared, because rebuild works out m_firstUnread again from it.
    // Clearing it also removes the banner and the marks on new posts.
    const std::optional<qint64> target = m_firstUnread ? m_firstUnread : m_lastRead;
    m_lastRead.reset();
    m_hideRead = false;
    invalidateVisible();
    rebuild();
    if (target)
        scrollToPost(*target, QStringLiteral("start"));
}

void ThreadPage::pressNewPostsPill() {
    m_newPostCount = 0;
    rebuild();
    // This is the thread's last post whatever the order shown; with the newest first it stands at
    // the top of the list.
    if (!posts().isEmpty())
        scrollToPost(posts().last().no(), QStringLiteral("end"));
}

void ThreadPage::setQuickFilter(const QString& value) {
    // Unknown values are refused. The quick filter works on top of the visible rows, so rebuild is
    // enough and they need not be marked stale.
    if (!threadposts::quickFilterOf(value) || value == m_quickFilter)
        return;
    m_quickFilter = value;
    rebuild();
}

void ThreadPage::setViewMode(const QString& mode) {
    const QString normalized = normalizeThreadViewMode(mode);
    if (normalized == m_viewMode)
        return;
    // The rows depend on the mode, since compact has neither divider nor collapsed posts, so they
    // are built again.
    m_viewMode = normalized;
    rebuild();
}

void ThreadPage::toggleHideRead() {
    m_hideRead = !m_hideRead;
    // Hide-read is applied in computeVisible, unlike the order and the quick filter, so the rows
    // must be marked stale.
    invalidateVisible();
    rebuild();
}

void ThreadPage::toggleNewestFirst() {
    m_newestFirst = !m_newestFirst;
    rebuild();
}

void ThreadPage::toggleWatch() {
    if (m_boardId.isEmpty() || m_threadNo == 0)
        return;
    // Nothing is emitted here: the watchlist's threadsChanged leads to notifyChanges, which
    // announces the new state.
    if (watching())
        m_services.watchlist->removeThread(watchKey());
    else
        m_services.watchlist->addThread(m_boardId, m_threadNo, posts(), site());
}

void ThreadPage::toggleAutoCollapse() {
    m_autoCollapse = !m_autoCollapse;
    rebuild();
}

void ThreadPage::expandPost(qint64 postNo) {
    if (m_expanded.contains(postNo))
        return;
    // Stays expanded until resetViewState clears the set at the next opening.
    m_expanded.insert(postNo);
    rebuild();
}

bool ThreadPage::dividerShown() const {
    return m_viewMode != u"compact" && m_newPostCount > 0 && m_firstUnread.has_value();
}

// Tests from the widest bound down, each bound belonging to the wider layout: 768 gives 5 columns
// and 767 gives 4.
int ThreadPage::galleryColumns(double widthPx) {
    if (widthPx >= 1024)
        return 6;
    if (widthPx >= 768)
        return 5;
    if (widthPx >= 640)
        return 4;
    return 3;
}

// --- presentation --------------------------------------------------------------------------------

ThreadPage::ViewState ThreadPage::viewState() const {
    // The order of the tests decides: loading without rows comes before an error, an error before
    // posts still held, and emptiness is judged only after both.
    const ThreadStore& threads = *m_services.threads;
    if (m_openedKey.isEmpty()) // waiting for the settings and the reading history
        return ViewState::Skeleton;
    const bool holds = holdsThread();
    if (holds && threads.isLoading() && m_ordered.isEmpty())
        return ViewState::Skeleton;
    if (holds && !threads.error().isEmpty())
        return ViewState::Error;
    // The gallery is left out because its files do not depend on the rows in m_ordered.
    if (m_viewMode != u"gallery" && holds && m_ordered.isEmpty() && !threads.isRefreshing())
        return ViewState::Empty;
    if (m_viewMode == u"gallery")
        return m_services.settings->textOnlyMode() ? ViewState::TextOnlyGallery : ViewState::Gallery;
    return m_viewMode == u"compact" ? ViewState::Compact : ViewState::Normal;
}

// Recognises a 404 by its text, so the store's error must stay exactly what threadFailure makes
// for that status.
bool ThreadPage::threadGone() const {
    return m_services.threads->error() == ApiClient::threadFailure(404);
}

QString ThreadPage::errorTitle() const {
    return threadGone() ? QStringLiteral("This thread is gone")
                        : QStringLiteral("Could not load this thread");
}

QString ThreadPage::errorText() const {
    if (threadGone())
        return QStringLiteral("It was deleted or has dropped off the board (404 Not Found).");
    return m_services.threads->error();
}

QString ThreadPage::emptyDescription() const {
    return m_quickFilter == u"all" ? QStringLiteral("Try adjusting your search or filter rules.")
                                   : QStringLiteral("Switch quick filters or disable hidden-read mode.");
}

bool ThreadPage::refreshingShown() const {
    return holdsThread() && m_services.threads->isRefreshing() && !m_ordered.isEmpty();
}

bool ThreadPage::hasPosts() const {
    return !posts().isEmpty();
}

QString ThreadPage::title() const {
    // Read on every state change: the subject is decoded once per document.
    if (m_titleDocument != m_document || m_titleThreadNo != m_threadNo) {
        // The thread number is compared as well because m_document is null for every thread still
        // loading; by the document alone, moving between two of them would keep the first one's
        // title.
        const QList<Post>& all = posts();
        const QString subject = all.isEmpty() ? QString() : drawnDecodedField(all.first().sub());
        m_title = !subject.isEmpty() ? subject : QStringLiteral("Thread No.") + QString::number(m_threadNo);
        m_titleDocument = m_document;
        m_titleThreadNo = m_threadNo;
    }
    return m_title;
}

// While the store still holds another thread there are no posts here, and that counts as loading
// too.
bool ThreadPage::titleLoading() const {
    return posts().isEmpty() && (!holdsThread() || m_services.threads->isLoading());
}

QString ThreadPage::countsText() const {
    return QStringLiteral("%1 posts · %2 files").arg(posts().size()).arg(m_gallery->rowCount());
}

bool ThreadPage::blurNsfw() const {
    if (!m_services.settings->blurNsfw())
        return false;
    const QList<Board>& boards = m_services.catalog->boardList();
    // A board without a catalog record is judged with a null record; boardsChanged leads to
    // notifyChanges, so the answer is taken again when the boards change.
    const auto record = std::find_if(boards.cbegin(), boards.cend(),
                                     [this](const Board& board) { return board.board() == m_boardId; });
    return isNsfwBoard(m_boardId, record != boards.cend() ? &*record : nullptr);
}

bool ThreadPage::watching() const {
    return !m_boardId.isEmpty() && m_services.watchlist->isWatching(m_boardId, m_threadNo, site());
}

QString ThreadPage::quickFilter() const {
    return m_quickFilter;
}

QList<ViewButton> ThreadPage::quickFilterRow() const {
    QList<ViewButton> chips;
    for (const QuickFilterChip& chip : quickFilterTable) {
        const QString value = threadposts::quickFilterValue(chip.filter);
        chips.append({.value = value,
                      .label = QString::fromLatin1(chip.label),
                      .title = QString::fromLatin1(chip.title),
                      .count = m_quickCounts.at(size_t(chip.filter)),
                      .active = value == m_quickFilter});
    }
    return chips;
}

QList<ViewButton> ThreadPage::modeButtonRow() const {
    const bool textOnly = m_services.settings->textOnlyMode();
    QList<ViewButton> buttons;
    for (const ModeButton& button : modeButtonTable) {
        const QString value = QString::fromLatin1(button.value);
        const bool disabled = textOnly && value == u"gallery";
        buttons.append({.value = value,
                        .label = QString::fromLatin1(button.label),
                        .title = disabled ? QStringLiteral("Disabled in text-only mode")
                                          : QString::fromLatin1(button.label),
                        .active = value == m_viewMode,
                        .disabled = disabled});
    }
    return buttons;
}

QString ThreadPage::hiddenReadNotice() const {
    if (!m_hideRead || m_hiddenReadCount == 0)
        return {};
    return QString::number(m_hiddenReadCount) +
           (m_hiddenReadCount == 1 ? QStringLiteral(" read post") : QStringLiteral(" read posts")) +
           QStringLiteral(" hidden");
}

QVariant ThreadPage::lastReadPostNoValue() const {
    return valueOf(m_lastRead);
}

QVariant ThreadPage::focusedPostNoValue() const {
    return valueOf(m_focused);
}

QVariant ThreadPage::flashPostNoValue() const {
    return valueOf(m_flash);
}

QString ThreadPage::newPostsPillText() const {
    if (m_newPostCount <= 0)
        return {};
    return QString::number(m_newPostCount) +
           (m_newPostCount == 1 ? QStringLiteral(" new post") : QStringLiteral(" new posts")) +
           QStringLiteral(" — click to scroll");
}

// With an unread post the banner offers that one; when all are read it offers the last-read post,
// the same choice pressResumeBanner makes.
QString ThreadPage::resumeBannerText() const {
    if (!m_lastRead || m_hideRead || posts().isEmpty())
        return {};
    if (m_firstUnread)
        return QStringLiteral("Jump to first unread (#%1)").arg(*m_firstUnread);
    return QStringLiteral("Resume from post #%1").arg(*m_lastRead);
}

QString ThreadPage::resumeBannerDetail() const {
    // A banner text exists only while m_lastRead has a value, so this test also covers the
    // dereference below.
    if (resumeBannerText().isEmpty())
        return {};
    const QList<Post>& all = posts();
    // Counts over the whole thread, filtered or not: with 120 read last, posts 118, 120, 121 and
    // 125 give 2.
    const auto unread =
        std::count_if(all.cbegin(), all.cend(), [this](const Post& post) { return post.no() > *m_lastRead; });
    return QString::number(unread) + QStringLiteral(" new posts since last visit");
}

QString ThreadPage::collapseText() const {
    return m_collapsedCount > 0 ? QStringLiteral("Collapse (%1)").arg(m_collapsedCount)
                                : QStringLiteral("Collapse");
}
