#pragma once

#include "host/endpointconfig.h"
#include "host/localstorage.h"
#include "host/permissionset.h"

#include <QHash>
#include <QObject>
#include <boost/json/value.hpp>
#include <functional>
#include <memory>
#include <optional>

class DownloadManager;
class HttpService;
class KeyValueFile;

// The process-lifetime host: configuration, permission set and the services the UI layer calls.
class Host : public QObject {
    Q_OBJECT
public:
    using ClipboardWriter = std::function<bool(const QString&)>;
    using UrlOpener = std::function<bool(const QUrl&)>;
    // Shows a path in the file manager (reveal) or opens it with its default application.
    using PathOpener = std::function<bool(const QString& path, bool reveal)>;

    static const QString localStorageFileName; // "local-storage.json"

    Host(EndpointConfig config, QString dataDirectory, QObject* parent = nullptr);
    ~Host() override;

    [[nodiscard]] const EndpointConfig& config() const { return m_config; }
    [[nodiscard]] const PermissionSet& permissions() const { return m_permissions; }
    [[nodiscard]] const QString& dataDirectory() const { return m_dataDirectory; }
    [[nodiscard]] HttpService& http() { return *m_http; }
    // The download service behind downloads_start and downloads_cancel.
    [[nodiscard]] DownloadManager& downloads() { return *m_downloads; }

    // A JSON key-value file of the application data directory, opened on first use.
    [[nodiscard]] KeyValueFile* keyValueFile(const QString& fileName);
    // Ends a key-value file: its pending writes are finished, the object goes (pointers to it end)
    // and the file and the temporaries of interrupted writes are deleted, so the next
    // keyValueFile(fileName) starts from a missing file. The local-storage file stays (the host
    // reads it all the time). True when no such file is left.
    bool removeKeyValueFile(const QString& fileName);
    // Names of the data directory's regular files that start with prefix, sorted.
    [[nodiscard]] QStringList keyValueFileNames(const QString& prefix) const;
    [[nodiscard]] LocalStorage& localStorage() { return *m_localStorage; }
    [[nodiscard]] SessionStorage& sessionStorage() { return m_sessionStorage; }

    bool writeClipboard(const QString& text);
    bool openUrl(const QUrl& url);
    // The file manager with the item selected (its folder when no file manager answers on D-Bus),
    // or the file with its default application.
    bool openPath(const QString& path, bool reveal);
    // The user's Download directory; empty when it cannot be resolved.
    [[nodiscard]] QString downloadDirectory() const;
    // Replace the system clipboard and opener (tests, headless runs).
    void setClipboardWriter(ClipboardWriter writer) { m_clipboardWriter = std::move(writer); }
    void setUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }
    void setPathOpener(PathOpener opener) { m_pathOpener = std::move(opener); }
    void setDownloadDirectory(QString directory) { m_downloadDirectory = std::move(directory); }
    // Narrows what the UI layer may call (tests); the HTTP service follows the new set.
    void setPermissions(PermissionSet permissions) { m_permissions = std::move(permissions); }

    // Delivers a host event to every listener, in emission order, on the GUI thread. Any thread may
    // call it.
    void emitEvent(const QString& name, const boost::json::value& payload);
    // Waits for every pending file write (called before the process ends).
    void flushFiles();

    // $XDG_DATA_HOME/com.ostrivane.desktop (default ~/.local/share/com.ostrivane.desktop).
    [[nodiscard]] static QString defaultDataDirectory();

signals:
    void hostEvent(const QString& name, const boost::json::value& payload);

private:
    EndpointConfig m_config;
    PermissionSet m_permissions;
    QString m_dataDirectory;
    HttpService* m_http;
    QHash<QString, KeyValueFile*> m_files;
    std::unique_ptr<LocalStorage> m_localStorage;
    SessionStorage m_sessionStorage;
    ClipboardWriter m_clipboardWriter;
    UrlOpener m_urlOpener;
    PathOpener m_pathOpener;
    std::optional<QString> m_downloadDirectory;
    // Last, and ended first: its thread emits through this host until it stops.
    std::unique_ptr<DownloadManager> m_downloads;
};
