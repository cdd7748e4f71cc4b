/*
 * Passes requests from the UI layer on to the host and answers a refusal with an error text, false
 * or an empty value. Commands given by name go through invoke, which tries the built-in names
 * before the handler table; most typed calls make the same refusal check and then call a host
 * service directly. Host events arrive through one connection made in the constructor and fan out
 * to the listeners stored under their name. That connection, saveToDownloads and
 * trustDownloadedFile fill the set of downloaded paths, and a file must be in it before revealPath
 * or openPath accepts it.
 */
#include "host/hostbridge.h"

#include "host/appinfo.h"
#include "host/downloadmanager.h"
#include "host/host.h"
#include "host/httpservice.h"
#include "host/json.h"
#include "host/keyvaluefile.h"
#include "host/logging.h"

#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <qcoro/qcorofuture.h>
#include <qcoro/qcorotimer.h>

namespace {

// Shared by all bridges and built on first use, so a handler can be registered before any bridge
// exists. The table has no lock: register and invoke on the same thread.
QHash<QString, HostBridge::CommandHandler>& commandTable() {
    static QHash<QString, HostBridge::CommandHandler> table;
    return table;
}

// CommandResult::ok() looks only at the error text, so an empty text here would count as success.
CommandResult failure(QString text) {
    return {std::nullopt, std::move(text)};
}

} // namespace

HostBridge::HostBridge(Host& host, QObject* parent)
    : QObject(parent)
    , m_host(host) {
    // The path is stored before the listeners run, so a listener for the completed download can
    // open the file at once. With this as context, the connection ends with the bridge.
    connect(&m_host, &Host::hostEvent, this, [this](const QString& name, const boost::json::value& payload) {
        if (name == QLatin1String("downloads://completed") && payload.is_object())
            m_downloadedPaths.insert(QDir::cleanPath(json::stringAt(payload.as_object(), "path")));
        // Copy: a listener may remove itself while we iterate.
        const auto listeners = m_listeners.value(name);
        // A listener removed during this round still gets the payload, and one added during it
        // waits for the next event.
        for (const auto& [id, listener] : listeners)
            listener(payload);
    });
}

// A second registration of a name replaces the first. The names invoke handles itself cannot be
// replaced, since it tests them before the table.
void HostBridge::registerCommand(const QString& name, CommandHandler handler) {
    commandTable().insert(name, std::move(handler));
}

// Reads the host's permission set anew on each call, so Host::setPermissions takes effect at once.
// No value means the command is allowed.
std::optional<QString> HostBridge::refusal(const QString& command) const {
    if (!m_host.permissions().allowsCommand(command))
        return PermissionSet::commandRefusal(command);
    return std::nullopt;
}

bool HostBridge::permitsFileCall(const QString& command, const QString& fileName) const {
    auto refused = refusal(command);
    if (!refused && !PermissionSet::allowsDataFileName(fileName))
        refused = PermissionSet::dataFileNameRefusal(fileName);
    if (refused)
        qCWarning(lcHost).noquote() << *refused;
    return !refused;
}

// The check has to come first because Host::keyValueFile opens the file on first use, even for a
// mere read.
KeyValueFile* HostBridge::permittedFile(const QString& command, const QString& fileName) {
    return permitsFileCall(command, fileName) ? m_host.keyValueFile(fileName) : nullptr;
}

