/*
 * Runs the downloads queue: it takes requests, has the host transfer a limited number at once and
 * follows them through the host's events. An item goes from "queued" to "downloading" to
 * "completed", "failed" or "canceled", and a retry queues it again; its row in m_model holds that
 * state. Enqueueing, retrying, cancelling and the host's final events lead to startQueued, which
 * fills the free slots. The commands are coroutines that suspend while the host answers, so
 * afterwards they check that the store still exists and find the item by id. Items loaded from an
 * earlier run as waiting or running come back as failed.
 */
#include "ui/downloads/downloadsstore.h"

#include "host/hostbridge.h"
#include "host/json.h"
#include "host/logging.h"
#include "ui/downloads/downloaderrortext.h"
#include "ui/downloads/downloadnaming.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/notices.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>

namespace {

// Empty when the number is missing or negative, so callers can tell an unknown size from 0. A
// negative one must not reach the cast, which would turn -1 into the largest quint64.
std::optional<quint64> sizeOf(const boost::json::object& payload, std::string_view key) {
    const auto value = json::integerOf(payload.if_contains(key));
    if (!value || *value < 0)
        return std::nullopt;
    return quint64(*value);
}

std::optional<qint64> timeOf(const boost::json::object& object, std::string_view key) {
    return json::integerOf(object.if_contains(key));
}

bool isRunningOrWaiting(const QString& status) {
    return status == QLatin1String("queued") || status == QLatin1String("downloading");
}

// Unset optional fields are left out instead of written as null; itemFromJson reads their absence
// as unset. A field added here must be read there too, or it is lost on the next load.
boost::json::object toJson(const DownloadItem& item) {
    boost::json::object object{{"id", json::fromQString(item.id)},
                               {"url", json::fromQString(item.url)},
                               {"filename", json::fromQString(item.filename)},
                               {"destPath", json::fromQString(item.destPath)},
                               {"status", json::fromQString(item.status)},
                               {"downloadedBytes", std::uint64_t(item.downloadedBytes)},
                               {"createdAt", item.createdAt}};
    if (item.totalBytes)
        object["totalBytes"] = std::uint64_t(*item.totalBytes);
    if (item.error)
        object["error"] = json::fromQString(*item.error);
    if (item.startedAt)
        object["startedAt"] = *item.startedAt;
    if (item.finishedAt)
        object["finishedAt"] = *item.finishedAt;
    if (!item.partialPath.isEmpty())
        object["partialPath"] = json::fromQString(item.partialPath);
    return object;
}

// Null for an entry without an id, a URL or a destination: it could neither be shown nor retried.
std::optional<DownloadItem> itemFromJson(const boost::json::value& value) {
    if (!value.is_object())
        return std::nullopt;
    const auto& object = value.as_object();
    DownloadItem item;
    item.id = json::stringAt(object, "id");
    item.url = json::stringAt(object, "url");
    item.destPath = json::stringAt(object, "destPath");
    if (item.id.isEmpty() || item.url.isEmpty() || item.destPath.isEmpty())
        return std::nullopt;
    // Unlike the three fields above, the display name can be rebuilt, so its absence does not cost
    // the entry.
    item.filename = json::stringAt(object, "filename");
    if (item.filename.isEmpty())
        item.filename = fileNameFromUrl(item.url);
    static const QStringList statuses{QStringLiteral("queued"), QStringLiteral("downloading"),
                                      QStringLiteral("completed"), QStringLiteral("failed"),
                                      QStringLiteral("canceled")};
    item.status = json::stringAt(object, "status");
    // An unknown status becomes "failed", one of the statuses for which a retry is offered.
    if (!statuses.contains(item.status))
        item.status = QStringLiteral("failed");
    item.downloadedBytes = sizeOf(object, "downloadedBytes").value_or(0);
    item.totalBytes = sizeOf(object, "totalBytes");
    if (const auto* error = object.if_contains("error"); error != nullptr && error->is_string())
        item.error = json::toQString(error->get_string());
    item.createdAt = timeOf(object, "createdAt").value_or(0);
    item.startedAt = timeOf(object, "startedAt");
    item.finishedAt = timeOf(object, "finishedAt");
    item.partialPath = json::stringAt(object, "partialPath");
    return item;
}

// Unreadable entries are skipped one by one, so a bad one does not cost the others. The order is
// kept, and a missing list gives an empty one.
QList<DownloadItem> itemsOf(const boost::json::object& state) {
    QList<DownloadItem> items;
    if (const auto* list = state.if_contains("items"); list != nullptr && list->is_array())
        for (const auto& value : list->get_array())
            if (auto item = itemFromJson(value))
                items.append(std::move(*item));
    return items;
}

} // namespace

