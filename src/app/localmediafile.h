#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTemporaryFile>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>
#include <memory>

class DecodedPictures;

// A media URL as something a player or document can open: a local temporary file that lives as
// long as this object, never the address itself (players would fetch it outside the media policy).
// Proxied files come through the host, direct ones through the media policy's network access
// manager, both written to disk as they arrive; an address the policy refuses ends as `failed`.
// A result that arrives after the URL changed is dropped, and its transfer stopped.
class LocalMediaFile : public QObject, public QQmlParserStatus {
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(QString url READ url WRITE setUrl NOTIFY urlChanged)
    // Kept for the views that set it: every URL is downloaded now, documents and videos alike.
    Q_PROPERTY(bool localOnly READ localOnly WRITE setLocalOnly NOTIFY urlChanged)
    // What to open; empty while loading or after a failure.
    Q_PROPERTY(QUrl source READ source NOTIFY stateChanged)
    Q_PROPERTY(bool failed READ failed NOTIFY stateChanged)
    // A URL was given and its file is still on the way.
    Q_PROPERTY(bool loading READ loading NOTIFY stateChanged)
public:
    explicit LocalMediaFile(QObject* parent = nullptr);
    ~LocalMediaFile() override;

    [[nodiscard]] QString url() const { return m_url; }
    [[nodiscard]] bool localOnly() const { return m_localOnly; }
    [[nodiscard]] QUrl source() const { return m_source; }
    [[nodiscard]] bool failed() const { return m_failed; }
    [[nodiscard]] bool loading() const { return !m_url.isEmpty() && !m_failed && m_source.isEmpty(); }
    void setUrl(const QString& url);
    void setLocalOnly(bool localOnly);

    void classBegin() override;
    void componentComplete() override;

signals:
    void urlChanged();
    void stateChanged();

private:
    void resolve();
    void setState(const QUrl& source, bool failed);

    QPointer<DecodedPictures> m_pictures;
    QString m_url;
    bool m_localOnly = false;
    QUrl m_source;
    bool m_failed = false;
    bool m_complete = true;
    quint64 m_request = 0;
    std::unique_ptr<QTemporaryFile> m_file;
};
