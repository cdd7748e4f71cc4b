/*
 * Connects the open thread with the aids drawn around it: bump limit display, automatic archiving,
 * poster highlight and timeline, thread map, scroll buttons and Markdown export. Most values are
 * computed on demand from the page, catalog and settings, so the signals sent here are what makes
 * the view read them again. Only the highlighted ID, the timeline's ID and rows, the map markers
 * and a postponed archive check are kept. Page signals drive the flow: a newly opened thread
 * resets the poster state, changed posts refresh lifetime, archive and timeline, and changed marks
 * rebuild the map.
 */
#include "ui/reading/thread/threadaids.h"

#include "sites/catalogstore.h"
#include "sites/mediaitems.h"
#include "sites/records.h"
#include "sites/textformat.h"
#include "ui/export/textfilesaver.h"
#include "ui/export/threadexport.h"
#include "ui/library/archives/archivestore.h"
#include "ui/reading/post/postview.h"
#include "ui/reading/thread/postertimelinelistmodel.h"
#include "ui/reading/thread/threadaidrules.h"
#include "ui/reading/thread/threadcards.h"
#include "ui/reading/thread/threadmapmarkerlistmodel.h"
#include "ui/reading/thread/threadpage.h"
#include "ui/settings/settingsstore.h"
#include "ui/viewstate/mediaviewerstore.h"