// Both parameters are taken by value so that they live in the coroutine frame while a command is
// suspended. Success without data is a JSON null, distinct from the missing value of a failure.
QCoro::Task<CommandResult> HostBridge::invoke(QString command, boost::json::object args) {
    if (auto refused = refusal(command))
        co_return failure(*refused);

    if (command == QLatin1String("app_info")) {
        boost::json::object info{{"name", appinfo::productName},
                                 {"version", appinfo::version},
                                 {"identifier", appinfo::bundleIdentifier}};
        co_return CommandResult{boost::json::value(std::move(info)), {}};
    }
    if (command == QLatin1String("clipboard_write_text")) {
        const QString error = copyText(json::stringAt(args, "text"));
        co_return error.isEmpty() ? CommandResult{boost::json::value(nullptr), {}} : failure(error);
    }
    if (command == QLatin1String("opener_open_url")) {
        const QString error = openUrl(json::stringAt(args, "url"));
        co_return error.isEmpty() ? CommandResult{boost::json::value(nullptr), {}} : failure(error);
    }
    if (command == QLatin1String("downloads_start") || command == QLatin1String("downloads_cancel")) {
        // The command runs before the wait, so a download may already be under way, and its events
        // delivered, when the caller gets this result.
        const bool starting = command == QLatin1String("downloads_start");
        CommandResult result =
            starting ? m_host.downloads().startCommand(args) : m_host.downloads().cancelCommand(args);
        // The answer comes back on a later turn of the event loop, as from any asynchronous host
        // task: callers must not rely on it arriving before events or other actions.
        QTimer hop;
        // The timer must be started before co_await, because QCoro does not wait for an inactive
        // timer.
        hop.setSingleShot(true);
        hop.start(0);
        co_await hop;
        co_return result;
    }
    // This copy must live until the task ends: if the handler is a coroutine lambda, its captures
    // sit in the function object, not in the coroutine's own frame. An unknown name yields an
    // empty function.
    const auto handler = commandTable().value(command);
    if (!handler)
        co_return failure(QStringLiteral("Command %1 not found").arg(command));
    auto task = handler(args);
    co_return co_await task;
}

std::function<void()> HostBridge::listen(const QString& event, EventListener listener) {
    // Ids are not reused, so calling a removal function twice cannot remove someone else's
    // listener.
    const quint64 id = m_nextListenerId++;
    m_listeners[event].append({id, std::move(listener)});
    // The removal function may outlive the bridge; it then does nothing.
    QPointer<HostBridge> self(this);
    return [self, event, id] {
        if (self == nullptr)
            return;
        auto& list = self->m_listeners[event];
        list.removeIf([id](const auto& entry) { return entry.first == id; });
    };
}

// Checks only the right to use HTTP at all; HttpService::send checks the URL and every redirect
// target.
QCoro::Task<HttpResponse> HostBridge::httpSend(HttpRequest request) {
    if (auto refused = refusal(QStringLiteral("http_fetch"))) {
        HttpResponse response;
        response.error = *refused;
        co_return response;
    }
    auto task = m_host.http().send(std::move(request));
    co_return co_await task;
}

// The name is a reference that may end while the load is pending, so it must not be used after the
// co_await.
QCoro::Task<bool> HostBridge::kvLoad(const QString& fileName) {
    KeyValueFile* file = permittedFile(QStringLiteral("kv_load"), fileName);
    if (file == nullptr)
        co_return false;
    auto task = file->load();
    co_return co_await task;
}

// Runs under the kv_load permission. A refusal also gives an empty text, with its reason only in
// the log.
QString HostBridge::kvLoadError(const QString& fileName) {
    KeyValueFile* file = permittedFile(QStringLiteral("kv_load"), fileName);
    return file != nullptr ? file->loadError() : QString();
}

std::optional<QString> HostBridge::kvGet(const QString& fileName, const QString& key) {
    KeyValueFile* file = permittedFile(QStringLiteral("kv_get"), fileName);
    return file != nullptr ? file->get(key) : std::nullopt;
}

bool HostBridge::kvSet(const QString& fileName, const QString& key, const QString& value) {
    KeyValueFile* file = permittedFile(QStringLiteral("kv_set"), fileName);
    return file != nullptr && file->set(key, value);
}

bool HostBridge::kvDelete(const QString& fileName, const QString& key) {
    KeyValueFile* file = permittedFile(QStringLiteral("kv_delete"), fileName);
    return file != nullptr && file->remove(key);
}

bool HostBridge::kvSave(const QString& fileName) {
    KeyValueFile* file = permittedFile(QStringLiteral("kv_save"), fileName);
    return file != nullptr && file->save();
}

// Skips permittedFile, which would open the file just to delete it.
bool HostBridge::kvRemoveFile(const QString& fileName) {
    return permitsFileCall(QStringLiteral("kv_remove_file"), fileName) && m_host.removeKeyValueFile(fileName);
}

