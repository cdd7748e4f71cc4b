/*
 * Drives the archives view: a searchable list of snapshots and the posts of the selected one.
 * Store signals and user actions meet in settleSelection, selectionMoved and refreshList, which
 * keep m_selectedId and the list rows in step. Posts load in a coroutine that reads them from the
 * store, prepares them on a worker and passes them to filterPosts. m_postsGeneration ties each
 * load to the selection it was started for, so a late result is dropped. Exports read the posts
 * from the store again.
 */
#include "ui/library/archives/archivespage.h"

#include "host/json.h"
#include "sites/textformat.h"
#include "ui/export/textfilesaver.h"
#include "ui/export/threadexport.h"
#include "ui/library/archives/archivelistmodel.h"
#include "ui/library/archives/archivepostlistmodel.h"
#include "ui/library/archives/archivestore.h"
#include "ui/library/records/librarytext.h"
#include "ui/viewstate/rowsync.h"

#include <QPointer>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>

// The open archive's posts in two forms: texts to search and the row to show. Made once per load,
// so that each change of the post search only compares strings.
struct ArchivesPage::PreparedPosts {
    struct Entry {
        QString number;
        QString subject; // as stored: entities are searched as they are
        QString comment; // plainTextOf
        QString posterId;
        ArchivePostRow row;
    };
    QList<Entry> entries;

    // Runs on a worker: the plain text of thousands of comments.
    static std::shared_ptr<const PreparedPosts> of(const QList<Post>& posts) {
        // Touches nothing but its argument and the new object. The result is handed over as const,
        // so the page can read it without a lock.
        auto prepared = std::make_shared<PreparedPosts>();
        prepared->entries.reserve(posts.size());
        for (const Post& post : posts) {
            Entry searchable{
                QString::number(post.no()), post.sub(), plainTextOf(post.com()), post.posterId(), {}};
            searchable.row =
                ArchivePostRow{searchable.number, drawnField(searchable.posterId),
                               drawnDecodedField(searchable.subject), drawnField(searchable.comment)};
            prepared->entries.append(std::move(searchable));
        }
        return prepared;
    }

    // Expects a trimmed query, as filterPosts passes it; an empty one matches every post. Numbers
    // match by any part: "23" finds 1234.
    static bool matches(const Entry& entry, const QString& query) {
        return query.isEmpty() || entry.number.contains(query) ||
               entry.subject.contains(query, Qt::CaseInsensitive) ||
               entry.comment.contains(query, Qt::CaseInsensitive) ||
               entry.posterId.contains(query, Qt::CaseInsensitive);
    }
};

ArchivesPage::ArchivesPage(ArchiveStore& store, TextFileSaver* files, const SiteConfig& sites,
                           QObject* parent)
    : QObject(parent)
    , m_store(store)
    , m_files(files)
    , m_sites(sites)
    , m_list(new ArchiveListModel(this))
    , m_posts(new ArchivePostListModel(this)) {
    connect(&m_store, &ArchiveStore::snapshotsChanged, this, &ArchivesPage::storeChanged);
    // Posts rewritten for the open snapshot are read again. The old rows stay on show until the
    // new ones are ready, because loadPosts does not clear them.
    connect(&m_store, &ArchiveStore::snapshotPostsChanged, this, [this](const QString& id) {
        if (m_active && id == m_selectedId)
            loadPosts();
    });
    refreshList();
}

ArchivesPage::~ArchivesPage() = default;

QString ArchivesPage::countText() const {
    return QString::number(m_store.count()) + QStringLiteral(" saved threads");
}

bool ArchivesPage::hasSnapshots() const {
    return m_store.count() > 0;
}

void ArchivesPage::setListQuery(const QString& query) {
    if (m_listQuery == query)
        return;
    // Kept as typed; listSearchKeeps trims it when comparing.
    m_listQuery = query;
    refreshList();
    emit listChanged();
}

// Tells a search without hits from an archive that holds nothing.
bool ArchivesPage::noListMatches() const {
    return hasSnapshots() && m_list->rowCount() == 0;
}

// Built with the list's own row function; without a selected snapshot the text is empty, as for
// the two getters below.
QString ArchivesPage::detailLabel() const {
    const auto* snapshot = m_store.snapshot(m_selectedId);
    return snapshot != nullptr ? ArchiveRow::of(*snapshot, true).label : QString();
}

