#pragma once

#include "host/qmlinstances.h"
#include "sites/records.h"
#include "ui/reading/viewer/reversesearch.h"
#include "ui/reading/viewer/viewertransform.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>
#include <functional>

class CollectionsStore;
class FullSizePictures;
class MediaViewerStore;
class Prefetcher;
class SettingsStore;

// The media viewer over the media viewer store: what is shown for the current item, the full-size
// picture's loading, GIF play, comparison, the panels and menus, the flashes of its actions, the
// keyboard map and the backdrop's presses. The view binds to it and forwards events.
class MediaViewerState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(ViewerTransform* transform READ transform CONSTANT)
    // Open with an item at the current index.
    Q_PROPERTY(bool shown READ shown NOTIFY itemChanged)
    // Opened at least once: the shell creates the viewer then and keeps it.
    Q_PROPERTY(bool mounted READ mounted NOTIFY itemChanged)
    // "image", "gif", "video", "pdf" (empty without an item).
    Q_PROPERTY(QString kind READ kind NOTIFY itemChanged)
    Q_PROPERTY(bool isStill READ isStill NOTIFY itemChanged)
    Q_PROPERTY(bool isGif READ isGif NOTIFY itemChanged)
    Q_PROPERTY(bool isVideo READ isVideo NOTIFY itemChanged)
    Q_PROPERTY(bool isPdf READ isPdf NOTIFY itemChanged)
    // Counts every index change, so per-item views can be created anew.
    Q_PROPERTY(int itemSerial READ itemSerial NOTIFY itemChanged)
    Q_PROPERTY(QString url READ url NOTIFY itemChanged)
    // The thumbnail, or the full-size URL when there is no thumbnail.
    Q_PROPERTY(QString previewUrl READ previewUrl NOTIFY itemChanged)
    Q_PROPERTY(QString fileName READ fileName NOTIFY itemChanged)
    Q_PROPERTY(QString dimensionsText READ dimensionsText NOTIFY itemChanged)
    Q_PROPERTY(QString sizeText READ sizeText NOTIFY itemChanged)
    // "3 / 14".
    Q_PROPERTY(QString positionText READ positionText NOTIFY itemChanged)
    Q_PROPERTY(QVariantList infoRows READ infoRows NOTIFY itemChanged)
    Q_PROPERTY(bool hasPrevious READ hasPrevious NOTIFY itemChanged)
    Q_PROPERTY(bool hasNext READ hasNext NOTIFY itemChanged)
    // More than one item: the thumbnail strip and the compare button.
    Q_PROPERTY(bool hasSeveral READ hasSeveral NOTIFY itemChanged)

    Q_PROPERTY(bool fullSizeLoading READ fullSizeLoading NOTIFY fullSizeChanged)
    Q_PROPERTY(bool fullSizeReady READ fullSizeReady NOTIFY fullSizeChanged)
    // The decoded full-size still, once kept.
    Q_PROPERTY(QString fullSizeSource READ fullSizeSource NOTIFY fullSizeChanged)
    // The full-size picture was decoded before the item was shown: drawn at once, without a fade.
    Q_PROPERTY(bool fullSizeAtOnce READ fullSizeAtOnce NOTIFY fullSizeChanged)
    // Ready, and not a GIF held still.
    Q_PROPERTY(bool showsFullSize READ showsFullSize NOTIFY fullSizeChanged)
    // "HD loading", "HD ready" or "Preview".
    Q_PROPERTY(QString hdText READ hdText NOTIFY fullSizeChanged)

    Q_PROPERTY(bool gifPlaying READ gifPlaying NOTIFY gifChanged)
    Q_PROPERTY(bool gifHeld READ gifHeld NOTIFY gifChanged)
    Q_PROPERTY(QString gifTitle READ gifTitle NOTIFY gifChanged)

    // -1 without a compare item.
    Q_PROPERTY(int compareIndex READ compareIndex NOTIFY compareTargetChanged)
    Q_PROPERTY(QString compareUrl READ compareUrl NOTIFY compareTargetChanged)
    Q_PROPERTY(QString compareKind READ compareKind NOTIFY compareTargetChanged)
    // The compare item's resolved full-size source, fed back by the view.
    Q_PROPERTY(QString compareSource READ compareSource WRITE setCompareSource NOTIFY compareChanged)
    Q_PROPERTY(bool comparing READ comparing NOTIFY compareChanged)
    // The current side of the comparison: the still preview of a held GIF, else the file.
    Q_PROPERTY(QString compareCurrentUrl READ compareCurrentUrl NOTIFY compareChanged)
    Q_PROPERTY(QString compareCurrentKind READ compareCurrentKind NOTIFY compareChanged)
    Q_PROPERTY(QString compareTitle READ compareTitle NOTIFY compareChanged)
    // The zoom percentage: still pictures outside compare mode.
    Q_PROPERTY(bool showsZoom READ showsZoom NOTIFY compareChanged)

    // The video plays in the small always-on-top window.
    Q_PROPERTY(bool pictureInPicture READ pictureInPicture NOTIFY panelsChanged)
    Q_PROPERTY(bool infoOpen READ infoOpen NOTIFY panelsChanged)
    Q_PROPERTY(bool collectionMenuOpen READ collectionMenuOpen NOTIFY panelsChanged)
    Q_PROPERTY(bool reverseMenuOpen READ reverseMenuOpen NOTIFY panelsChanged)
    // The reverse search menu: [{name, countText}] as the collections menu.
    Q_PROPERTY(QVariantList reverseSearchEntries READ reverseSearchEntries CONSTANT)

    Q_PROPERTY(bool saved READ saved NOTIFY flashesChanged)
    Q_PROPERTY(QString saveTitle READ saveTitle NOTIFY flashesChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY flashesChanged)
    Q_PROPERTY(QString copyTitle READ copyTitle NOTIFY flashesChanged)
    // "idle" or "queued".
    Q_PROPERTY(QString downloadState READ downloadState NOTIFY flashesChanged)
    Q_PROPERTY(QString downloadTitle READ downloadTitle NOTIFY flashesChanged)

    // The collections menu: [{id, name, countText}].
    Q_PROPERTY(QVariantList collectionEntries READ collectionEntries NOTIFY collectionsChanged)
    Q_PROPERTY(bool hasCollections READ hasCollections NOTIFY collectionsChanged)

    Q_PROPERTY(bool videoAutoplay READ videoAutoplay NOTIFY settingsChanged)
    Q_PROPERTY(bool videoMuted READ videoMuted NOTIFY settingsChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY settingsChanged)