const QString DownloadsStore::storeName = QStringLiteral("ostrivane-downloads-v1");

// Takes the time from the system clock, in milliseconds since 1970; the constructor below lets the
// caller supply the clock.
DownloadsStore::DownloadsStore(PersistenceAdapter* storage, HostBridge& bridge, SettingsStore& settings,
                               Notices& notices, QObject* parent)
    : DownloadsStore(
          storage, bridge, settings, notices, [] { return QDateTime::currentMSecsSinceEpoch(); }, parent) {}

DownloadsStore::DownloadsStore(PersistenceAdapter* storage, HostBridge& bridge, SettingsStore& settings,
                               Notices& notices, Clock clock, QObject* parent)
    : PersistedStore(storeName, storage, parent)
    , m_bridge(bridge)
    , m_settings(settings)
    , m_notices(notices)
    , m_clock(std::move(clock))
    , m_model(this) {
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &DownloadsStore::itemsChanged);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &DownloadsStore::itemsChanged);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &DownloadsStore::itemsChanged);
    connect(&m_model, &QAbstractItemModel::modelReset, this, &DownloadsStore::itemsChanged);
    // Progress changes rows too often to save each time: every other change saves.
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &DownloadsStore::saveState);
    // enqueue, remove and clearCompleted do not call saveState themselves and rely on these two
    // connections. Code that changes a row in place has to save on its own, and setState does so
    // after a reset.
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &DownloadsStore::saveState);
    connect(&m_settings, &SettingsStore::downloadsDirectoryChanged, this, &DownloadsStore::folderChanged);
    listen();
}

DownloadsStore::~DownloadsStore() {
    // The registered handlers capture this, so they must be gone before the object is.
    for (const auto& unlisten : m_unlisten)
        unlisten();
}

// Ties each host event to a member function. The function that m_bridge.listen gives back ends the
// listening and is kept for the destructor.
void DownloadsStore::listen() {
    const auto on = [this](const char* event, void (DownloadsStore::*handler)(const boost::json::value&)) {
        m_unlisten.push_back(m_bridge.listen(
            QStringLiteral("downloads://") + QLatin1String(event),
            [this, handler](const boost::json::value& payload) { (this->*handler)(payload); }));
    };
    on("progress", &DownloadsStore::markProgress);
    on("completed", &DownloadsStore::markCompleted);
    on("failed", &DownloadsStore::markFailed);
    // The event name has two l's, the status "canceled" has one; they are separate strings and
    // must not be unified on one side only.
    on("cancelled", &DownloadsStore::markCancelled);
}

// The pointer leads into the model's list, so it holds only until the list changes. Do not keep it
// across a co_await.
const DownloadItem* DownloadsStore::item(const QString& id) const {
    const int row = m_model.indexOf(id);
    return row < 0 ? nullptr : &m_model.items().at(row);
}

// Walks the whole list at each call; no counter is kept that could drift from the rows.
int DownloadsStore::countOf(const QString& status) const {
    return int(std::count_if(m_model.items().cbegin(), m_model.items().cend(),
                             [&status](const DownloadItem& item) { return item.status == status; }));
}

QString DownloadsStore::summaryText() const {
    return QStringLiteral("%1 active · %2 queued · %3 failed")
        .arg(countOf(QStringLiteral("downloading")))
        .arg(countOf(QStringLiteral("queued")))
        .arg(countOf(QStringLiteral("failed")));
}