QString ArchivesPage::detailPostsText() const {
    const auto* snapshot = m_store.snapshot(m_selectedId);
    return snapshot != nullptr ? ArchiveRow::of(*snapshot, true).postsText : QString();
}

QString ArchivesPage::detailTitle() const {
    const auto* snapshot = m_store.snapshot(m_selectedId);
    return snapshot != nullptr ? ArchiveRow::of(*snapshot, true).title : QString();
}

void ArchivesPage::setPostQuery(const QString& query) {
    if (m_postQuery == query)
        return;
    m_postQuery = query;
    // Emits postsChanged itself, so no further signal is needed here.
    filterPosts();
}

bool ArchivesPage::noPostMatches() const {
    return hasSelection() && !m_postsLoading && m_posts->rowCount() == 0;
}

void ArchivesPage::enter() {
    // Set before settleSelection, which loads posts only while the page is active.
    m_active = true;
    m_store.ensureLoaded();
    m_listQuery.clear();
    m_postQuery.clear();
    // Forgetting the old selection makes settleSelection pick the first snapshot. With none in the
    // store yet it stays empty until snapshotsChanged brings the page back there.
    m_selectedId.clear();
    clearPosts();
    settleSelection();
    refreshList();
    emit listChanged();
    emit selectionChanged();
}

// Moving the generation on makes a load still in flight discard its result, so no posts turn up on
// a page that has been left.
void ArchivesPage::leave() {
    m_active = false;
    ++m_postsGeneration;
    clearPosts();
}

void ArchivesPage::select(const QString& id) {
    if (m_store.snapshot(id) == nullptr)
        return;
    m_postQuery.clear();
    // Choosing the open snapshot again only drops the post search; its posts are not read a second
    // time.
    if (id == m_selectedId) {
        filterPosts();
        return;
    }
    m_selectedId = id;
    selectionMoved();
}

void ArchivesPage::openLiveThread() {
    if (const auto* snapshot = m_store.snapshot(m_selectedId))
        emit navigationRequested(
            threadPath(scalarTextAt(*snapshot, "boardId"), scalarTextAt(*snapshot, "threadNo")));
}

void ArchivesPage::exportMarkdown() {
    exportSelected(true);
}

void ArchivesPage::exportJson() {
    exportSelected(false);
}

// The selection is left alone here. Once snapshotsChanged arrives, settleSelection finds the id
// gone and moves to the first snapshot left.
void ArchivesPage::deleteSelected() {
    if (hasSelection())
        m_store.removeSnapshot(m_selectedId);
}

void ArchivesPage::clearAll() {
    m_store.clearSnapshots();
}

// Compares the stored fields, not the texts as drawn. Case is ignored for the board, title and
// snippet, so "G" keeps board "g"; a part of the thread number is enough.
bool ArchivesPage::listSearchKeeps(const boost::json::object& snapshot, const QString& query) {
    const QString wanted = query.trimmed();
    if (wanted.isEmpty())
        return true;
    for (std::string_view field : {"boardId", "title", "snippet"})
        if (scalarTextAt(snapshot, field).contains(wanted, Qt::CaseInsensitive))
            return true;
    return scalarTextAt(snapshot, "threadNo").contains(wanted);
}

void ArchivesPage::storeChanged() {
    // Comes first, since the rows built next carry the selected flag. The refresh after it is
    // still needed when the selection did not move but the snapshots changed.
    settleSelection();
    refreshList();
    emit listChanged();
    emit selectionChanged();
}

void ArchivesPage::refreshList() {
    QList<ArchiveRow> rows;
    for (const auto& snapshot : m_store.snapshots()) {
        if (!listSearchKeeps(snapshot, m_listQuery))
            continue;
        const QString id = scalarTextAt(snapshot, "id");
        rows.append(ArchiveRow::of(snapshot, id == m_selectedId));
    }
    syncKeyedRows(*m_list, rows, [](const ArchiveRow& row) { return row.snapshotId; });
}

// Keeps a selection that still exists; otherwise takes the first snapshot, or none when the store
// is empty. The post search goes too, as it belonged to the other thread.
void ArchivesPage::settleSelection() {
    if (m_store.snapshot(m_selectedId) != nullptr)
        return;
    const RecordList& all = m_store.snapshots();
    const QString first = all.isEmpty() ? QString() : scalarTextAt(all.first(), "id");
    if (first == m_selectedId)
        return;
    m_selectedId = first;
    m_postQuery.clear();
    selectionMoved();
}

