#include "ui/downloads/downloadsstore.h"

#include "host/hostbridge.h"
#include "host/json.h"
#include "host/logging.h"
#include "ui/downloads/downloadnaming.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/notices.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QPointer>
#include <algorithm>

namespace {

std::optional<quint64> sizeOf(const boost::json::object& payload, std::string_view key) {
    const auto value = json::integerOf(payload.if_contains(key));
    if (!value || *value < 0)
        return std::nullopt;
    return quint64(*value);
}

} // namespace

DownloadsStore::DownloadsStore(HostBridge& bridge, SettingsStore& settings, Notices& notices, QObject* parent)
    : DownloadsStore(
          bridge, settings, notices, [] { return QDateTime::currentMSecsSinceEpoch(); }, parent) {}

DownloadsStore::DownloadsStore(HostBridge& bridge, SettingsStore& settings, Notices& notices, Clock clock,
                               QObject* parent)
    : QObject(parent)
    , m_bridge(bridge)
    , m_settings(settings)
    , m_notices(notices)
    , m_clock(std::move(clock))
    , m_model(this) {
    connect(&m_model, &QAbstractItemModel::rowsInserted, this, &DownloadsStore::itemsChanged);
    connect(&m_model, &QAbstractItemModel::rowsRemoved, this, &DownloadsStore::itemsChanged);
    connect(&m_model, &QAbstractItemModel::dataChanged, this, &DownloadsStore::itemsChanged);
    connect(&m_settings, &SettingsStore::downloadsDirectoryChanged, this, &DownloadsStore::folderChanged);
    listen();
}

DownloadsStore::~DownloadsStore() {
    for (const auto& unlisten : m_unlisten)
        unlisten();
}

void DownloadsStore::listen() {
    const auto on = [this](const char* event, void (DownloadsStore::*handler)(const boost::json::value&)) {
        m_unlisten.push_back(m_bridge.listen(
            QStringLiteral("downloads://") + QLatin1String(event),
            [this, handler](const boost::json::value& payload) { (this->*handler)(payload); }));
    };
    on("progress", &DownloadsStore::markProgress);
    on("completed", &DownloadsStore::markCompleted);
    on("failed", &DownloadsStore::markFailed);
    on("cancelled", &DownloadsStore::markCancelled);
}

const DownloadItem* DownloadsStore::item(const QString& id) const {
    const int row = m_model.indexOf(id);
    return row < 0 ? nullptr : &m_model.items().at(row);
}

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
    DownloadItem item;
    item.id = newDownloadId();
    item.url = url;
    item.filename = name;
    item.destPath = buildDestPath(name, kind, rules, defaultFolder());
    item.createdAt = m_clock();
    const QString id = item.id;
    m_model.prepend(std::move(item));
    runPass();
    return id;
}

void DownloadsStore::runPass() {
    // Fire and forget: the pass guards itself against this store going away.
    auto pass = startQueued();
    Q_UNUSED(pass);
}

QCoro::Task<> DownloadsStore::startQueued() {
    QPointer<DownloadsStore> self(this);
    const int free = maxConcurrent() - countOf(QStringLiteral("downloading"));
    if (free <= 0)
        co_return;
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
        const qint64 now = m_clock();
        m_model.update(row, [now](DownloadItem& started) {
            started.status = QStringLiteral("downloading");
            started.startedAt = now;
            started.error.reset();
        });
        auto call = m_bridge.invoke(QStringLiteral("downloads_start"), std::move(args));
        const CommandResult result = co_await call;
        if (self == nullptr)
            co_return;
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
        finishItem(id, QStringLiteral("canceled"), {});
    } else if (found->status == QLatin1String("queued")) {
        finishItem(id, QStringLiteral("canceled"), {});
    } else {
        co_return;
    }
    auto pass = startQueued();
    co_await pass;
}

void DownloadsStore::retry(const QString& id) {
    auto task = retryItem(id);
    Q_UNUSED(task);
}

QCoro::Task<> DownloadsStore::retryItem(QString id) {
    const int row = m_model.indexOf(id);
    if (row < 0 || m_model.items().at(row).status == QLatin1String("downloading"))
        co_return;
    const qint64 now = m_clock();
    m_model.update(row, [now](DownloadItem& item) {
        item.status = QStringLiteral("queued");
        item.downloadedBytes = 0;
        item.totalBytes.reset();
        item.error.reset();
        item.startedAt.reset();
        item.finishedAt.reset();
        item.createdAt = now;
    });
    auto pass = startQueued();
    co_await pass;
}

void DownloadsStore::remove(const QString& id) {
    m_model.removeAt(m_model.indexOf(id));
}

void DownloadsStore::clearCompleted() {
    m_model.removeWhere([](const DownloadItem& item) { return item.status == QLatin1String("completed"); });
}

void DownloadsStore::finishItem(const QString& id, const QString& status,
                                const std::function<void(DownloadItem&)>& change) {
    const qint64 now = m_clock();
    m_model.update(m_model.indexOf(id), [&](DownloadItem& item) {
        item.status = status;
        item.finishedAt = now;
        if (change)
            change(item);
    });
}

void DownloadsStore::markProgress(const boost::json::value& payload) {
    if (!payload.is_object())
        return;
    const auto& object = payload.as_object();
    const auto downloaded = sizeOf(object, "downloaded_bytes");
    const auto total = sizeOf(object, "total_bytes");
    m_model.update(m_model.indexOf(json::stringAt(object, "id")), [&](DownloadItem& item) {
        item.downloadedBytes = downloaded.value_or(0);
        if (total)
            item.totalBytes = total;
    });
}

void DownloadsStore::markCompleted(const boost::json::value& payload) {
    if (payload.is_object()) {
        const auto& object = payload.as_object();
        const QString path = json::stringAt(object, "path");
        const auto total = sizeOf(object, "total_bytes");
        finishItem(json::stringAt(object, "id"), QStringLiteral("completed"), [&](DownloadItem& item) {
            if (!path.isEmpty())
                item.destPath = path;
            if (total)
                item.totalBytes = total;
        });
    }
    runPass();
}

void DownloadsStore::markFailed(const boost::json::value& payload) {
    if (payload.is_object()) {
        const auto& object = payload.as_object();
        const QString error = json::stringAt(object, "error");
        finishItem(json::stringAt(object, "id"), QStringLiteral("failed"),
                   [&error](DownloadItem& item) { item.error = error; });
    }
    runPass();
}

void DownloadsStore::markCancelled(const boost::json::value& payload) {
    if (payload.is_object())
        finishItem(json::stringAt(payload.as_object(), "id"), QStringLiteral("canceled"), {});
    runPass();
}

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
    while (!QFileInfo(folder).isDir() && QFileInfo(folder).path() != folder)
        folder = QFileInfo(folder).path();
    m_bridge.revealPath(folder);
}

void DownloadsStore::chooseFolder(const QUrl& folder) {
    if (!folder.isLocalFile() || folder.toLocalFile().isEmpty())
        return;
    m_settings.setDownloadsDirectory(QDir::cleanPath(folder.toLocalFile()));
}

void DownloadsStore::useDefaultFolder() {
    m_settings.setDownloadsDirectory(QVariant());
}
