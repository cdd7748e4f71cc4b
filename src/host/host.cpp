/*
 * Ties the application to the desktop: it owns the key-value files of one data directory, local
 * storage, the HTTP service and the downloads, and handles the clipboard and the opening of links
 * and folders. Files are opened through a map that keeps one object per name, so all users of a
 * file share its state. Clipboard and opening calls go to a replacement function when one is set.
 * Download events come back through emitEvent, which queues them for listeners.
 */
#include "host/host.h"

#include "host/downloadmanager.h"
#include "host/httpservice.h"
#include "host/keyvaluefile.h"
#include "host/logging.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>

#include <algorithm>

const QString Host::localStorageFileName = QStringLiteral("local-storage.json");

// m_permissions is built from m_config and m_http from m_permissions, so the members have to be
// declared in that order.
Host::Host(EndpointConfig config, QString dataDirectory, QObject* parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_permissions(m_config)
    , m_dataDirectory(std::move(dataDirectory))
    , m_http(new HttpService(m_permissions, this)) {
    QDir().mkpath(m_dataDirectory);
    KeyValueFile* localFile = keyValueFile(localStorageFileName);
    // A failed load is only logged; the host still starts, and local storage is built on the same
    // file object.
    if (!localFile->loadNow())
        qCWarning(lcHost) << "local storage unavailable:" << localFile->loadError();
    m_localStorage = std::make_unique<LocalStorage>(localFile);
    m_downloads = std::make_unique<DownloadManager>(
        [this](const QString& name, const boost::json::value& payload) { emitEvent(name, payload); });
}

Host::~Host() {
    // Downloads go first because their callback uses this host. Events they queue on the way out
    // are dropped when the host is destroyed.
    m_downloads.reset();
    flushFiles();
}

// The host owns the returned object. The pointer stays valid until removeKeyValueFile is called
// for that name or the host goes away.
KeyValueFile* Host::keyValueFile(const QString& fileName) {
    if (auto* file = m_files.value(fileName))
        return file;
    auto* file = new KeyValueFile(QDir(m_dataDirectory).filePath(fileName), this);
    m_files.insert(fileName, file);
    return file;
}

// The local storage file is refused because m_localStorage keeps using its object. For a name that
// was never opened, take gives null and the delete does nothing.
bool Host::removeKeyValueFile(const QString& fileName) {
    if (fileName == localStorageFileName)
        return false;
    // Its destructor finishes the writes under way and pending, so the unlink below comes last.
    delete m_files.take(fileName);
    const QDir dir(m_dataDirectory);
    const QString prefix = fileName + QStringLiteral(".tmp-");
    // Six characters must follow the prefix: "a.json.tmp-Ab12Cd" matches, "a.json.tmp-1" does not.
    const QStringList leftovers =
        dir.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& leftover : leftovers)
        QFile::remove(dir.filePath(leftover));
    const QString path = dir.filePath(fileName);
    const QFileInfo info(path);
    // exists() follows links and is false for a dangling one, so isSymLink is asked too, or that
    // link would count as already removed.
    if (!info.exists() && !info.isSymLink())
        return true;
    if (info.isDir() || !QFile::remove(path)) {
        qCWarning(lcHost) << "cannot remove" << fileName;
        return false;
    }
    return true;
}

QStringList Host::keyValueFileNames(const QString& prefix) const {
    // Links are left out: a key-value file is a file of this directory, never one elsewhere.
    QStringList names =
        QDir(m_dataDirectory).entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks | QDir::NoDotAndDotDot);
    names.removeIf([&](const QString& name) { return !name.startsWith(prefix); });
    // Sorted by character code, so "B" comes before "a".
    std::sort(names.begin(), names.end());
    return names;
}

bool Host::writeClipboard(const QString& text) {
    if (m_clipboardWriter)
        return m_clipboardWriter(text);
    if (qGuiApp == nullptr || QGuiApplication::clipboard() == nullptr)
        return false;
    QGuiApplication::clipboard()->setText(text);
    return true;
}

bool Host::openUrl(const QUrl& url) {
    if (m_urlOpener)
        return m_urlOpener(url);
    return QDesktopServices::openUrl(url);
}

bool Host::openPath(const QString& path, bool reveal) {
    if (m_pathOpener)
        return m_pathOpener(path, reveal);
    if (!reveal)
        return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
    const QFileInfo info(path);
    // The fallback opens a folder itself, but for a file its parent: "/d/a.png" gives "/d".
    const QUrl folder = QUrl::fromLocalFile(info.isDir() ? path : info.absolutePath());
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return QDesktopServices::openUrl(folder);
    // The freedesktop file manager interface selects the item; without one, open its folder. Asked
    // without waiting, so a slow file manager never holds the window.
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList{QUrl::fromLocalFile(path).toString()} << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [watcher, folder] {
        if (watcher->isError())
            QDesktopServices::openUrl(folder);
        watcher->deleteLater();
    });
    // True means that the request was sent; a later failure opens the folder instead and is not
    // reported to the caller.
    return true;
}

QString Host::downloadDirectory() const {
    if (m_downloadDirectory)
        return *m_downloadDirectory;
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

// Name and payload are copied into the call, so the caller's values may be gone by the time it
// runs.
void Host::emitEvent(const QString& name, const boost::json::value& payload) {
    // Queued, so listeners run on the GUI thread in the order events were emitted.
    QMetaObject::invokeMethod(
        this, [this, name, payload] { emit hostEvent(name, payload); }, Qt::QueuedConnection);
}

void Host::flushFiles() {
    for (auto* file : std::as_const(m_files))
        file->flush();
}

QString Host::defaultDataDirectory() {
    // An empty XDG_DATA_HOME counts as unset, so the path then starts from ".local/share" in the
    // home directory.
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return QDir(base).filePath(QStringLiteral("com.ostrivane.desktop"));
}
