#pragma once

#include "sites/records.h"

#include <QAbstractListModel>
#include <QtQmlIntegration/qqmlintegration.h>

class SiteConfig;

// Catalog threads for the catalog views.
class CatalogThreadListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        BoardIdRole = Qt::UserRole + 1, ///< board the catalog was fetched for
        ThreadNoRole,                   ///< opening post number
        SubjectRole,                    ///< subject, entities decoded
        ExcerptRole,                    ///< comment as plain text
        RepliesRole,                    ///< reply count (0 when absent)
        ImagesRole,                     ///< image reply count (0 when absent)
        TimeRole,                       ///< posting time, UNIX seconds (0 when absent)
        StickyRole,                     ///< pinned
        ClosedRole,                     ///< closed to replies
        HasMediaRole,                   ///< the opening post has live media
        SpoilerRole,                    ///< the file is a spoiler
        ThumbnailUrlRole,               ///< thumbnail URL (direct or proxied)
    };
    Q_ENUM(Role)

    explicit CatalogThreadListModel(const SiteConfig& sites, QObject* parent = nullptr);

    void setThreads(QList<CatalogThread> threads);
    [[nodiscard]] const QList<CatalogThread>& threadList() const { return m_threads; }
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    const SiteConfig& m_sites;
    QList<CatalogThread> m_threads;
};
