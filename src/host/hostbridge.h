#pragma once

#include "host/httptypes.h"
#include "host/newfilewriter.h"

#include <QHash>
#include <QObject>
#include <QSet>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <functional>
#include <optional>
#include <qcoro/qcorotask.h>

class Host;
class KeyValueFile;
class LocalStorage;
class SessionStorage;
class EndpointConfig;

// A host command's answer: a JSON value, or an error text.
struct CommandResult {
    std::optional<boost::json::value> value;
    QString error;
    [[nodiscard]] bool ok() const { return error.isEmpty(); }
};

// The one door from the UI layer to the host. Every call, by command name or typed, is checked
// against the permission set; a refused call answers an error text (typed calls that answer no
// text log it). One bridge per UI layer: its listeners end with it.
class HostBridge : public QObject {
    Q_OBJECT
public:
    using CommandHandler = std::function<QCoro::Task<CommandResult>(const boost::json::object& args)>;
    using EventListener = std::function<void(const boost::json::value& payload)>;

    explicit HostBridge(Host& host, QObject* parent = nullptr);

    // Host commands: one JSON object of arguments in, JSON or an error text out.
    QCoro::Task<CommandResult> invoke(QString command, boost::json::object args);
    // Further program commands registered by host services (downloads_start and downloads_cancel
    // are the download service's own, dispatched directly).
    static void registerCommand(const QString& name, CommandHandler handler);

    // Host events: every listener of a name, in emission order. The returned function removes it.
    std::function<void()> listen(const QString& event, EventListener listener);

    // HTTP service (allow-listed URLs only). Resolves for every status; transport errors in .error.
    QCoro::Task<HttpResponse> httpSend(HttpRequest request);

    // Key-value store service over files of the application data directory, named by plain file
    // names. kvLoadError tells why a load failed.
    QCoro::Task<bool> kvLoad(const QString& fileName);
    [[nodiscard]] QString kvLoadError(const QString& fileName);
    [[nodiscard]] std::optional<QString> kvGet(const QString& fileName, const QString& key);
    bool kvSet(const QString& fileName, const QString& key, const QString& value);
    bool kvDelete(const QString& fileName, const QString& key);
    bool kvSave(const QString& fileName);
    // Deletes a whole file (Host::removeKeyValueFile); true when none is left.
    bool kvRemoveFile(const QString& fileName);
    // The files whose names start with prefix, sorted; the prefix follows the file-name rule.
    [[nodiscard]] QStringList kvList(const QString& prefix);

    // Clipboard and opener; an empty text means success, else the host's error text.
    QString copyText(const QString& text);
    QString openUrl(const QString& url);
    // Files the user downloaded (completed transfers seen by this bridge): reveal in the file
    // manager, or open with the default application. Reveal also takes a folder. Same answers.
    // A file that could run code (PermissionSet::openFileRefusal) is revealed instead of opened,
    // and the answer is the notice that tells the user why.
    QString revealPath(const QString& path);
    QString openPath(const QString& path);
    // A completed download of an earlier run, from the downloads queue's saved list: opened and
    // revealed as this run's are, while it is a regular file (not a link).
    void trustDownloadedFile(const QString& path);
    // Deletes the partial file ("*.part") a failed transfer left, unless a transfer writes it.
    void discardPartialDownload(const QString& path);
    // Path resolution: the user's Download directory, empty when unknown.
    [[nodiscard]] QString downloadDirectory() const;
    // A file the user exports, saved into the Download directory as a browser saves a download:
    // under a plain file name, never over an existing file (newfilewriter::write, on a worker
    // thread). The saved file may be revealed afterwards.
    QCoro::Task<SavedFile> saveToDownloads(QString fileName, QByteArray bytes);

    [[nodiscard]] LocalStorage& localStorage();
    [[nodiscard]] SessionStorage& sessionStorage();
    [[nodiscard]] const EndpointConfig& config() const;
    [[nodiscard]] Host& host() { return m_host; }

private:
    // The one permission check of every call: the refusal text when the command is not allowed.
    [[nodiscard]] std::optional<QString> refusal(const QString& command) const;
    // Whether a key-value call may touch that name; a refusal is logged.
    [[nodiscard]] bool permitsFileCall(const QString& command, const QString& fileName) const;
    // The file a key-value call may use, or nullptr (logged) when the call or the name is refused.
    [[nodiscard]] KeyValueFile* permittedFile(const QString& command, const QString& fileName);

    Host& m_host;
    // Destinations of completed downloads: the opener's scope.
    QSet<QString> m_downloadedPaths;
    QHash<QString, QList<std::pair<quint64, EventListener>>> m_listeners;
    quint64 m_nextListenerId = 1;
};
