#pragma once

#include "ui/downloads/downloaditem.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>
#include <functional>

// The items of the downloads queue, newest first, as the downloads view shows them.
class DownloadListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
public:
    enum Role {
        IdRole = Qt::UserRole + 1, ///< the item's id
        FilenameRole,              ///< display name; once completed, the name the file was saved under
        StatusRole,                ///< "queued", "downloading", "completed", "failed" or "canceled"
        StatusLabelRole,           ///< the status in upper case ("DOWNLOADING")
        BytesTextRole,             ///< "1.5 KB", or "1.5 KB / 10 MB" when the size is known
        ErrorRole,                 ///< the last attempt's failure in plain words; empty when none
        PercentTextRole,           ///< "42%" when the size is known, else empty
        BarFractionRole,           ///< progress bar width, 0 to 1 (0.35 while the size is unknown)
        BarToneRole,               ///< "danger" when failed, "success" when completed, else "accent"
        CanOpenRole,               ///< reveal and open are offered (completed)
        CanRetryRole,              ///< retry is offered (failed or canceled)
        CanCancelRole,             ///< cancel is offered (downloading or queued)
        DestPathRole,              ///< where the file goes (or went)
        FolderTextRole,            ///< the folder it goes to, the home folder written "~"
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    [[nodiscard]] const QList<DownloadItem>& items() const { return m_items; }
    [[nodiscard]] int indexOf(const QString& id) const;
    void prepend(DownloadItem item);
    void resetItems(QList<DownloadItem> items);
    // Changes the item at row in place.
    void update(int row, const std::function<void(DownloadItem&)>& change);
    void removeAt(int row);
    // Removes every item the predicate selects; answers how many.
    int removeWhere(const std::function<bool(const DownloadItem&)>& predicate);

private:
    QList<DownloadItem> m_items;
};
