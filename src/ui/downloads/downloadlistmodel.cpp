/*
 * Presents the download queue as a flat list model, newest entry first when items are added by
 * prepend. Display values such as labels, bar length and allowed actions are derived in data()
 * from the item at the time of asking and are not stored. Changes therefore go through the methods
 * here, which pair each edit with the notification a view needs to ask again.
 * DownloadItem::percent is defined here too and feeds both the percent text and the bar.
 */
#include "ui/downloads/downloadlistmodel.h"

#include "ui/downloads/downloaderrortext.h"
#include "ui/downloads/downloadnaming.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>

std::optional<int> DownloadItem::percent() const {
    // An unknown total has no percentage, and a total of 0 would divide by zero.
    if (!totalBytes || *totalBytes == 0)
        return std::nullopt;
    const double ratio = double(downloadedBytes) / double(*totalBytes);
    // 1 of 3 bytes gives 33; 120 received of 100 announced would give 120 and is capped at 100.
    return int(std::min(100.0, std::round(ratio * 100.0)));
}

int DownloadListModel::rowCount(const QModelIndex& parent) const {
    // A valid parent is a row of this list, and rows have no children.
    return parent.isValid() ? 0 : int(m_items.size());
}

QVariant DownloadListModel::data(const QModelIndex& index, int role) const {
    // Refuses indexes of another model, out of range or with a parent, so the row can be used
    // below without a further check.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const DownloadItem& item = m_items.at(index.row());
    const bool completed = item.status == QLatin1String("completed");
    switch (role) {
    case IdRole:
        return item.id;
    case FilenameRole: {
        // Two items of one name end as "a.jpg" and "a (1).jpg": each row names its own file.
        const QString saved = QFileInfo(item.destPath).fileName();
        return completed && !saved.isEmpty() ? saved : item.filename;
    }
    case StatusRole:
        return item.status;
    case StatusLabelRole:
        return item.status.toUpper();
    case BytesTextRole:
        return formatBytes(double(item.downloadedBytes)) +
               (item.totalBytes ? QStringLiteral(" / ") + formatBytes(double(*item.totalBytes)) : QString());
    case ErrorRole:
        // The item keeps the host's own words, which become a sentence only here. A partial file
        // on record is what adds the retry hint.
        return item.error ? downloaderrortext::message(*item.error, !item.partialPath.isEmpty()) : QString();
    case PercentTextRole: {
        const auto percent = item.percent();
        return percent ? QString::number(*percent) + u'%' : QString();
    }
    case BarFractionRole: {
        // Tested first so that a finished item fills the bar even if its total size was never
        // known.
        if (completed)
            return 1.0;
        if (const auto percent = item.percent())
            return *percent / 100.0;
        // A fixed partial bar while no size was announced.
        return item.status == QLatin1String("downloading") ? 0.35 : 0.0;
    }
    case BarToneRole:
        // Queued, downloading and canceled items share the accent tone.
        return item.status == QLatin1String("failed") ? QStringLiteral("danger")
               : completed                            ? QStringLiteral("success")
                                                      : QStringLiteral("accent");
    case CanOpenRole:
        return completed;
    case CanRetryRole:
        return item.status == QLatin1String("failed") || item.status == QLatin1String("canceled");
    case CanCancelRole:
        return item.status == QLatin1String("downloading") || item.status == QLatin1String("queued");
    case DestPathRole:
        return item.destPath;
    case FolderTextRole: {
        const QString folder = QFileInfo(item.destPath).path();
        const QString home = QDir::homePath();
        // The added slash keeps sibling folders apart: with home /home/a, /home/a/x becomes ~/x
        // while /home/ab/x stays as it is.
        if (folder == home || folder.startsWith(home + u'/'))
            return QStringLiteral("~") + folder.mid(home.size());
        return folder;
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> DownloadListModel::roleNames() const {
    // Delegates read the roles by these names, so renaming one here means changing the views that
    // use it.
    return {{IdRole, "itemId"},
            {FilenameRole, "filename"},
            {StatusRole, "status"},
            {StatusLabelRole, "statusLabel"},
            {BytesTextRole, "bytesText"},
            {ErrorRole, "error"},
            {PercentTextRole, "percentText"},
            {BarFractionRole, "barFraction"},
            {BarToneRole, "barTone"},
            {CanOpenRole, "canOpen"},
            {CanRetryRole, "canRetry"},
            {CanCancelRole, "canCancel"},
            {DestPathRole, "destPath"},
            {FolderTextRole, "folderText"}};
}

int DownloadListModel::indexOf(const QString& id) const {
    for (int row = 0; row < m_items.size(); ++row)
        if (m_items.at(row).id == id)
            return row;
    // update and removeAt both ignore -1, so the result can be handed to them unchecked.
    return -1;
}

void DownloadListModel::prepend(DownloadItem item) {
    // Every existing row moves down by one, so a row number kept from before is stale; look it up
    // again by id.
    beginInsertRows({}, 0, 0);
    m_items.prepend(std::move(item));
    endInsertRows();
}

void DownloadListModel::resetItems(QList<DownloadItem> items) {
    beginResetModel();
    m_items = std::move(items);
    endResetModel();
}

void DownloadListModel::update(int row, const std::function<void(DownloadItem&)>& change) {
    if (row < 0 || row >= m_items.size())
        return;
    // The reference is into the list itself, so the callback must not add or remove items while it
    // holds it.
    change(m_items[row]);
    const QModelIndex changed = index(row);
    // No roles are named, which tells views that all may have changed. That is needed because one
    // field feeds several roles: status alone drives the label, the tone and the allowed actions.
    emit dataChanged(changed, changed);
}

void DownloadListModel::removeAt(int row) {
    if (row < 0 || row >= m_items.size())
        return;
    beginRemoveRows({}, row, row);
    m_items.removeAt(row);
    endRemoveRows();
}

int DownloadListModel::removeWhere(const std::function<bool(const DownloadItem&)>& predicate) {
    int removed = 0;
    // Runs from the end so a removal does not shift rows still to be tested: if rows 1 and 2
    // match, 2 goes first and 1 keeps its number.
    for (int row = int(m_items.size()) - 1; row >= 0; --row) {
        if (predicate(m_items.at(row))) {
            // Each match is removed with its own begin and end pair, so matching rows need not be
            // adjacent.
            removeAt(row);
            ++removed;
        }
    }
    return removed;
}
