#pragma once

#include "host/qmlinstances.h"
#include "ui/reading/thread/threaditem.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>
#include <array>
#include <optional>
#include <qcoro/qcorotask.h>

namespace threadposts {
struct LowSignalContext;
}
class BlockedUsersStore;
class CatalogStore;
class FiltersStore;
class HiddenPostsStore;
class HistoryStore;
class MediaItemListModel;
class Post;
class QTimer;
class SettingsStore;
class SiteConfig;
class StatsStore;
class ThreadCards;
class ThreadItemListModel;
class ThreadStore;
class ThreadVisit;
struct ViewButton;
class ViewButtonListModel;
class WatchlistStore;

// The thread view's state over the thread store: which thread is shown, the posts it lists and in
// what order, the marks on them (new, focused, flashed, highlighted, collapsed), the banners and
// pills, the automatic refresh, the reading history and the keyboard. The view binds to it and
// calls its actions; every jump goes through scrollToPost, which asks the view to scroll with
// scrollRequested.
class ThreadPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("ui/reading/thread/threaditemlistmodel.h")
    Q_MOC_INCLUDE("ui/viewstate/mediaitemlistmodel.h")
    Q_MOC_INCLUDE("ui/viewstate/viewbuttonlistmodel.h")
    Q_PROPERTY(QString boardId READ boardId NOTIFY threadOpened)
    Q_PROPERTY(qint64 threadNo READ threadNo NOTIFY threadOpened)
    Q_PROPERTY(ThreadItemListModel* items READ items CONSTANT)
    Q_PROPERTY(MediaItemListModel* gallery READ gallery CONSTANT)
    // "normal", "compact" or "gallery".
    Q_PROPERTY(QString viewMode READ viewMode NOTIFY controlsChanged)
    // What the view shows: a placeholder, a panel, or the posts in the view mode.
    Q_PROPERTY(ViewState viewState READ viewState NOTIFY loadStateChanged)
    // A thread the site answers 404 for is gone for good: it says so and offers no retry.
    Q_PROPERTY(bool threadGone READ threadGone NOTIFY loadStateChanged)
    Q_PROPERTY(QString errorTitle READ errorTitle NOTIFY loadStateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY loadStateChanged)
    Q_PROPERTY(QString emptyDescription READ emptyDescription NOTIFY loadStateChanged)
    Q_PROPERTY(bool refreshingShown READ refreshingShown NOTIFY loadStateChanged)
    Q_PROPERTY(QString title READ title NOTIFY headerChanged)
    Q_PROPERTY(bool titleLoading READ titleLoading NOTIFY loadStateChanged)
    Q_PROPERTY(QString countsText READ countsText NOTIFY headerChanged)
    Q_PROPERTY(bool blurNsfw READ blurNsfw NOTIFY headerChanged)
    Q_PROPERTY(bool watching READ watching NOTIFY watchingChanged)
    Q_PROPERTY(QString quickFilter READ quickFilter NOTIFY controlsChanged)
    // The quick filter chips with their counts, in chip order.
    Q_PROPERTY(ViewButtonListModel* quickFilterChips READ quickFilterChips CONSTANT)
    // The view mode buttons, in button order.
    Q_PROPERTY(ViewButtonListModel* modeButtons READ modeButtons CONSTANT)
    Q_PROPERTY(bool hideRead READ hideRead NOTIFY controlsChanged)
    Q_PROPERTY(bool hideReadAvailable READ hideReadAvailable NOTIFY controlsChanged)
    Q_PROPERTY(QString hiddenReadNotice READ hiddenReadNotice NOTIFY controlsChanged)
    Q_PROPERTY(bool newestFirst READ newestFirst NOTIFY controlsChanged)
    Q_PROPERTY(QVariant lastReadPostNo READ lastReadPostNoValue NOTIFY bannersChanged)
    Q_PROPERTY(QVariant focusedPostNo READ focusedPostNoValue NOTIFY marksChanged)
    Q_PROPERTY(QVariant flashPostNo READ flashPostNoValue NOTIFY marksChanged)
    Q_PROPERTY(int newPostCount READ newPostCount NOTIFY bannersChanged)
    // Empty while the pill is not shown.
    Q_PROPERTY(QString newPostsPillText READ newPostsPillText NOTIFY bannersChanged)
    // Empty while the resume banner is not shown; the detail is the count line under it.
    Q_PROPERTY(QString resumeBannerText READ resumeBannerText NOTIFY bannersChanged)
    Q_PROPERTY(QString resumeBannerDetail READ resumeBannerDetail NOTIFY bannersChanged)
    Q_PROPERTY(bool autoCollapse READ autoCollapse NOTIFY controlsChanged)
    Q_PROPERTY(QString collapseText READ collapseText NOTIFY controlsChanged)
    Q_PROPERTY(bool hasPosts READ hasPosts NOTIFY loadStateChanged)