QString DownloadsStore::folderText() const {
    const QVariant directory = m_settings.downloadsDirectory();
    if (directory.typeId() == QMetaType::QString)
        return directory.toString();
    return QStringLiteral("(Default: Downloads/Ostrivane)");
}

QString DownloadsStore::defaultFolder() const {
    return defaultDownloadsFolder(m_bridge.downloadDirectory());
}

QString DownloadsStore::enqueue(const QString& url, const QString& filename, const QString& kindHint) {
    QString name = filename.trimmed();
    if (name.isEmpty())
        name = fileNameFromUrl(url).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("download");
    // The caller's hint wins, then the name's extension, then the URL's. The URL is asked only
    // when the name has no dot: "clip" with a URL ending in ".mp4" gives "video".
    QString kind = kindHint;
    if (kind.isEmpty())
        kind = mediaKindFromName(name);
    if (kind.isEmpty())
        kind = mediaKindFromName(url);
    if (kind.isEmpty())
        kind = QStringLiteral("other");

    const DownloadFolderRules rules{m_settings.downloadsDirectory(), m_settings.downloadsSortByType(),
                                    m_settings.downloadsImagesFolder(), m_settings.downloadsVideosFolder(),
                                    m_settings.downloadsOtherFolder()};
    // The kind is used for the path alone and not stored. Later changes to the folder settings
    // therefore leave this item's destination as it is, also on a retry.
    DownloadItem item;
    item.id = newDownloadId();
    item.url = url;
    item.filename = name;
    item.destPath = buildDestPath(name, kind, rules, defaultFolder());
    item.createdAt = m_clock();
    // Copied before the item is moved into the model, since the id is still needed for the return
    // value.
    const QString id = item.id;
    m_model.prepend(std::move(item));
    // The pass reads the model, so the item must be in it by now. A QCoro task runs at once up to
    // its first suspension, so the item may already be "downloading" when enqueue returns.
    runPass();
    return id;
}

void DownloadsStore::runPass() {
    // Fire and forget: the pass guards itself against this store going away.
    auto pass = startQueued();
    Q_UNUSED(pass);
}

// Starts as many queued items as there are free slots: with a limit of 3 and one running, at most
// two. Several passes can be under way at once, each suspended at its co_await, so what was true
// before a suspension is tested again after it.
QCoro::Task<> DownloadsStore::startQueued() {
    QPointer<DownloadsStore> self(this);
    const int free = maxConcurrent() - countOf(QStringLiteral("downloading"));
    if (free <= 0)
        co_return;
    // Ids are collected instead of rows or references, because the list can change while the loop
    // below waits. They are taken in list order, from the top.
    QStringList candidates;
    for (const DownloadItem& item : m_model.items()) {
        if (candidates.size() == free)
            break;
        if (item.status == QLatin1String("queued"))
            candidates << item.id;
    }
    for (const QString& id : std::as_const(candidates)) {
        if (self == nullptr)
            co_return;
        // Another pass may have started it, or a transfer meanwhile, while we awaited the host.
        const int row = m_model.indexOf(id);
        if (row < 0 || m_model.items().at(row).status != QLatin1String("queued") ||
            countOf(QStringLiteral("downloading")) >= maxConcurrent())
            continue;
        const DownloadItem& item = m_model.items().at(row);
        boost::json::object args{{"id", json::fromQString(item.id)},
                                 {"url", json::fromQString(item.url)},
                                 {"destPath", json::fromQString(item.destPath)}};
        // Names the file an earlier attempt left behind, so the host can continue it. The total
        // goes along only when it is known and not zero.
        if (!item.partialPath.isEmpty()) {
            args["partialPath"] = json::fromQString(item.partialPath);
            if (item.totalBytes && *item.totalBytes > 0)
                args["partialTotal"] = qint64(*item.totalBytes);
        }
        const qint64 now = m_clock();
        // The status must change before the co_await. Another pass running meanwhile then counts
        // this slot as taken and does not start the item a second time.
        m_model.update(row, [now](DownloadItem& started) {
            started.status = QStringLiteral("downloading");
            started.startedAt = now;
            started.error.reset();
        });
        // An in-place change is not saved by the connections. Saved as "downloading", the item is
        // recognised as interrupted by merge if the run ends now.
        saveState();
        auto call = m_bridge.invoke(QStringLiteral("downloads_start"), std::move(args));
        const CommandResult result = co_await call;
        if (self == nullptr)
            co_return;
        // A start the host turns down ends like a failed transfer. finishItem keeps the partial
        // path for "failed", so a later retry can still use it.
        if (!result.ok()) {
            finishItem(id, QStringLiteral("failed"),
                       [&result](DownloadItem& failed) { failed.error = result.error; });
        }
    }
}

