#pragma once

#include "ui/library/filterwatcher/watchrecords.h"
#include "ui/library/records/storedrecords.h"
#include "ui/viewstate/rowlistmodel.h"

#include <QtQmlIntegration/qqmlintegration.h>

// A hit as its inbox row shows it: the record and the name of its rule as the rules are now.
struct WatchMatchRow {
    WatchMatch match;
    QString ruleLabel; // the rule's name or pattern; empty when the rule no longer exists

    friend bool operator==(const WatchMatchRow&, const WatchMatchRow&) = default;
};

// The hits of the filter-watcher store, newest first, for the view's Matches tab.
class WatchMatchListModel : public RowListModel<WatchMatchRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        MatchIdRole = Qt::UserRole + 1, ///< the hit's id
        BoardIdRole,                    ///< board id ("g")
        ThreadNoRole,                   ///< the thread's number
        BoardLabelRole,                 ///< "/g/"
        ThreadLabelRole,                ///< "No.123"
        LinkPathRole,                   ///< the thread's route ("/board/g/thread/123")
        ThumbnailUrlRole,               ///< the opening post's thumbnail; empty when it has no media
        RuleLabelRole,                  ///< the rule's name or pattern; empty when the rule is gone
        SeenRole,                       ///< false while the hit is new
        HeadlineRole,                   ///< the subject, or the snippet when the subject is empty
        TimeTextRole,                   ///< formatRelativeTime of matchedAt ("5m ago")
    };
    Q_ENUM(Role)

    explicit WatchMatchListModel(EpochClock clock, QObject* parent = nullptr);

    [[nodiscard]] int count() const { return rowCount(); }
    void setMatches(const QList<WatchMatchRow>& rows);

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    EpochClock m_clock;
};