ThreadAids::ThreadAids(const Services& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_timeline(new PosterTimelineListModel(this))
    , m_markers(new ThreadMapMarkerListModel(this)) {
    ThreadPage* page = m_services.page;
    connect(page, &ThreadPage::threadOpened, this, &ThreadAids::threadOpened);
    connect(page, &ThreadPage::postsChanged, this, &ThreadAids::postsChanged);
    // A rebuilt list or a moved focus or flash: marks are announced after every change of the list.
    connect(page, &ThreadPage::marksChanged, this, [this] {
        updateMarkers();
        emit mapChanged();
    });
    connect(m_services.catalog, &CatalogStore::boardsChanged, this, [this] {
        emit lifetimeChanged();
        // The flag is cleared before the call because archiveIfDying sets it again if the board
        // list is still not in.
        if (std::exchange(m_archiveDeferred, false))
            archiveIfDying();
    });
    connect(m_services.settings, &SettingsStore::settingChanged, this, [this](const QString& key) {
        // Turning on automatic saving only refreshes the display here; the save itself waits for
        // the next change of the posts or a postponed check.
        if (key == u"showThreadLifetime" || key == u"autoSaveDyingThreads") {
            emit lifetimeChanged();
        } else if (key == u"showThreadMinimap" || key == u"showThreadScrollButtons" ||
                   key == u"reduceMotion") {
            // The map, the scroll buttons and smooth scrolling share one signal. The markers are
            // rebuilt first, so its handlers find them in step with the setting.
            updateMarkers();
            emit mapChanged();
        }
    });
}

ThreadAids::~ThreadAids() = default;

// --- lifetime and archiving ----------------------------------------------------------------------

int ThreadAids::postCount() const {
    return int(m_services.page->threadPosts().size());
}

int ThreadAids::bumpLimit() const {
    const QString boardId = m_services.page->boardId();
    for (const Board& board : m_services.catalog->boardList())
        if (board.board() == boardId)
            if (const auto limit = board.bumpLimit(); limit && *limit > 0)
                return int(*limit);
    return threadaids::defaultBumpLimit;
}

bool ThreadAids::lifetimeShown() const {
    // An empty thread shows nothing, since zero posts would otherwise read as "Safe >2d".
    return m_services.settings->showThreadLifetime() && postCount() > 0;
}

QString ThreadAids::lifetimeText() const {
    const auto stage = threadaids::lifetimeStage(postCount(), bumpLimit());
    return stage.label + u' ' + stage.timeText;
}

QString ThreadAids::lifetimeColor() const {
    return threadaids::lifetimeStage(postCount(), bumpLimit()).color;
}

QString ThreadAids::lifetimeTitle() const {
    const auto stage = threadaids::lifetimeStage(postCount(), bumpLimit());
    // For 280 posts of 300 this reads "93% to bump limit (300) — est. <1h remaining".
    return QStringLiteral("%1% to bump limit (%2) — est. %3 remaining")
        .arg(stage.percent)
        .arg(bumpLimit())
        .arg(stage.timeText);
}

int ThreadAids::gaugePercent() const {
    return threadaids::lifetimeStage(postCount(), bumpLimit()).percent;
}

QString ThreadAids::gaugeTitle() const {
    // The percentage is capped but the count is not: 450 posts of 300 read "100% to bump limit
    // (450/300)".
    return QStringLiteral("%1% to bump limit (%2/%3)").arg(gaugePercent()).arg(postCount()).arg(bumpLimit());
}

bool ThreadAids::archiveChipShown() const {
    // Compares the exact ratio, not the displayed percentage: 269 of 300 shows 90% but stays below
    // the threshold, and 270 reaches it. archiveIfDying uses the same test, so the chip and the
    // saving agree.
    return m_services.settings->autoSaveDyingThreads() && postCount() > 0 &&
           threadaids::bumpRatio(postCount(), bumpLimit()) >= threadaids::archiveRatio;
}

void ThreadAids::archiveIfDying() {
    // The board's record names its bump limit: until the board list is in, a thread of a board
    // with a higher limit would count as dying.
    const CatalogStore& catalog = *m_services.catalog;
    // Waits only while the list is neither loaded nor failed. After a failed load the check goes
    // on with whatever bumpLimit finds, at worst the default.
    if (!catalog.boardsLoaded() && catalog.boardsError().isEmpty()) {
        m_archiveDeferred = true;
        return;
    }
    if (!archiveChipShown())
        return;
    // The store loads itself first and lays a save made meanwhile over what it reads.
    m_services.archives->saveSnapshot(m_services.page->boardId(), m_services.page->threadNo(),
                                      m_services.page->threadPosts(), bumpLimit());
}

// --- the open thread -----------------------------------------------------------------------------

void ThreadAids::threadOpened() {
    // A check postponed for the previous thread must not run against this one.
    m_archiveDeferred = false;
    // Both states are read before the fields are cleared, as they decide which signals are due.
    // The signals come last, so a handler sees highlight and timeline already reset together.
    const bool highlighted = !m_highlightedId.isEmpty();
    const bool timeline = timelineOpen();
    m_highlightedId.clear();
    m_timelineId.clear();
    m_timeline->removeAllRows();
    if (highlighted)
        emit highlightChanged();
    if (timeline)
        emit timelineChanged();
}

void ThreadAids::postsChanged() {
    emit lifetimeChanged();
    archiveIfDying();
    // The ID is unchanged, but the chip text contains its post count, which may have moved.
    if (!m_highlightedId.isEmpty())
        emit highlightChanged();
    if (timelineOpen())
        updateTimeline();
}

// --- poster highlight and timeline ---------------------------------------------------------------

int ThreadAids::postsOfId(const QString& posterId) const {
    const QList<Post>& posts = m_services.page->threadPosts();
    return int(std::count_if(posts.cbegin(), posts.cend(),
                             [&](const Post& post) { return post.posterId() == posterId; }));
}

QString ThreadAids::highlightChipText() const {
    if (m_highlightedId.isEmpty())
        return {};
    return QStringLiteral("ID:%1 · %2 posts")
        .arg(drawnField(m_highlightedId))
        .arg(postsOfId(m_highlightedId));
}

void ThreadAids::togglePosterId(const QString& posterId) {
    // Pressing the highlighted ID again removes the highlight. The timeline keeps its own ID, so
    // an open timeline stays with its poster.
    m_highlightedId = posterId == m_highlightedId ? QString() : posterId;
    emit highlightChanged();
}

void ThreadAids::clearHighlight() {
    if (m_highlightedId.isEmpty())
        return;
    m_highlightedId.clear();
    emit highlightChanged();
}

void ThreadAids::openTimeline() {
    if (m_highlightedId.isEmpty())
        return;
    // A copy, so that changing or clearing the highlight later leaves the open timeline alone.
    m_timelineId = m_highlightedId;
    updateTimeline();
}

void ThreadAids::closeTimeline() {
    if (m_timelineId.isEmpty())
        return;
    // The ID and the rows go together before the signal, so no handler sees one poster's rows
    // under an empty ID.
    m_timelineId.clear();
    m_timeline->removeAllRows();
    emit timelineChanged();
}

void ThreadAids::updateTimeline() {
    const QList<Post>& posts = m_services.page->threadPosts();
    QList<PosterTimelineRow> rows;
    for (int i = 0; i < posts.size(); ++i) {
        const Post& post = posts.at(i);
        if (post.posterId() != m_timelineId)
            continue;
        const auto time = post.time();
        // The position is the row count before the append plus one: a poster's posts at places 3
        // and 7 of the thread become 1 and 2. A post without a parsed time shows its own date
        // text, and a resto of 0 marks the opening post.
        rows.append({int(rows.size()) + 1, post.no(), time ? formatRelativeTime(*time) : post.now(),
                     post.resto() == 0, m_services.cards->view(post.no())});
    }
    m_timeline->setRows(rows);
    emit timelineChanged();
}

QString ThreadAids::timelineCountText() const {
    const int count = int(m_timeline->rows().size());
    return QString::number(count) + (count == 1 ? QStringLiteral(" post") : QStringLiteral(" posts"));
}

PostView* ThreadAids::timelineChipView() const {
    // Null for an empty timeline, and also when the first row's view no longer exists.
    return m_timeline->rows().isEmpty() ? nullptr : m_timeline->rows().first().view.data();
}

void ThreadAids::openTimelineMedia(qint64 postNo, const QVariant& origin) {
    // The viewer gets only this poster's media, so stepping through it stays within the timeline.
    // The check for an empty ID keeps posts without a poster ID from matching when no timeline is
    // open.
    QList<Post> posterPosts;
    for (const Post& post : m_services.page->threadPosts())
        if (post.posterId() == m_timelineId && !m_timelineId.isEmpty())
            posterPosts.append(post);
    const QList<MediaItem> items = mediaItemsOf(posterPosts, m_services.page->boardId(), *m_services.sites);
    // A post may have several items or none: the first one is opened, and a post without media
    // opens nothing.
    const auto at = std::find_if(items.cbegin(), items.cend(),
                                 [postNo](const MediaItem& item) { return item.post.no() == postNo; });
    if (at == items.cend())
        return;
    m_services.viewer->openMedia(items, int(at - items.cbegin()), MediaViewerStore::originOf(origin));
}

// --- map, scroll buttons, export -----------------------------------------------------------------

bool ThreadAids::mapAvailable() const {
    return m_services.settings->showThreadMinimap() &&
           m_services.page->orderedPosts().size() >= threadaids::mapMinimumPosts;
}

void ThreadAids::updateMarkers() {
    if (!mapAvailable()) {
        // Markers left from before the map was switched off or the list became short are removed;
        // an empty model is left untouched.
        if (m_markers->rowCount() > 0)
            m_markers->removeAllRows();
        return;
    }
    const ThreadPage& page = *m_services.page;
    threadaids::MapMarks marks;
    // Borrowed from the page, which is fine because mapMarkers reads the set during the call and
    // keeps no pointer to it.
    marks.highlighted = &page.highlightedPosts();
    marks.flashPost = page.flashPostNo();
    marks.focusedPost = page.focusedPostNo();
    marks.firstUnread = page.firstUnreadPostNo();
    marks.dividerShown = page.dividerShown();
    m_markers->setMarkers(threadaids::mapMarkers(page.orderedPosts(), marks));
}

bool ThreadAids::scrollButtonsShown() const {
    // Strictly more than the constant, so the buttons first appear at 11 posts.
    return m_services.settings->showThreadScrollButtons() &&
           postCount() > threadaids::scrollButtonsAfterPosts;
}

bool ThreadAids::smoothScrolling() const {
    return !m_services.settings->reduceMotion();
}

void ThreadAids::exportMarkdown() {
    const ThreadPage& page = *m_services.page;
    // Without a board or a thread number there is nothing to export and no file name to build.
    if (page.boardId().isEmpty() || page.threadNo() == 0)
        return;
    const QString text = threadexport::threadToMarkdown(page.threadPosts(), page.boardId(), page.threadNo(),
                                                        *m_services.sites);
    // Board "g" and thread 123 give "g-123.md".
    m_services.saver->saveTextFile(text, QStringLiteral("%1-%2.md").arg(page.boardId()).arg(page.threadNo()),
                                   QStringLiteral("text/markdown"));
}

double ThreadAids::scrollProgress(double offset, double contentHeight, double visibleHeight) {
    // The namespace is required: the bare name would find this method and call it without end. The
    // same holds for offsetAtRail.
    return threadaids::scrollProgress(offset, contentHeight, visibleHeight);
}

double ThreadAids::offsetAtRail(double y, double railHeight, double contentHeight, double visibleHeight) {
    return threadaids::offsetAtRail(y, railHeight, contentHeight, visibleHeight);
}