void DownloadsStore::cancel(const QString& id) {
    auto task = cancelItem(id);
    Q_UNUSED(task);
}

// The id is taken by value: a reference could dangle once the coroutine is suspended and the
// caller has moved on. A running item is canceled only after the host has agreed, a queued one at
// once, as no transfer exists for it.
QCoro::Task<> DownloadsStore::cancelItem(QString id) {
    QPointer<DownloadsStore> self(this);
    const DownloadItem* found = item(id);
    if (found == nullptr)
        co_return;
    if (found->status == QLatin1String("downloading")) {
        auto call = m_bridge.invoke(QStringLiteral("downloads_cancel"),
                                    boost::json::object{{"id", json::fromQString(id)}});
        const CommandResult result = co_await call;
        if (self == nullptr)
            co_return;
        if (!result.ok()) {
            // The transfer has just ended: its own final event decides the item.
            qCInfo(lcStore).noquote() << "download cancel:" << result.error;
            co_return;
        }
        // Goes by id and not through found, which may no longer be valid after the wait.
        finishItem(id, QStringLiteral("canceled"), {});
    } else if (found->status == QLatin1String("queued")) {
        // A retry waiting its turn still owns the partial file of its failed attempt.
        if (!found->partialPath.isEmpty())
            m_bridge.discardPartialDownload(found->partialPath);
        // Must follow the discard: finishItem clears partialPath, and the file's path would be
        // lost.
        finishItem(id, QStringLiteral("canceled"), {});
    } else {
        // A finished item has nothing left to cancel.
        co_return;
    }
    // The canceled item may have freed a slot for the next one waiting.
    auto pass = startQueued();
    co_await pass;
}

void DownloadsStore::retry(const QString& id) {
    auto task = retryItem(id);
    Q_UNUSED(task);
}

// Turns down only unknown and running items; a second start of a running one would put two
// transfers on the same id and destination.
QCoro::Task<> DownloadsStore::retryItem(QString id) {
    const int row = m_model.indexOf(id);
    if (row < 0 || m_model.items().at(row).status == QLatin1String("downloading"))
        co_return;
    const qint64 now = m_clock();
    // The row keeps its place in the list although createdAt becomes now. An item that failed at 4
    // of 10 MB with a partial file still shows those figures while it waits; without the file it
    // starts again from 0 and an unknown size.
    m_model.update(row, [now](DownloadItem& item) {
        item.status = QStringLiteral("queued");
        // Bytes kept in a partial file still count: the transfer goes on from there.
        if (item.partialPath.isEmpty()) {
            item.downloadedBytes = 0;
            item.totalBytes.reset();
        }
        item.error.reset();
        item.startedAt.reset();
        item.finishedAt.reset();
        item.createdAt = now;
    });
    saveState();
    auto pass = startQueued();
    co_await pass;
}

void DownloadsStore::remove(const QString& id) {
    const int row = m_model.indexOf(id);
    if (row < 0)
        return;
    // A reference into the list, so the path has to be read before removeAt drops the row.
    const DownloadItem& item = m_model.items().at(row);
    // A running transfer may be writing it still; the host keeps any partial file in use.
    if (!item.partialPath.isEmpty() && item.status != QLatin1String("downloading"))
        m_bridge.discardPartialDownload(item.partialPath);
    m_model.removeAt(row);
}

// Drops the list entries only; the downloaded files are left alone.
void DownloadsStore::clearCompleted() {
    m_model.removeWhere([](const DownloadItem& item) { return item.status == QLatin1String("completed"); });
}

