#pragma once

#include "sites/records.h"

#include <QAbstractListModel>
#include <QSet>
#include <QtQmlIntegration/qqmlintegration.h>

class SiteConfig;

// The visible threads of a catalog as cards: every text a card shows is cut and formatted once
// when the threads arrive, so a delegate that scrolls into view only binds.
class CatalogCardListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
    Q_PROPERTY(int count READ rowCount NOTIFY countChanged)
public:
    enum Role {
        RowRole = Qt::UserRole + 1, ///< the row itself (views that show a subset of rows pass it back)
        ThreadNoRole,               ///< opening post number
        BoardIdRole,                ///< board of the thread
        PathRole,                   ///< route of the thread: "/board/<board>/thread/<no>"
        GridSubjectRole,            ///< decoded subject cut to 80 characters (empty without one)
        GridExcerptRole,            ///< plain comment cut to 150 characters
        LargeHeadingRole,           ///< decoded subject cut to 120, else the name, else "Anonymous"
        LargeExcerptRole,           ///< plain comment cut to 400 characters
        CompactSubjectRole,         ///< decoded subject cut to 40 characters
        CompactExcerptRole,         ///< plain comment on one line, cut to 100 characters
        CommentRole,                ///< whole plain comment
        NameRole,                   ///< poster name, "Anonymous" when empty
        RelativeTimeRole,           ///< posting time as "5m ago" and the like (empty without one)
        RepliesRole,                ///< reply count
        ImagesRole,                 ///< image count
        StickyRole,                 ///< pinned
        ClosedRole,                 ///< closed to replies
        ArchivedRole,               ///< archived
        HasFileRole,                ///< has a media id and extension and the file is not deleted
        HasMediaRole,               ///< has a media id and extension (deleted or not)
        ShowPictureRole,            ///< a live file and text-only mode off: the card asks for its thumbnail
        MediaHiddenRole,            ///< text-only mode hides the media this post has
        ThumbnailUrlRole,           ///< thumbnail URL (empty without a live file)
        BadgeRole,                  ///< "WEBM", "MP4", "MOV", "GIF", "PDF" or empty
        VideoRole,                  ///< the file is a video (the badge carries a play glyph)
        ConcealRole,                ///< "SPOILER", "NSFW", or empty when the picture shows openly
        AspectRatioRole,            ///< thumbnail width / height, 4/3 when either is missing
        HighlightedRole,            ///< a highlight filter matches the opening post
        OpeningPostRole,            ///< the opening post record (for prefetching)
    };
    Q_ENUM(Role)

    explicit CatalogCardListModel(const SiteConfig& sites, QObject* parent = nullptr);

    // Replaces the rows. A list of the same threads in the same order updates rows in place.
    void setThreads(const QList<CatalogThread>& threads, const QSet<qint64>& highlighted);
    // The presentation flags the rows depend on; a change updates every row in place.
    void setPresentation(bool textOnly, bool blur);

    [[nodiscard]] const CatalogThread* threadAt(int row) const;
    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    struct Card {
        CatalogThread thread;
        bool highlighted = false;
        QString path;
        QString gridSubject;
        QString gridExcerpt;
        QString largeHeading;
        QString largeExcerpt;
        QString compactSubject;
        QString compactExcerpt;
        QString comment;
        QString name;
        QString relativeTime;
        QString thumbnailUrl;
        QString badge;
        double aspectRatio = 4.0 / 3.0;
    };
    [[nodiscard]] Card cardOf(const CatalogThread& thread, bool highlighted) const;

    const SiteConfig& m_sites;
    QList<Card> m_cards;
    bool m_textOnly = false;
    bool m_blur = false;
};
