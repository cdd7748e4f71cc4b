#pragma once

#include "ui/library/records/storedrecords.h"
#include "ui/viewstate/rowlistmodel.h"

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>
#include <boost/json/object.hpp>

// What a bookmarks row shows, prepared once per record.
struct BookmarkRow {
    QString bookmarkId;
    QString site;
    QString boardId;
    QString threadNo;
    QString postNo;
    QString thumbnailUrl;
    QString snippet;
    QString boardLabel;
    QString linkPath;
    qint64 timestamp = 0;

    [[nodiscard]] static BookmarkRow of(const boost::json::object& bookmark);
};

// The bookmarks of the bookmarks store, in list order, for the bookmarks view.
class BookmarkListModel : public RowListModel<BookmarkRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
public:
    enum Role {
        BookmarkIdRole = Qt::UserRole + 1, ///< the record's id ("g/123")
        BoardIdRole,                       ///< board id ("g")
        ThreadNoRole,                      ///< number of the post's thread, as text
        PostNoRole,                        ///< the post's number, as text
        ThumbnailUrlRole,                  ///< thumbnail URL; empty when the post has no media
        SnippetRole,                       ///< the post's plain text as stored (at most 100 characters)
        BoardLabelRole,                    ///< "/g/"
        LinkPathRole,                      ///< the thread's route at the post ("/board/g/thread/100#p123")
        FactsRole,                         ///< "No.123 · 5m ago"
        TimestampRole,                     ///< when it was bookmarked, epoch milliseconds
        SiteRole,                          ///< the post's site id ("4chan" for records saved without one)
    };
    Q_ENUM(Role)

    explicit BookmarkListModel(EpochClock clock, QObject* parent = nullptr);

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    EpochClock m_clock;
};