// The common way into a final status. Completed and canceled items forget their partial file,
// while a failed one keeps it for the retry. The change runs last, so it can override what is set
// here, as markFailed does with partialPath.
void DownloadsStore::finishItem(const QString& id, const QString& status,
                                const std::function<void(DownloadItem&)>& change) {
    const qint64 now = m_clock();
    m_model.update(m_model.indexOf(id), [&](DownloadItem& item) {
        item.status = status;
        item.finishedAt = now;
        if (status != QLatin1String("failed"))
            item.partialPath.clear();
        if (change)
            change(item);
    });
    saveState();
}

void DownloadsStore::markProgress(const boost::json::value& payload) {
    if (!payload.is_object())
        return;
    const auto& object = payload.as_object();
    // A missing byte count is shown as 0, but a missing total leaves the one already known in
    // place.
    const auto downloaded = sizeOf(object, "downloaded_bytes");
    const auto total = sizeOf(object, "total_bytes");
    const QString partial = json::stringAt(object, "partial_path");
    bool newPartial = false;
    m_model.update(m_model.indexOf(json::stringAt(object, "id")), [&](DownloadItem& item) {
        item.downloadedBytes = downloaded.value_or(0);
        if (total)
            item.totalBytes = total;
        // Compared before the assignment below overwrites the old path. Repeated events with the
        // same path do not save; the first one with a path does, and so does one that drops it.
        newPartial = item.partialPath != partial;
        item.partialPath = partial;
    });
    // Saved once the partial file is known, so a run that ends abruptly can still continue it.
    if (newPartial)
        saveState();
}

void DownloadsStore::markCompleted(const boost::json::value& payload) {
    if (payload.is_object()) {
        const auto& object = payload.as_object();
        const QString path = json::stringAt(object, "path");
        const auto total = sizeOf(object, "total_bytes");
        finishItem(json::stringAt(object, "id"), QStringLiteral("completed"), [&](DownloadItem& item) {
            // The host reports where the file really went, which reveal, open and afterLoad then
            // use. Without a path the planned destination stays.
            if (!path.isEmpty())
                item.destPath = path;
            if (total)
                item.totalBytes = total;
        });
    }
    // Runs even after an unreadable payload. The pass counts the slots afresh from the statuses,
    // so an extra one starts nothing beyond the limit.
    runPass();
}

void DownloadsStore::markFailed(const boost::json::value& payload) {
    if (payload.is_object()) {
        const auto& object = payload.as_object();
        const QString error = json::stringAt(object, "error");
        const QString partial = json::stringAt(object, "partial_path");
        const auto kept = sizeOf(object, "downloaded_bytes");
        finishItem(json::stringAt(object, "id"), QStringLiteral("failed"), [&](DownloadItem& item) {
            item.error = error;
            item.partialPath = partial;
            // The host's count replaces the last progress figure only when a partial file remains,
            // as then it tells where a retry goes on. retryItem resets the count otherwise.
            if (kept && !partial.isEmpty())
                item.downloadedBytes = *kept;
        });
    }
    runPass();
}

void DownloadsStore::markCancelled(const boost::json::value& payload) {
    if (payload.is_object())
        finishItem(json::stringAt(payload.as_object(), "id"), QStringLiteral("canceled"), {});
    runPass();
}

// The common check of reveal and open: null for an unknown id and for any status but "completed",
// so neither passes on the path of an unfinished file.
const DownloadItem* DownloadsStore::completedItem(const QString& id) const {
    const DownloadItem* found = item(id);
    return found != nullptr && found->status == QLatin1String("completed") ? found : nullptr;
}

void DownloadsStore::reveal(const QString& id) {
    // Failures of the opener are not reported; the host refuses files that were not downloaded.
    if (const DownloadItem* found = completedItem(id))
        m_bridge.revealPath(found->destPath);
}

void DownloadsStore::open(const QString& id) {
    const DownloadItem* found = completedItem(id);
    if (found == nullptr)
        return;
    // The host decides what may be opened; its answer is the text the user reads.
    if (const QString error = m_bridge.openPath(found->destPath); !error.isEmpty())
        m_notices.showError(error);
}