QStringList HostBridge::kvList(const QString& prefix) {
    return permitsFileCall(QStringLiteral("kv_list"), prefix) ? m_host.keyValueFileNames(prefix)
                                                              : QStringList();
}

QString HostBridge::copyText(const QString& text) {
    if (auto refused = refusal(QStringLiteral("clipboard_write_text")))
        return *refused;
    if (!m_host.writeClipboard(text))
        return QStringLiteral("The clipboard is not available");
    return {};
}

// The command and the address are checked separately, and the host gets the same parsed URL that
// was checked.
QString HostBridge::openUrl(const QString& url) {
    if (auto refused = refusal(QStringLiteral("opener_open_url")))
        return *refused;
    const QUrl parsed(url);
    if (!m_host.permissions().allowsOpenUrl(parsed))
        return QStringLiteral("Not allowed to open url %1").arg(url);
    if (!m_host.openUrl(parsed))
        return QStringLiteral("Failed to open url %1").arg(url);
    return {};
}

QString HostBridge::revealPath(const QString& path) {
    if (auto refused = refusal(QStringLiteral("opener_reveal_item")))
        return *refused;
    // cleanPath makes spellings comparable: "/d/x/../a.pdf" matches a stored "/d/a.pdf". It works
    // on the text alone and does not resolve links.
    if (!m_downloadedPaths.contains(QDir::cleanPath(path)) && !QFileInfo(path).isDir())
        return QStringLiteral("Not allowed to reveal path %1").arg(path);
    if (!m_host.openPath(path, true))
        return QStringLiteral("Failed to reveal path %1").arg(path);
    return {};
}

QString HostBridge::openPath(const QString& path) {
    if (auto refused = refusal(QStringLiteral("opener_open_path")))
        return *refused;
    // The file is examined again at each call because it may have been deleted or replaced by a
    // link since it was recorded. isFile() follows links, hence the separate isSymLink() test.
    const QFileInfo info(path);
    if (!m_downloadedPaths.contains(QDir::cleanPath(path)) || !info.isFile() || info.isSymLink())
        return QStringLiteral("Not allowed to open path %1").arg(path);
    if (const auto risky = PermissionSet::openFileRefusal(path)) {
        // Shown in the file manager instead, where the user decides what it is.
        if (!refusal(QStringLiteral("opener_reveal_item")) && !m_host.openPath(path, true))
            qCWarning(lcHost).noquote() << "cannot reveal" << path;
        // The notice is returned whether or not the reveal worked, so the caller never takes this
        // for an opened file.
        return *risky;
    }
    if (!m_host.openPath(path, false))
        return QStringLiteral("Failed to open path %1").arg(path);
    return {};
}

// The test is made once, now: a path whose file is missing is ignored and stays unknown even if
// the file appears later.
void HostBridge::trustDownloadedFile(const QString& path) {
    const QFileInfo info(path);
    if (info.isFile() && !info.isSymLink())
        m_downloadedPaths.insert(QDir::cleanPath(path));
}

void HostBridge::discardPartialDownload(const QString& path) {
    if (!refusal(QStringLiteral("downloads_cancel")))
        m_host.downloads().discardPartial(path);
}

QString HostBridge::downloadDirectory() const {
    return m_host.downloadDirectory();
}

QCoro::Task<SavedFile> HostBridge::saveToDownloads(QString fileName, QByteArray bytes) {
    if (auto refused = refusal(QStringLiteral("downloads_save_file")))
        co_return SavedFile{{}, *refused};
    // The bridge may be destroyed while the worker writes. The worker gets copies of its
    // arguments, and the set is touched afterwards only if the bridge still exists; the caller
    // gets the result either way.
    QPointer<HostBridge> self(this);
    QFuture<SavedFile> future = QtConcurrent::run(newfilewriter::write, downloadDirectory(), fileName, bytes);
    SavedFile saved = co_await future;
    if (self != nullptr && saved.ok())
        m_downloadedPaths.insert(QDir::cleanPath(saved.path));
    co_return saved;
}

LocalStorage& HostBridge::localStorage() {
    return m_host.localStorage();
}

SessionStorage& HostBridge::sessionStorage() {
    return m_host.sessionStorage();
}

const EndpointConfig& HostBridge::config() const {
    return m_host.config();
}
