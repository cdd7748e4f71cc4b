#include "ui/reading/thread/threadvisit.h"

#include "host/json.h"
#include "sites/records.h"
#include "sites/siteconfig.h"
#include "sites/textformat.h"
#include "sites/threadstore.h"
#include "ui/library/history/historystore.h"
#include "ui/library/records/librarytext.h"
#include "ui/library/watchlist/watchliststore.h"

#include <QDateTime>
#include <QTimer>

namespace {
constexpr qsizetype historyTitleLength = 60;
} // namespace

ThreadVisit::ThreadVisit(const Services& services, HeldPosts heldPosts, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_heldPosts(std::move(heldPosts))
    , m_positionTimer(new QTimer(this)) {
    m_positionTimer->setSingleShot(true);
    m_positionTimer->setInterval(positionSaveMs);
    connect(m_positionTimer, &QTimer::timeout, this, &ThreadVisit::record);
}

ThreadVisit::~ThreadVisit() = default;

void ThreadVisit::start(const QString& boardId, qint64 threadNo, std::optional<qint64> lastRead) {
    savePending(); // of the document still held, before another is asked for
    m_boardId = boardId;
    m_threadNo = threadNo;
    m_readUpTo = lastRead;
}

void ThreadVisit::finish() {
    savePending();
    m_boardId.clear();
    m_threadNo = 0;
    m_readUpTo.reset();
}

void ThreadVisit::markSeen(qint64 postNo) {
    if (m_readUpTo && postNo <= *m_readUpTo)
        return;
    m_readUpTo = postNo;
    // Scrolling sees a post after another: the history entry is written once for the run.
    if (!m_positionTimer->isActive())
        m_positionTimer->start();
}

void ThreadVisit::savePending() {
    if (!m_positionTimer->isActive())
        return;
    m_positionTimer->stop();
    record();
}

void ThreadVisit::record() {
    m_positionTimer->stop();
    const QList<Post>* held = m_heldPosts();
    if (held == nullptr || held->isEmpty() || m_boardId.isEmpty())
        return;
    const Post& op = held->first();
    const Post& last = held->last();
    boost::json::object entry;
    entry["id"] = json::fromQString(m_boardId + u'/' + QString::number(m_threadNo));
    entry["boardId"] = json::fromQString(m_boardId);
    entry["threadNo"] = m_threadNo;
    entry["lastPostNo"] = last.no();
    entry["totalPosts"] = qint64(held->size());
    entry["timestamp"] = QDateTime::currentMSecsSinceEpoch();
    if (const QString tim = op.tim(); !tim.isEmpty())
        entry["thumbnail"] =
            json::fromQString(m_services.sites->thumbnailUrl(m_boardId, tim, op.archiveThumbUrl()));
    // The title is for lists; a subject of megabytes would be written on every visit.
    const QString subject = drawnDecodedField(op.sub());
    entry["title"] =
        json::fromQString(!subject.isEmpty() ? subject : plainTextOf(op.com()).left(historyTitleLength));
    // Where the reader got to, not what was loaded: until a card has been seen, the last visit's
    // position, or the opening post on a first visit.
    entry["lastReadPostNo"] = m_readUpTo.value_or(op.no());
    // The site the document came from: a position saved after a switch of site belongs to it.
    const QString from = m_services.threads->source();
    entry["site"] = json::fromQString(from);
    m_services.history->addEntry(std::move(entry));
    if (m_services.watchlist->isWatching(m_boardId, m_threadNo, from))
        m_services.watchlist->markSeen(WatchlistStore::keyOf(from, m_boardId, m_threadNo));
}