void DownloadsStore::revealFolder() {
    const QVariant directory = m_settings.downloadsDirectory();
    const QString chosen = directory.typeId() == QMetaType::QString ? directory.toString() : QString();
    QString folder = chosen.isEmpty() ? defaultFolder() : chosen;
    if (folder.isEmpty())
        return;
    // Before the first download the folder may not exist yet: show the nearest one that does.
    folder = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    // Climbs one folder at a time and stops at the root, whose path() is itself. If
    // "/data/Downloads/Ostrivane" is missing, "/data/Downloads" is shown. The path has to be
    // absolute for the climb to follow the real folders.
    while (!QFileInfo(folder).isDir() && QFileInfo(folder).path() != folder)
        folder = QFileInfo(folder).path();
    m_bridge.revealPath(folder);
}

void DownloadsStore::chooseFolder(const QUrl& folder) {
    // A URL that is no local file leaves the setting as it was.
    if (!folder.isLocalFile() || folder.toLocalFile().isEmpty())
        return;
    m_settings.setDownloadsDirectory(QDir::cleanPath(folder.toLocalFile()));
}

void DownloadsStore::useDefaultFolder() {
    // A null value, not empty text: folderText shows any text as it stands and names the default
    // folder only when there is none.
    m_settings.setDownloadsDirectory(QVariant());
}

boost::json::object DownloadsStore::state() const {
    boost::json::array items;
    items.reserve(std::size_t(m_model.items().size()));
    for (const DownloadItem& item : m_model.items())
        items.push_back(toJson(item));
    return {{"items", std::move(items)}};
}

// Shortens the list to maxSaved entries. The newest come first, so the oldest are dropped. The
// state is a copy; the rows in m_model stay complete.
boost::json::object DownloadsStore::partialize(boost::json::object state) const {
    if (auto* items = state.if_contains("items"); items != nullptr && items->is_array()) {
        auto& list = items->get_array();
        if (list.size() > std::size_t(maxSaved))
            list.resize(std::size_t(maxSaved));
    }
    return state;
}

// Joins the saved list to what this run already holds. Current items come first and win over a
// saved one with the same id, so a download queued before loading ends is not overwritten.
boost::json::object DownloadsStore::merge(const boost::json::object* saved,
                                          boost::json::object current) const {
    if (saved == nullptr)
        return current;
    QList<DownloadItem> items = itemsOf(current);
    QSet<QString> ids;
    for (const DownloadItem& item : std::as_const(items))
        ids.insert(item.id);
    for (DownloadItem& item : itemsOf(*saved)) {
        if (ids.contains(item.id))
            continue;
        // No transfer of the earlier run is carried on by itself, so these would wait or hold a
        // slot forever. As failed items they can be retried, and their partialPath is kept. The
        // real end is unknown, so the start stands in: created at 1000 and started at 5000 gives
        // 5000, never started gives 1000.
        if (isRunningOrWaiting(item.status)) {
            item.status = QStringLiteral("failed");
            item.error = downloaderrortext::interrupted;
            item.finishedAt = item.startedAt.value_or(item.createdAt);
        }
        // Also makes a repeated id within the saved list count once, with its first entry kept.
        ids.insert(item.id);
        items.append(std::move(item));
    }
    boost::json::array list;
    for (const DownloadItem& item : std::as_const(items))
        list.push_back(toJson(item));
    return {{"items", std::move(list)}};
}

void DownloadsStore::setState(boost::json::object next) {
    m_model.resetItems(itemsOf(next));
    // A reset is not among the model signals connected to saveState, so it is saved here.
    saveState();
}

// Reads the model, so the loaded items must be in it by then. After a failed load nothing is
// passed to the host.
void DownloadsStore::afterLoad(const QString& error) {
    if (!error.isEmpty())
        return;
    // Files saved in an earlier run may be revealed and opened as this run's are.
    for (const DownloadItem& item : m_model.items())
        if (item.status == QLatin1String("completed"))
            m_bridge.trustDownloadedFile(item.destPath);
}
