#pragma once

#include "host/qmlinstances.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>

class ArchiveStore;
class CatalogStore;
class MediaViewerStore;
class PostView;
class PosterTimelineListModel;
class SettingsStore;
class SiteConfig;
class TextFileSaver;
class ThreadCards;
class ThreadMapMarkerListModel;
class ThreadPage;

// The aids around the thread view's post list: how close the thread is to its bump limit (badge
// and gauge), keeping a copy of a dying thread in the local archive, the highlight of one poster
// ID with that poster's timeline, the thread map beside the scroll bar, the scroll buttons and the
// Markdown export. It follows ThreadPage: the posts, the ordered list and its marks.
class ThreadAids : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("ui/reading/post/postview.h")
    Q_MOC_INCLUDE("ui/reading/thread/postertimelinelistmodel.h")
    Q_MOC_INCLUDE("ui/reading/thread/threadmapmarkerlistmodel.h")
    // The lifetime badge ("Critical ~5m"), its stage colour and the gauge under the header.
    Q_PROPERTY(bool lifetimeShown READ lifetimeShown NOTIFY lifetimeChanged)
    Q_PROPERTY(QString lifetimeText READ lifetimeText NOTIFY lifetimeChanged)
    Q_PROPERTY(QString lifetimeColor READ lifetimeColor NOTIFY lifetimeChanged)
    Q_PROPERTY(QString lifetimeTitle READ lifetimeTitle NOTIFY lifetimeChanged)
    Q_PROPERTY(int gaugePercent READ gaugePercent NOTIFY lifetimeChanged)
    Q_PROPERTY(QString gaugeTitle READ gaugeTitle NOTIFY lifetimeChanged)
    // "Saved to Archives": auto-saving is on and the thread is past 90 % of its bump limit.
    Q_PROPERTY(bool archiveChipShown READ archiveChipShown NOTIFY lifetimeChanged)
    // The highlighted poster ID (empty for none) and its header chip.
    Q_PROPERTY(QString highlightedId READ highlightedId NOTIFY highlightChanged)
    Q_PROPERTY(QString highlightChipText READ highlightChipText NOTIFY highlightChanged)
    Q_PROPERTY(bool timelineOpen READ timelineOpen NOTIFY timelineChanged)
    Q_PROPERTY(QString timelineCountText READ timelineCountText NOTIFY timelineChanged)
    // A post of the timeline's poster, whose ID chip the timeline draws; null while closed.
    Q_PROPERTY(PostView* timelineChipView READ timelineChipView NOTIFY timelineChanged)
    Q_PROPERTY(PosterTimelineListModel* timeline READ timeline CONSTANT)
    // The map is on and the list is long enough; the view adds the window width rule.
    Q_PROPERTY(bool mapAvailable READ mapAvailable NOTIFY mapChanged)
    Q_PROPERTY(ThreadMapMarkerListModel* markers READ markers CONSTANT)
    Q_PROPERTY(bool scrollButtonsShown READ scrollButtonsShown NOTIFY mapChanged)
    // Every scroll the aids start is instant when motion is reduced.
    Q_PROPERTY(bool smoothScrolling READ smoothScrolling NOTIFY mapChanged)
public:
    static ThreadAids* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<ThreadAids>(engine);
    }
    struct Services {
        ThreadPage* page = nullptr;
        ThreadCards* cards = nullptr;
        SettingsStore* settings = nullptr;
        CatalogStore* catalog = nullptr;
        ArchiveStore* archives = nullptr;
        TextFileSaver* saver = nullptr;
        MediaViewerStore* viewer = nullptr;
        const SiteConfig* sites = nullptr;
    };

    explicit ThreadAids(const Services& services, QObject* parent = nullptr);
    ~ThreadAids() override;

    [[nodiscard]] bool lifetimeShown() const;
    [[nodiscard]] QString lifetimeText() const;
    [[nodiscard]] QString lifetimeColor() const;
    [[nodiscard]] QString lifetimeTitle() const;
    [[nodiscard]] int gaugePercent() const;
    [[nodiscard]] QString gaugeTitle() const;
    [[nodiscard]] bool archiveChipShown() const;
    [[nodiscard]] QString highlightedId() const { return m_highlightedId; }
    [[nodiscard]] QString highlightChipText() const;
    [[nodiscard]] bool timelineOpen() const { return !m_timelineId.isEmpty(); }
    [[nodiscard]] QString timelineCountText() const;
    [[nodiscard]] PostView* timelineChipView() const;
    [[nodiscard]] PosterTimelineListModel* timeline() const { return m_timeline; }
    [[nodiscard]] bool mapAvailable() const;
    [[nodiscard]] ThreadMapMarkerListModel* markers() const { return m_markers; }
    [[nodiscard]] bool scrollButtonsShown() const;
    [[nodiscard]] bool smoothScrolling() const;
    // The board's bump limit, or the usual one when its record names none.
    [[nodiscard]] int bumpLimit() const;

    // The poster-ID callback of every post card: highlights that poster, or clears the highlight
    // when it is the highlighted one.
    Q_INVOKABLE void togglePosterId(const QString& posterId);
    Q_INVOKABLE void clearHighlight();
    // The timeline of the highlighted poster.
    Q_INVOKABLE void openTimeline();
    Q_INVOKABLE void closeTimeline();
    // A thumbnail pressed in the timeline: the viewer shows that poster's files only.
    Q_INVOKABLE void openTimelineMedia(qint64 postNo, const QVariant& origin = {});
    // Every post of the thread, whatever the view narrows, as "<board>-<number>.md".
    Q_INVOKABLE void exportMarkdown();

    // The thread map's band: the share of the scrollable range reached, 0 … 1.
    Q_INVOKABLE static double scrollProgress(double offset, double contentHeight, double visibleHeight);
    // The offset a press at y on the rail scrolls to.
    Q_INVOKABLE static double offsetAtRail(double y, double railHeight, double contentHeight,
                                           double visibleHeight);

signals:
    void lifetimeChanged();
    void highlightChanged();
    void timelineChanged();
    void mapChanged();

private:
    void threadOpened();
    void postsChanged();
    void archiveIfDying();
    void updateMarkers();
    void updateTimeline();
    [[nodiscard]] int postCount() const;
    [[nodiscard]] int postsOfId(const QString& posterId) const;

    Services m_services;
    PosterTimelineListModel* m_timeline;
    ThreadMapMarkerListModel* m_markers;
    QString m_highlightedId;
    QString m_timelineId;
    bool m_archiveDeferred = false; // the posts changed before the board list was in
};