public:
    static MediaViewerState* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<MediaViewerState>(engine);
    }
    static constexpr int flashMs = 2000;

    // The outside calls of the viewer's actions; an empty answer is success, else the error.
    struct Actions {
        std::function<QString(const QString&)> copyText;
        std::function<QString(const QString&)> openUrl;
        // Answers the queued item's id, empty when it could not be queued.
        std::function<QString(const QString& url, const QString& filename, const QString& kind)> enqueue;
    };

    MediaViewerState(MediaViewerStore& store, SettingsStore& settings, FullSizePictures* pictures,
                     Prefetcher* prefetcher, ReverseSearch reverseSearch, Actions actions,
                     QObject* parent = nullptr);
    ~MediaViewerState() override;

    [[nodiscard]] ViewerTransform* transform() const { return m_transform; }
    [[nodiscard]] bool shown() const;
    [[nodiscard]] bool mounted() const { return m_mounted; }
    [[nodiscard]] const MediaItem* item() const;
    [[nodiscard]] QString kind() const;
    [[nodiscard]] bool isStill() const { return isGif() || kind() == QLatin1String("image"); }
    [[nodiscard]] bool isGif() const { return kind() == QLatin1String("gif"); }
    [[nodiscard]] bool isVideo() const { return kind() == QLatin1String("video"); }
    [[nodiscard]] bool isPdf() const { return kind() == QLatin1String("pdf"); }
    [[nodiscard]] int itemSerial() const { return m_itemSerial; }
    [[nodiscard]] QString url() const;
    [[nodiscard]] QString previewUrl() const;
    [[nodiscard]] QString fileName() const;
    [[nodiscard]] QString dimensionsText() const;
    [[nodiscard]] QString sizeText() const;
    [[nodiscard]] QString positionText() const;
    [[nodiscard]] QVariantList infoRows() const;
    [[nodiscard]] bool hasPrevious() const;
    [[nodiscard]] bool hasNext() const;
    [[nodiscard]] bool hasSeveral() const;

    [[nodiscard]] bool fullSizeLoading() const { return m_fullSizeLoading; }
    [[nodiscard]] bool fullSizeReady() const { return m_fullSizeReady; }
    [[nodiscard]] QString fullSizeSource() const { return m_fullSizeSource; }
    [[nodiscard]] bool fullSizeAtOnce() const { return m_fullSizeAtOnce; }
    [[nodiscard]] bool showsFullSize() const { return m_fullSizeReady && !gifHeld(); }
    [[nodiscard]] QString hdText() const;

    [[nodiscard]] bool gifPlaying() const { return m_gifPlaying; }
    [[nodiscard]] bool gifHeld() const { return isGif() && !m_gifPlaying; }
    [[nodiscard]] QString gifTitle() const;

    [[nodiscard]] int compareIndex() const { return m_compareIndex; }
    [[nodiscard]] QString compareUrl() const;
    [[nodiscard]] QString compareKind() const;
    [[nodiscard]] QString compareSource() const { return m_compareSource; }
    [[nodiscard]] bool comparing() const { return m_compareIndex >= 0 && !m_compareSource.isEmpty(); }
    [[nodiscard]] QString compareTitle() const;
    [[nodiscard]] QString compareCurrentUrl() const { return gifHeld() ? previewUrl() : url(); }
    [[nodiscard]] QString compareCurrentKind() const { return gifHeld() ? QStringLiteral("image") : kind(); }
    [[nodiscard]] bool showsZoom() const { return isStill() && !comparing(); }

    [[nodiscard]] bool pictureInPicture() const { return m_pictureInPicture; }
    [[nodiscard]] bool infoOpen() const { return m_infoOpen; }
    [[nodiscard]] bool collectionMenuOpen() const { return m_collectionMenuOpen; }
    [[nodiscard]] bool reverseMenuOpen() const { return m_reverseMenuOpen; }
    [[nodiscard]] QVariantList reverseSearchEntries() const;

    [[nodiscard]] bool saved() const { return m_saved; }
    [[nodiscard]] QString saveTitle() const;
    [[nodiscard]] bool copied() const { return m_copied; }
    [[nodiscard]] QString copyTitle() const;
    [[nodiscard]] QString downloadState() const;
    [[nodiscard]] QString downloadTitle() const;

    [[nodiscard]] QVariantList collectionEntries() const;
    [[nodiscard]] bool hasCollections() const;

    [[nodiscard]] bool videoAutoplay() const;
    [[nodiscard]] bool videoMuted() const;
    [[nodiscard]] bool reduceMotion() const;

    // Where "Save to collection" and quick save go; loaded once the viewer is first shown.
    void setCollections(CollectionsStore* collections);
    void setCompareSource(const QString& source);

    // The keyboard map; answers whether the key was taken (then nothing else sees it).
    Q_INVOKABLE bool handleKey(int key, const QString& text);
    // A press on the backdrop itself: closes the open menu, else the viewer.
    Q_INVOKABLE void pressBackdrop();
    Q_INVOKABLE void close();
    Q_INVOKABLE void next();
    Q_INVOKABLE void prev();
    Q_INVOKABLE void goTo(int index);
    Q_INVOKABLE void toggleGif();
    // The press on a held GIF (or its "Play GIF" button).
    Q_INVOKABLE void playGif();
    Q_INVOKABLE void cycleCompare();
    Q_INVOKABLE void togglePictureInPicture();
    Q_INVOKABLE void toggleInfo();
    Q_INVOKABLE void closeInfo();
    Q_INVOKABLE void toggleCollectionMenu();
    Q_INVOKABLE void toggleReverseMenu();
    Q_INVOKABLE void saveToCollection(const QString& collectionId);
    // The last used collection, else the first; nothing without collections.
    Q_INVOKABLE void quickSave();
    Q_INVOKABLE void download();
    Q_INVOKABLE void copyUrl();
    Q_INVOKABLE void openInBrowser();
    Q_INVOKABLE void reverseSearch(int service);
    // Zoom and pan gestures; off in compare mode.
    Q_INVOKABLE void wheel(double deltaY);
    Q_INVOKABLE void doubleClick(double offsetX, double offsetY);
    Q_INVOKABLE bool pressPicture(double x, double y);
    // "0:07" for the video controls.
    Q_INVOKABLE QString timeText(qint64 milliseconds) const;

    // The item stored for a collection: {boardId, threadNo, postNo, url, thumbnailUrl, filename,
    // imageHash, type}.
    [[nodiscard]] static QVariantMap collectionItemOf(const MediaItem& item);