public:
    enum class ViewState { Skeleton, Error, Empty, TextOnlyGallery, Normal, Compact, Gallery };
    Q_ENUM(ViewState)

    static ThreadPage* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<ThreadPage>(engine);
    }
    struct Services {
        ThreadStore* threads = nullptr;
        ThreadCards* cards = nullptr;
        SettingsStore* settings = nullptr;
        CatalogStore* catalog = nullptr;
        FiltersStore* filters = nullptr;
        HiddenPostsStore* hidden = nullptr;
        BlockedUsersStore* blocked = nullptr;
        HistoryStore* history = nullptr;
        WatchlistStore* watchlist = nullptr;
        StatsStore* stats = nullptr;
        const SiteConfig* sites = nullptr;
    };
    static constexpr int autoRefreshMs = 30000;
    static constexpr int flashMs = 2000;

    explicit ThreadPage(const Services& services, QObject* parent = nullptr);
    ~ThreadPage() override;

    [[nodiscard]] QString boardId() const { return m_boardId; }
    [[nodiscard]] qint64 threadNo() const { return m_threadNo; }
    [[nodiscard]] ThreadItemListModel* items() const { return m_items; }
    [[nodiscard]] MediaItemListModel* gallery() const { return m_gallery; }
    [[nodiscard]] QString viewMode() const { return m_viewMode; }
    [[nodiscard]] ViewState viewState() const;
    [[nodiscard]] bool threadGone() const;
    [[nodiscard]] QString errorTitle() const;
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] QString emptyDescription() const;
    [[nodiscard]] bool refreshingShown() const;
    [[nodiscard]] QString title() const;
    [[nodiscard]] bool titleLoading() const;
    [[nodiscard]] QString countsText() const;
    [[nodiscard]] bool blurNsfw() const;
    [[nodiscard]] bool watching() const;
    [[nodiscard]] QString quickFilter() const;
    [[nodiscard]] ViewButtonListModel* quickFilterChips() const { return m_quickFilterChips; }
    [[nodiscard]] ViewButtonListModel* modeButtons() const { return m_modeButtons; }
    [[nodiscard]] bool hideRead() const { return m_hideRead; }
    [[nodiscard]] bool hideReadAvailable() const { return m_lastRead.has_value(); }
    [[nodiscard]] QString hiddenReadNotice() const;
    [[nodiscard]] bool newestFirst() const { return m_newestFirst; }
    [[nodiscard]] std::optional<qint64> lastReadPostNo() const { return m_lastRead; }
    // Where the reader has got to in this visit: the furthest post whose card end came into view,
    // starting from the last visit's position. History keeps it as lastReadPostNo.
    [[nodiscard]] std::optional<qint64> readingPosition() const;
    [[nodiscard]] std::optional<qint64> focusedPostNo() const { return m_focused; }
    [[nodiscard]] std::optional<qint64> flashPostNo() const { return m_flash; }
    [[nodiscard]] std::optional<qint64> firstUnreadPostNo() const { return m_firstUnread; }
    [[nodiscard]] QVariant lastReadPostNoValue() const;
    [[nodiscard]] QVariant focusedPostNoValue() const;
    [[nodiscard]] QVariant flashPostNoValue() const;
    [[nodiscard]] int newPostCount() const { return m_newPostCount; }
    [[nodiscard]] QString newPostsPillText() const;
    [[nodiscard]] QString resumeBannerText() const;
    [[nodiscard]] QString resumeBannerDetail() const;
    [[nodiscard]] bool autoCollapse() const { return m_autoCollapse; }
    [[nodiscard]] QString collapseText() const;
    [[nodiscard]] bool hasPosts() const;
    // The ordered posts of the "normal" and "compact" layouts (no divider).
    [[nodiscard]] const QList<qint64>& orderedPosts() const { return m_ordered; }
    // All posts of the open thread, in thread order; empty while none is held.
    [[nodiscard]] const QList<Post>& threadPosts() const { return posts(); }
    // Posts that highlight rules matched.
    [[nodiscard]] const QSet<qint64>& highlightedPosts() const { return m_highlighted; }
    // The "New posts" divider shows before the first unread post.
    [[nodiscard]] bool dividerShown() const;
    [[nodiscard]] int hiddenReadCount() const { return m_hiddenReadCount; }

    // The post is one of the open thread's.
    [[nodiscard]] bool isPostOfThread(qint64 postNo) const;

    // Gallery columns for an area this wide (px at font scale 1).
    Q_INVOKABLE static int galleryColumns(double widthPx);

    // A thread view shows this thread (route parameters; the number as text, 0 when absent).
    // Opening another thread resets the view's state; the same thread again changes nothing. A
    // location without a thread number closes the thread: nothing is fetched, counted or recorded.
    Q_INVOKABLE void open(const QString& boardId, const QString& threadNo);
    // A thread view appeared or went away: the automatic refresh runs while one is shown.
    Q_INVOKABLE void attachView();
    Q_INVOKABLE void detachView();
    // The location's fragment ("#p123"): the post is revealed once the thread has it.
    Q_INVOKABLE void revealAnchor(const QString& fragment);

    // The header's refresh button or a refresh event: loads again and clears the new-post count.
    Q_INVOKABLE void refresh();
    // One automatic refresh; the new-post count becomes what it added, when it added anything.
    QCoro::Task<void> autoRefresh();

    // The single way every jump moves: focuses and flashes the post and asks the view to scroll
    // its row into view ("center", "start" or "end"). Nothing for a post not in the thread.
    Q_INVOKABLE void scrollToPost(qint64 postNo, const QString& alignment = QStringLiteral("center"));
    // A card or a compact line was pressed.
    Q_INVOKABLE void focusPost(qint64 postNo);
    // The end of the post's card or line came into view and stayed: the reading position moves
    // down to it (never back up) and the history entry follows.
    Q_INVOKABLE void markPostSeen(qint64 postNo);
    // A link pressed in a comment: this thread's posts are scrolled to, others navigated to.
    Q_INVOKABLE void followLink(const QString& board, const QVariant& threadNo, const QVariant& postNo);

    Q_INVOKABLE void pressResumeBanner();
    Q_INVOKABLE void pressNewPostsPill();
    Q_INVOKABLE void setQuickFilter(const QString& value);
    Q_INVOKABLE void setViewMode(const QString& mode);
    Q_INVOKABLE void toggleHideRead();
    Q_INVOKABLE void toggleNewestFirst();
    Q_INVOKABLE void toggleWatch();
    Q_INVOKABLE void toggleAutoCollapse();
    Q_INVOKABLE void expandPost(qint64 postNo);

