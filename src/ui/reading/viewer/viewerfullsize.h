#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class FullSizePictures;
class MediaViewerStore;
class Prefetcher;
struct MediaItem;

// The full-size picture of the viewer's current still: decoded off the GUI thread and kept only for
// the current item and its neighbours, whose pictures are loaded ahead so moving there draws them at
// once. Without a separate thumbnail the preview is the full-size file, ready at once.
class ViewerFullSize : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the media viewer")
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool ready READ ready NOTIFY changed)
    // The decoded full-size still, once kept.
    Q_PROPERTY(QString source READ source NOTIFY changed)
    // The picture was decoded before the item was shown: drawn at once, without a fade.
    Q_PROPERTY(bool atOnce READ atOnce NOTIFY changed)
    // "HD loading", "HD ready" or "Preview".
    Q_PROPERTY(QString hdText READ hdText NOTIFY changed)
public:
    ViewerFullSize(MediaViewerStore& store, FullSizePictures* pictures, Prefetcher* prefetcher,
                   QObject* parent = nullptr);

    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool ready() const { return m_ready; }
    [[nodiscard]] QString source() const { return m_source; }
    [[nodiscard]] bool atOnce() const { return m_atOnce; }
    [[nodiscard]] QString hdText() const;

    // The shown item changed, or the viewer opened or closed (`current` is null when closed).
    void show(const MediaItem* current);

signals:
    void changed();

private:
    void load(const MediaItem* current);
    void keepNeighbours();
    void preloadNeighbours(bool shown);
    void set(bool loading, bool ready, const QString& source);

    MediaViewerStore& m_store;
    FullSizePictures* m_pictures;
    QPointer<Prefetcher> m_prefetcher;
    quint64 m_request = 0;
    bool m_loading = false;
    bool m_ready = false;
    bool m_atOnce = false;
    QString m_source;
};
