#include "app/localmediafile.h"

#include "app/decodedpictures.h"
#include "app/uiroot.h"
#include "ui/sites/proxiedmediacache.h"

#include <QDir>
#include <QFileInfo>
#include <QQmlEngine>
#include <qcoro/qcorotask.h>

LocalMediaFile::LocalMediaFile(QObject* parent)
    : QObject(parent) {}

LocalMediaFile::~LocalMediaFile() = default;

void LocalMediaFile::classBegin() {
    m_complete = false;
    if (UiRoot* root = UiRoot::of(qmlEngine(this)))
        m_pictures = root->store<DecodedPictures>();
}

void LocalMediaFile::componentComplete() {
    m_complete = true;
    resolve();
}

void LocalMediaFile::setUrl(const QString& url) {
    if (url == m_url)
        return;
    m_url = url;
    emit urlChanged();
    resolve();
}

void LocalMediaFile::setLocalOnly(bool localOnly) {
    if (localOnly == m_localOnly)
        return;
    m_localOnly = localOnly;
    emit urlChanged();
    resolve();
}

void LocalMediaFile::setState(const QUrl& source, bool failed) {
    if (source == m_source && failed == m_failed)
        return;
    m_source = source;
    m_failed = failed;
    emit stateChanged();
}

void LocalMediaFile::resolve() {
    if (!m_complete)
        return;
    const quint64 request = ++m_request;
    const QUrl parsed(m_url);
    const QString scheme = parsed.scheme().toLower();
    const bool web = scheme == QLatin1String("http") || scheme == QLatin1String("https");
    if (m_url.isEmpty() || !web || m_pictures == nullptr) {
        setState({}, !m_url.isEmpty());
        return;
    }
    if (!m_localOnly && !m_pictures->isProxied(m_url)) {
        setState(parsed, false);
        return;
    }
    setState({}, false);
    QPointer<LocalMediaFile> self(this);
    QCoro::connect(m_pictures->fileBytes(m_url), this, [self, request](const QByteArray& bytes) {
        if (self == nullptr || request != self->m_request)
            return; // the URL changed meanwhile
        // The suffix lets players and documents recognise the format.
        const QString suffix = QFileInfo(QUrl(self->m_url).path()).suffix();
        auto file = std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/ostrivane-XXXXXX.") +
                                                     (suffix.isEmpty() ? QStringLiteral("bin") : suffix));
        if (bytes.isEmpty() || !file->open() || file->write(bytes) != bytes.size() || !file->flush()) {
            self->setState({}, true);
            return;
        }
        file->close();
        const QUrl local = QUrl::fromLocalFile(file->fileName());
        self->m_file = std::move(file);
        self->setState(local, false);
    });
}