signals:
    void itemChanged();
    void fullSizeChanged();
    void gifChanged();
    void compareChanged();
    void compareTargetChanged();
    void panelsChanged();
    void flashesChanged();
    void collectionsChanged();
    void settingsChanged();
    // Space: the shown video plays or pauses.
    void videoPlayPauseRequested();

private:
    void onIndexChanged();
    void onItemChanged();
    void resetGif();
    void loadFullSize();
    void keepNeighbours();
    void preloadNeighbours();
    void setFullSize(bool loading, bool ready, const QString& source);
    void setCompareIndex(int index);
    void closeMenus();
    void flash(bool& flag, QTimer& timer);
    [[nodiscard]] const MediaItem* itemAt(int index) const;

    MediaViewerStore& m_store;
    SettingsStore& m_settings;
    FullSizePictures* m_pictures;
    QPointer<Prefetcher> m_prefetcher;
    ReverseSearch m_reverseSearch;
    Actions m_actions;
    QPointer<CollectionsStore> m_collections;
    ViewerTransform* m_transform;

    bool m_mounted = false;
    int m_itemSerial = 0;
    quint64 m_fullSizeRequest = 0;
    bool m_fullSizeLoading = false;
    bool m_fullSizeReady = false;
    bool m_fullSizeAtOnce = false;
    QString m_fullSizeSource;
    bool m_gifPlaying = true;
    int m_compareIndex = -1;
    QString m_compareSource;
    bool m_pictureInPicture = false;
    bool m_infoOpen = false;
    bool m_collectionMenuOpen = false;
    bool m_reverseMenuOpen = false;
    bool m_saved = false;
    bool m_copied = false;
    bool m_downloadQueued = false;
    QTimer m_savedTimer;
    QTimer m_copiedTimer;
    QTimer m_downloadTimer;
};
