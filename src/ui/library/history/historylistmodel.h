#pragma once

#include "ui/library/records/storedrecords.h"
#include "ui/viewstate/rowlistmodel.h"

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>
#include <boost/json/object.hpp>

// What a history row shows, prepared once per entry.
struct HistoryRow {
    QString entryId;
    QString site;
    QString boardId;
    QString threadNo;
    QString thumbnailUrl;
    QString title;
    QString boardLabel;
    QString linkPath;
    qint64 totalPosts = 0;
    qint64 timestamp = 0;

    [[nodiscard]] static HistoryRow of(const boost::json::object& entry);
};

// The entries of the history store, most recent first, for the history view.
class HistoryListModel : public RowListModel<HistoryRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
public:
    static constexpr int titleLength = 80;

    enum Role {
        EntryIdRole = Qt::UserRole + 1, ///< the entry's id ("g/100")
        BoardIdRole,                    ///< board id ("g")
        ThreadNoRole,                   ///< thread number, as text
        ThumbnailUrlRole,               ///< the opening post's thumbnail URL; empty when it has no media
        TitleRole,      ///< the title cut to 80 characters (79 and "…" when longer); may be empty
        BoardLabelRole, ///< "/g/"
        LinkPathRole,   ///< the thread's route ("/board/g/thread/100")
        FactsRole,      ///< "42 posts · 3h ago"
        TimestampRole,  ///< when the entry was last written, epoch milliseconds
        SiteRole,       ///< the site id the thread was read on ("4chan" for entries saved without one)
    };
    Q_ENUM(Role)

    explicit HistoryListModel(EpochClock clock, QObject* parent = nullptr);

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    EpochClock m_clock;
};
