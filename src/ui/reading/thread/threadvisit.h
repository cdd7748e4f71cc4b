#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class HistoryStore;
class Post;
class QTimer;
class SiteConfig;
class ThreadStore;
class WatchlistStore;

// The reading history's record of the open thread: the visit is recorded when the thread's posts
// arrive, and the reading position follows the cards the reader has seen, reaching the history at
// most every `positionSaveMs` while they scroll and at once when the thread closes or another opens.
class ThreadVisit : public QObject {
    Q_OBJECT
public:
    struct Services {
        ThreadStore* threads = nullptr;
        HistoryStore* history = nullptr;
        WatchlistStore* watchlist = nullptr;
        const SiteConfig* sites = nullptr;
    };
    // The posts of the open thread, or null while the thread store holds another (or none).
    using HeldPosts = std::function<const QList<Post>*()>;
    static constexpr int positionSaveMs = 1000;

    ThreadVisit(const Services& services, HeldPosts heldPosts, QObject* parent = nullptr);
    ~ThreadVisit() override;

    // The open thread; its reading starts from the last visit's position (none on a first visit).
    void start(const QString& boardId, qint64 threadNo, std::optional<qint64> lastRead);
    // Writes the pending position, then forgets the thread.
    void finish();
    // Where the reader has got to in this visit: the furthest post whose card end came into view,
    // starting from the last visit's position. History keeps it as lastReadPostNo.
    [[nodiscard]] std::optional<qint64> readingPosition() const { return m_readUpTo; }
    // The end of a post's card came into view and stayed: the position moves down to it, never back
    // up. postNo is a post of the open thread.
    void markSeen(qint64 postNo);
    // Records the visit with the reading position now.
    void record();
    // Records the visit now when a position is waiting for the timer.
    void savePending();

private:
    Services m_services;
    HeldPosts m_heldPosts;
    QTimer* m_positionTimer;
    QString m_boardId;
    qint64 m_threadNo = 0;
    std::optional<qint64> m_readUpTo;
};