void ArchivesPage::selectionMoved() {
    refreshList();
    emit selectionChanged();
    // Must come before loadPosts: clearPosts moves the generation on and would cancel a load
    // already started. It also takes the previous thread's posts off the page at once.
    clearPosts();
    if (m_active && hasSelection())
        loadPosts();
}

void ArchivesPage::clearPosts() {
    ++m_postsGeneration;
    m_prepared.reset();
    m_postsId.clear();
    // Reset here because an abandoned load returns at its generation check and never reaches its
    // own reset.
    m_postsLoading = false;
    m_postsCut = false;
    m_posts->removeAllRows();
    emit postsChanged();
}

QCoro::Task<> ArchivesPage::loadPosts() {
    // Each load takes a number of its own. If this one holds 6 and another selection clears to 7
    // and loads as 8, the first finds 6 != 8 after its await and stops.
    const quint64 generation = ++m_postsGeneration;
    // Copied, because m_selectedId may change while the coroutine is suspended.
    const QString id = m_selectedId;
    m_postsLoading = true;
    emit postsChanged();
    QPointer<ArchivesPage> self(this);
    auto read = m_store.postsOf(id);
    const QList<Post> posts = co_await read;
    // self is tested first: the generation is a member and can't be read once the page is gone.
    // The same check follows the second await, as either one can outlast the page or the
    // selection.
    if (self == nullptr || generation != m_postsGeneration)
        co_return;
    QFuture<std::shared_ptr<const PreparedPosts>> preparing = QtConcurrent::run(&PreparedPosts::of, posts);
    std::shared_ptr<const PreparedPosts> prepared = co_await preparing;
    if (self == nullptr || generation != m_postsGeneration)
        co_return;
    m_prepared = std::move(prepared);
    m_postsId = id;
    m_postsLoading = false;
    filterPosts();
}

void ArchivesPage::filterPosts() {
    QList<ArchivePostRow> rows;
    bool cut = false;
    if (m_prepared != nullptr) {
        const QString query = m_postQuery.trimmed();
        for (const auto& entry : m_prepared->entries) {
            if (!PreparedPosts::matches(entry, query))
                continue;
            // Tested only on a further match, so exactly shownPostLimit hits are not reported as
            // cut; one more sets the flag and ends the scan.
            if (rows.size() == shownPostLimit) {
                cut = true;
                break;
            }
            rows.append(entry.row);
        }
    }
    m_postsCut = cut;
    syncKeyedRows(*m_posts, rows, [](const ArchivePostRow& row) { return row.postNo; });
    emit postsChanged();
}

QCoro::Task<> ArchivesPage::exportSelected(bool markdown) {
    const auto* snapshot = m_store.snapshot(m_selectedId);
    if (snapshot == nullptr || m_files == nullptr)
        co_return;
    // Copied before the await, since the record belongs to the store and may change or go away
    // while the posts are read.
    const QString boardId = scalarTextAt(*snapshot, "boardId");
    const qint64 threadNo = json::integerAt(*snapshot, "threadNo");
    QPointer<ArchivesPage> self(this);
    // Full records are needed, as the prepared entries have lost markup and files. The post search
    // and the row limit therefore don't narrow an export.
    auto read = m_store.postsOf(m_selectedId);
    const QList<Post> posts = co_await read;
    if (self == nullptr || m_files == nullptr)
        co_return;
    // The board id comes from a document: the saver makes the name safe.
    const QString name = boardId + QLatin1Char('-') + QString::number(threadNo) + QStringLiteral("-archive");
    // For board "g" and thread 123 the files are "g-123-archive.md" and "g-123-archive.json". The
    // JSON bytes go through QString because saveTextFile takes text and encodes it again.
    if (markdown)
        m_files->saveTextFile(threadexport::threadToMarkdown(posts, boardId, threadNo, m_sites),
                              name + QStringLiteral(".md"), QStringLiteral("text/markdown"));
    else
        m_files->saveTextFile(QString::fromUtf8(threadexport::threadToJson(posts, boardId, threadNo)),
                              name + QStringLiteral(".json"), QStringLiteral("application/json"));
}
