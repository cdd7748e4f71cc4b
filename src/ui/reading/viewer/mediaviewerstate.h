#pragma once

#include "host/qmlinstances.h"
#include "sites/records.h"
#include "ui/reading/viewer/reversesearch.h"
#include "ui/reading/viewer/viewercomparison.h"
#include "ui/reading/viewer/viewerfullsize.h"
#include "ui/reading/viewer/viewermenus.h"
#include "ui/reading/viewer/viewertransform.h"

#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>
#include <functional>

class CollectionsStore;
class FullSizePictures;
class MediaViewerStore;
class Prefetcher;
class SettingsStore;

// The media viewer over the media viewer store: what is shown for the current item, GIF play,
// picture-in-picture, the keyboard map and the backdrop's presses. The full-size picture's loading
// (`fullSize`), the comparison (`compare`) and the panels, menus and actions (`menus`) are parts of
// their own. The view binds to it and forwards events.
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

    // The full-size picture's loading, the comparison, and the panels, menus and actions.
    Q_PROPERTY(ViewerFullSize* fullSize READ fullSize CONSTANT)
    Q_PROPERTY(ViewerComparison* compare READ compare CONSTANT)
    Q_PROPERTY(ViewerMenus* menus READ menus CONSTANT)
    // The full-size picture is ready, and not a GIF held still.
    Q_PROPERTY(bool showsFullSize READ showsFullSize NOTIFY fullSizeChanged)

    Q_PROPERTY(bool gifPlaying READ gifPlaying NOTIFY gifChanged)
    Q_PROPERTY(bool gifHeld READ gifHeld NOTIFY gifChanged)
    Q_PROPERTY(QString gifTitle READ gifTitle NOTIFY gifChanged)

    // The current side of the comparison: the still preview of a held GIF, else the file.
    Q_PROPERTY(QString compareCurrentUrl READ compareCurrentUrl NOTIFY compareChanged)
    Q_PROPERTY(QString compareCurrentKind READ compareCurrentKind NOTIFY compareChanged)
    // The zoom percentage: still pictures outside compare mode.
    Q_PROPERTY(bool showsZoom READ showsZoom NOTIFY compareChanged)

    // The video plays in the small always-on-top window.
    Q_PROPERTY(bool pictureInPicture READ pictureInPicture NOTIFY pictureInPictureChanged)

    Q_PROPERTY(bool videoAutoplay READ videoAutoplay NOTIFY settingsChanged)
    Q_PROPERTY(bool videoMuted READ videoMuted NOTIFY settingsChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY settingsChanged)
public:
    static MediaViewerState* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<MediaViewerState>(engine);
    }
    using Actions = ViewerMenus::Actions;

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

    [[nodiscard]] ViewerFullSize* fullSize() const { return m_fullSize; }
    [[nodiscard]] ViewerComparison* compare() const { return m_compare; }
    [[nodiscard]] ViewerMenus* menus() const { return m_menus; }
    [[nodiscard]] bool showsFullSize() const { return m_fullSize->ready() && !gifHeld(); }

    [[nodiscard]] bool gifPlaying() const { return m_gifPlaying; }
    [[nodiscard]] bool gifHeld() const { return isGif() && !m_gifPlaying; }
    [[nodiscard]] QString gifTitle() const;

    [[nodiscard]] QString compareCurrentUrl() const { return gifHeld() ? previewUrl() : url(); }
    [[nodiscard]] QString compareCurrentKind() const { return gifHeld() ? QStringLiteral("image") : kind(); }
    [[nodiscard]] bool showsZoom() const { return isStill() && !m_compare->comparing(); }

    [[nodiscard]] bool pictureInPicture() const { return m_pictureInPicture; }

    [[nodiscard]] bool videoAutoplay() const;
    [[nodiscard]] bool videoMuted() const;
    [[nodiscard]] bool reduceMotion() const;

    // Where "Save to collection" and quick save go; loaded once the viewer is first shown.
    void setCollections(CollectionsStore* collections);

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
    Q_INVOKABLE void togglePictureInPicture();
    // Zoom and pan gestures; off in compare mode.
    Q_INVOKABLE void wheel(double deltaY);
    Q_INVOKABLE void doubleClick(double offsetX, double offsetY);
    Q_INVOKABLE bool pressPicture(double x, double y);
    // "0:07" for the video controls.
    Q_INVOKABLE QString timeText(qint64 milliseconds) const;

signals:
    void itemChanged();
    void fullSizeChanged();
    void gifChanged();
    void compareChanged();
    void pictureInPictureChanged();
    void settingsChanged();
    // Space: the shown video plays or pauses.
    void videoPlayPauseRequested();

private:
    void onIndexChanged();
    void onItemChanged();
    void resetGif();
    [[nodiscard]] const MediaItem* itemAt(int index) const;

    MediaViewerStore& m_store;
    SettingsStore& m_settings;
    CollectionsStore* m_collections = nullptr; // the library group outlives the viewer
    ViewerTransform* m_transform;
    ViewerFullSize* m_fullSize;
    ViewerComparison* m_compare;
    ViewerMenus* m_menus;

    bool m_mounted = false;
    int m_itemSerial = 0;
    bool m_gifPlaying = true;
    bool m_pictureInPicture = false;
};
