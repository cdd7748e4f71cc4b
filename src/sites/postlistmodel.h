#pragma once

#include "sites/documents.h"

#include <QAbstractListModel>
#include <QtQmlIntegration/qqmlintegration.h>

class SiteConfig;

// The posts of the open thread. A refresh that only appends posts inserts rows, so views keep
// their place; anything else resets the model.
class PostListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        NoRole = Qt::UserRole + 1, ///< post number
        RestoRole,                 ///< 0 on the opening post, else the thread number
        TimeRole,                  ///< posting time, UNIX seconds (0 when absent)
        NowRole,                   ///< the site's own date text
        NameRole,                  ///< poster name
        TripRole,                  ///< tripcode
        PosterIdRole,              ///< poster ID within the thread
        CapcodeRole,               ///< staff mark
        SubjectRole,               ///< subject, entities decoded
        PlainTextRole,             ///< comment as plain text
        HasMediaRole,              ///< live media (tim and ext present, file not deleted)
        MediaKindRole,             ///< "image", "gif", "video" or "pdf"
        ThumbnailUrlRole,          ///< thumbnail URL (direct or proxied)
        MediaUrlRole,              ///< full media URL
        FilenameRole,              ///< uploader's file name with extension
        FileSizeRole,              ///< formatted file size
        MediaWidthRole,            ///< media width in pixels
        MediaHeightRole,           ///< media height in pixels
        SpoilerRole,               ///< the file is a spoiler
        ReplyCountRole,            ///< number of posts quoting this one
        SegmentCountRole,          ///< number of parsed comment segments
    };
    Q_ENUM(Role)

    PostListModel(const SiteConfig& sites, QObject* parent = nullptr);

    void setDocument(ThreadDocumentPtr document, const QString& boardId);
    // The thread shown (null before the first one).
    [[nodiscard]] const ThreadDocumentPtr& document() const { return m_document; }
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    const SiteConfig& m_sites;
    ThreadDocumentPtr m_document;
    QString m_boardId;
};
