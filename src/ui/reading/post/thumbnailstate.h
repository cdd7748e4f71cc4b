#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// The state of one drawn thumbnail: concealment, the fall back from a missing thumbnail to the
// full-size file and then to "No image", the retry counter that makes every retried request new,
// and the hover scrub of videos. It lives as long as the drawn thumbnail.
class ThumbnailState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString thumbnailUrl READ thumbnailUrl WRITE setThumbnailUrl NOTIFY inputsChanged)
    Q_PROPERTY(QString mediaUrl READ mediaUrl WRITE setMediaUrl NOTIFY inputsChanged)
    Q_PROPERTY(QString kind READ kind WRITE setKind NOTIFY inputsChanged)
    Q_PROPERTY(bool spoiler READ spoiler WRITE setSpoiler NOTIFY inputsChanged)
    Q_PROPERTY(bool blur READ blur WRITE setBlur NOTIFY inputsChanged)
    Q_PROPERTY(bool hovering READ hovering WRITE setHovering NOTIFY stateChanged)
    // The resolved picture sources (MediaSource.src of each URL), fed back by the view.
    Q_PROPERTY(QString thumbnailSource READ thumbnailSource WRITE setThumbnailSource NOTIFY stateChanged)
    Q_PROPERTY(QString mediaSource READ mediaSource WRITE setMediaSource NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    Q_PROPERTY(bool revealed READ revealed NOTIFY stateChanged)
    Q_PROPERTY(bool useFullSize READ useFullSize NOTIFY stateChanged)
    Q_PROPERTY(int retryCount READ retryCount NOTIFY stateChanged)
    Q_PROPERTY(bool concealed READ concealed NOTIFY stateChanged)
    Q_PROPERTY(QString concealLabel READ concealLabel NOTIFY stateChanged)
    // The request URLs notify only when they change: the view feeds their resolved sources back,
    // and a notification shared with those inputs would re-run the bindings that set them.
    Q_PROPERTY(QString thumbnailRequestUrl READ thumbnailRequestUrl NOTIFY requestUrlsChanged)
    // The full-size URL while it is needed (a hovered video, or the thumbnail missing), else empty.
    Q_PROPERTY(QString mediaRequestUrl READ mediaRequestUrl NOTIFY requestUrlsChanged)
    Q_PROPERTY(QString pictureSource READ pictureSource NOTIFY stateChanged)
    Q_PROPERTY(bool isVideo READ isVideo NOTIFY inputsChanged)
    Q_PROPERTY(bool scrubbing READ scrubbing NOTIFY stateChanged)
public:
    using QObject::QObject;

    [[nodiscard]] QString thumbnailUrl() const { return m_thumbnailUrl; }
    [[nodiscard]] QString mediaUrl() const { return m_mediaUrl; }
    [[nodiscard]] QString kind() const { return m_kind; }
    [[nodiscard]] bool spoiler() const { return m_spoiler; }
    [[nodiscard]] bool blur() const { return m_blur; }
    [[nodiscard]] bool hovering() const { return m_hovering; }
    [[nodiscard]] QString thumbnailSource() const { return m_thumbnailSource; }
    [[nodiscard]] QString mediaSource() const { return m_mediaSource; }
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] bool revealed() const { return m_revealed; }
    [[nodiscard]] bool useFullSize() const { return m_useFullSize; }
    [[nodiscard]] int retryCount() const { return m_retry; }
    [[nodiscard]] bool concealed() const { return (m_blur || m_spoiler) && !m_revealed; }
    [[nodiscard]] QString concealLabel() const;
    [[nodiscard]] QString thumbnailRequestUrl() const;
    [[nodiscard]] QString mediaRequestUrl() const;
    [[nodiscard]] QString pictureSource() const;
    [[nodiscard]] bool isVideo() const { return m_kind == QLatin1String("video"); }
    [[nodiscard]] bool scrubbing() const { return isVideo() && !concealed() && m_hovering && !m_failed; }

    void setThumbnailUrl(const QString& url);
    void setMediaUrl(const QString& url);
    void setKind(const QString& kind);
    void setSpoiler(bool spoiler);
    void setBlur(bool blur);
    void setHovering(bool hovering);
    void setThumbnailSource(const QString& source);
    void setMediaSource(const QString& source);

    // The picture did not load: the full-size file replaces the thumbnail, then "No image".
    Q_INVOKABLE void pictureFailed();
    // The scrub video did not play.
    Q_INVOKABLE void videoFailed();
    // "Retry": the next counter value goes onto both URLs.
    Q_INVOKABLE void retry();
    // A press on the picture: true when it opens the viewer; a concealed picture is only revealed.
    Q_INVOKABLE bool press();
    // The playback position (ms) for a pointer at x over a thumbnail of that width; -1 while the
    // duration is unknown.
    Q_INVOKABLE static qint64 scrubPosition(qreal x, qreal width, qint64 durationMs);

signals:
    void inputsChanged();
    void stateChanged();
    void requestUrlsChanged();

private:
    // stateChanged, and requestUrlsChanged when a request URL moved.
    void notifyState();
    void resetForUrls();
    void startChain();

    QString m_thumbnailUrl;
    QString m_mediaUrl;
    QString m_kind;
    bool m_spoiler = false;
    bool m_blur = false;
    bool m_hovering = false;
    QString m_thumbnailSource;
    QString m_mediaSource;
    bool m_failed = false;
    bool m_revealed = false;
    bool m_useFullSize = false;
    int m_retry = 0;
    QString m_notifiedThumbnailRequest;
    QString m_notifiedMediaRequest;
};
