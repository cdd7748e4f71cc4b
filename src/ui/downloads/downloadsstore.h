#pragma once

#include "host/qmlinstances.h"
#include "storage/persistedstore.h"
#include "ui/downloads/downloaditem.h"
#include "ui/downloads/downloadlistmodel.h"

#include <QObject>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>
#include <boost/json/value.hpp>
#include <functional>
#include <qcoro/qcorotask.h>
#include <vector>

class HostBridge;
class Notices;
class SettingsStore;

// The downloads queue "ostrivane-downloads-v1": the files the user asked to save, newest first.
// It names each file and picks its destination from the download settings, runs at most two
// transfers at a time through the host's download service and follows them through its events.
//
// Saved: the newest 200 items, written on every change but progress. An item that was queued or
// running when the program closed loads as failed ("Stopped when the program closed"), so Retry
// offers it again. A failed attempt's partial file stays with its item: Retry continues it with a
// range request, and Remove deletes it.
class DownloadsStore : public PersistedStore {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(DownloadListModel* model READ model CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)
    Q_PROPERTY(int completedCount READ completedCount NOTIFY itemsChanged)
    // "{active} active · {queued} queued · {failed} failed"
    Q_PROPERTY(QString summaryText READ summaryText NOTIFY itemsChanged)
    // The chosen folder, or "(Default: Downloads/Ostrivane)".
    Q_PROPERTY(QString folderText READ folderText NOTIFY folderChanged)
    Q_PROPERTY(int maxConcurrent READ maxConcurrent CONSTANT)

public:
    static DownloadsStore* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<DownloadsStore>(engine);
    }
    using Clock = std::function<qint64()>;

    static const QString storeName; // "ostrivane-downloads-v1"
    static constexpr qsizetype maxSaved = 200;

    DownloadsStore(PersistenceAdapter* storage, HostBridge& bridge, SettingsStore& settings, Notices& notices,
                   QObject* parent = nullptr);
    DownloadsStore(PersistenceAdapter* storage, HostBridge& bridge, SettingsStore& settings, Notices& notices,
                   Clock clock, QObject* parent = nullptr);
    ~DownloadsStore() override;

    [[nodiscard]] DownloadListModel* model() { return &m_model; }
    [[nodiscard]] const QList<DownloadItem>& items() const { return m_model.items(); }
    [[nodiscard]] const DownloadItem* item(const QString& id) const;
    [[nodiscard]] int count() const { return int(m_model.items().size()); }
    [[nodiscard]] int countOf(const QString& status) const;
    [[nodiscard]] int completedCount() const { return countOf(QStringLiteral("completed")); }
    [[nodiscard]] QString summaryText() const;
    [[nodiscard]] QString folderText() const;
    [[nodiscard]] int maxConcurrent() const { return 2; }
    // The default folder: "Ostrivane" in the user's Download directory, empty when unknown.
    [[nodiscard]] QString defaultFolder() const;

    // Adds a file to the front of the queue and runs a scheduling pass; answers the new item's id.
    // filename: the name to save under (else taken from the URL); kindHint: "image", "video" or
    // "other" (else from the name or the URL).
    Q_INVOKABLE QString enqueue(const QString& url, const QString& filename = QString(),
                                const QString& kindHint = QString());
    // A running item is cancelled in the host first; a queued one never reaches the host.
    Q_INVOKABLE void cancel(const QString& id);
    // Queues a failed or cancelled item again under its id, destination and place; with a partial
    // file it continues from there.
    Q_INVOKABLE void retry(const QString& id);
    // Drops the item, and the partial file of a failed one; a running transfer goes on and its
    // events change nothing.
    Q_INVOKABLE void remove(const QString& id);
    Q_INVOKABLE void clearCompleted();

    // A completed item's file in the file manager, or with its default application. A file the
    // host will not open (it could run code) is shown in its folder, with a notice that says why.
    Q_INVOKABLE void reveal(const QString& id);
    Q_INVOKABLE void open(const QString& id);
    // The chosen folder (or the default one) in the file manager.
    Q_INVOKABLE void revealFolder();
    // The folder picked in the system folder dialog; anything but a local folder changes nothing.
    Q_INVOKABLE void chooseFolder(const QUrl& folder);
    Q_INVOKABLE void useDefaultFolder();

    // Each awaits the host's answers; cancel's failure leaves the item as it is.
    QCoro::Task<> cancelItem(QString id);
    QCoro::Task<> retryItem(QString id);
    // The scheduling pass: starts queued items, newest first, while fewer than two run. Each
    // candidate is taken only when it is started, so overlapping passes never start one twice.
    QCoro::Task<> startQueued();

    // {"items": [...]}
    [[nodiscard]] boost::json::object state() const override;

signals:
    void itemsChanged();
    void folderChanged();

protected:
    void setState(boost::json::object next) override;
    [[nodiscard]] boost::json::object partialize(boost::json::object state) const override;
    // Items queued before the load come first; saved items that were queued or running fail.
    [[nodiscard]] boost::json::object merge(const boost::json::object* saved,
                                            boost::json::object current) const override;
    void afterLoad(const QString& error) override;

private:
    void listen();
    void markProgress(const boost::json::value& payload);
    void markCompleted(const boost::json::value& payload);
    void markFailed(const boost::json::value& payload);
    void markCancelled(const boost::json::value& payload);
    void finishItem(const QString& id, const QString& status,
                    const std::function<void(DownloadItem&)>& change);
    void runPass();
    [[nodiscard]] const DownloadItem* completedItem(const QString& id) const;

    HostBridge& m_bridge;
    SettingsStore& m_settings;
    Notices& m_notices;
    Clock m_clock;
    DownloadListModel m_model;
    std::vector<std::function<void()>> m_unlisten;
};
