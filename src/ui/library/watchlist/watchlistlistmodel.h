#pragma once

#include "ui/library/records/storedrecords.h"
#include "ui/viewstate/rowlistmodel.h"

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>
#include <boost/json/object.hpp>

// What a watchlist row shows, prepared once per record (and again when a check or markSeen
// changes it).
struct WatchlistRow {
    QString threadId;
    QString site;
    QString boardId;
    QString threadNo;
    QString thumbnailUrl;
    QString title;
    QString boardLabel;
    QString linkPath;
    bool archived = false;
    qint64 currentReplyCount = 0;
    qint64 unseen = 0;
    qint64 lastCheckedAt = 0;

    [[nodiscard]] static WatchlistRow of(const boost::json::object& record);
};

// Unseen posts of a watched-thread record: max(0, currentReplyCount − lastSeenReplyCount).
[[nodiscard]] qint64 unseenPostsOf(const boost::json::object& record);

// The records of the watchlist store, in list order, for the watchlist view.
class WatchlistListModel : public RowListModel<WatchlistRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
public:
    enum Role {
        ThreadIdRole = Qt::UserRole + 1, ///< the record's key: its id ("g/123456"), "2chan:b/7" off 4chan
        BoardIdRole,                     ///< board id ("g")
        ThreadNoRole,                    ///< thread number, as text
        ThumbnailUrlRole,                ///< the opening post's thumbnail URL; empty without media
        TitleRole,         ///< the stored title, or "Thread No." and the number when it is empty
        ArchivedRole,      ///< the last successful check found the thread archived
        BoardLabelRole,    ///< "/g/"
        LinkPathRole,      ///< the thread's route ("/board/g/thread/123456")
        PostsTextRole,     ///< currentReplyCount and " posts" ("131 posts")
        CheckedTextRole,   ///< "Checked " and the relative time of lastCheckedAt ("Checked 5m ago")
        UnseenRole,        ///< posts that arrived since the user last saw the thread (0 or more)
        LastCheckedAtRole, ///< when the thread was last checked successfully, epoch milliseconds
        SiteRole,          ///< the thread's site id ("4chan" for records saved without one)
    };
    Q_ENUM(Role)

    explicit WatchlistListModel(EpochClock clock, QObject* parent = nullptr);

    // Gives the row at `row` new content (a check or markSeen changed its record).
    void replaceRow(int row, WatchlistRow content) { moveRowTo(row, row, std::move(content)); }

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    EpochClock m_clock;
};