signals:
    void threadOpened();
    // The thread's posts were replaced: loaded, refreshed, or the thread closed.
    void postsChanged();
    // Each group of properties has its own signal, emitted only when a value of the group changed,
    // so a binding reads again only what changed.
    void loadStateChanged();
    void headerChanged();
    void controlsChanged();
    void bannersChanged();
    void watchingChanged();
    // The focused or flashed post changed (alone, without the rest of the state).
    void marksChanged();
    // The view scrolls the row into view with the alignment ("center", "start", "end").
    void scrollRequested(int row, const QString& alignment);
    // Asks a route change (cross-thread links).
    void navigationRequested(const QString& location);

private:
    struct PostTexts;
    void reopen();
    void close();
    void resetViewState();
    [[nodiscard]] QString site() const;
    [[nodiscard]] QString watchKey() const;
    [[nodiscard]] bool holdsThread() const;
    [[nodiscard]] const QList<Post>& posts() const;
    void documentChanged();
    void invalidateVisible();
    void computeVisible();
    void rebuild();
    // Emits the signal of every property group whose values differ from those last announced.
    void notifyChanges();
    [[nodiscard]] QList<ViewButton> quickFilterRow() const;
    [[nodiscard]] QList<ViewButton> modeButtonRow() const;
    // Redraws the rows whose focus or flash changed since the list was last drawn.
    void remark();
    [[nodiscard]] threadposts::LowSignalContext lowSignalContext() const;
    [[nodiscard]] ThreadItem postItem(int row, const threadposts::LowSignalContext& lowSignal) const;
    [[nodiscard]] const PostTexts& textsOf(int row) const;
    struct ScrollTarget {
        qint64 postNo = 0;
        QString alignment;
    };
    void runScroll(const ScrollTarget& target);
    void setFlash(std::optional<qint64> postNo);
    void applyPendingAnchor();

    Services m_services;
    ThreadItemListModel* m_items;
    MediaItemListModel* m_gallery;
    QTimer* m_refreshTimer;
    QTimer* m_flashTimer;
    ThreadVisit* m_visit;
    ViewButtonListModel* m_quickFilterChips;
    ViewButtonListModel* m_modeButtons;
    int m_attachedViews = 0;

    QString m_boardId;
    qint64 m_threadNo = 0;
    QString m_openedKey; // board, number, NSFW, source and default mode of the last opening
    QString m_viewMode = QStringLiteral("normal");
    int m_newPostCount = 0;
    std::optional<qint64> m_lastRead;
    std::optional<qint64> m_focused;
    std::optional<qint64> m_flash;
    std::optional<qint64> m_shownFocus; // the focus and flash the list draws
    std::optional<qint64> m_shownFlash;
    std::optional<qint64> m_pendingAnchor;
    bool m_scrollPassOpen = false;
    std::optional<ScrollTarget> m_queuedScroll; // the last jump asked for after the pass's first
    QString m_quickFilter = QStringLiteral("all");
    bool m_hideRead = false;
    bool m_newestFirst = false;
    bool m_autoCollapse = false;
    QSet<qint64> m_expanded;

    // Derived from the document and the inputs of the visible list.
    const void* m_document = nullptr;
    mutable const void* m_titleDocument = nullptr;
    mutable qint64 m_titleThreadNo = -1;
    mutable QString m_title;
    bool m_visibleDirty = true;
    QList<int> m_visibleRows;              // rows of the thread's posts, in thread order
    QHash<qint64, QVariantList> m_reasons; // highlighted posts with their matched rules
    QSet<qint64> m_highlighted;
    int m_hiddenReadCount = 0;
    std::array<int, 4> m_quickCounts{};
    std::optional<qint64> m_firstUnread;
    QList<qint64> m_ordered;
    int m_collapsedCount = 0;
    mutable QHash<int, PostTexts> m_texts;
    // The values of each property group as last announced, in the order of notifyChanges.
    std::array<QVariantList, 5> m_announced;
};
