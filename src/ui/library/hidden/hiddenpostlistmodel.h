#pragma once

#include "ui/library/records/storedrecords.h"
#include "ui/viewstate/rowlistmodel.h"

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>
#include <boost/json/object.hpp>

// What a hidden-posts row shows, prepared once per entry.
struct HiddenPostRow {
    QString boardId;
    QString postNo;
    QString threadNo;
    QString snippet;
    QString boardLabel;
    QString linkPath;
    qint64 hiddenAt = 0;

    [[nodiscard]] static HiddenPostRow of(const boost::json::object& hiddenPost);
};

// The entries of the hidden-posts store, newest first, for the hidden posts view.
class HiddenPostListModel : public RowListModel<HiddenPostRow> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
public:
    enum Role {
        BoardIdRole = Qt::UserRole + 1, ///< board id ("g")
        PostNoRole,                     ///< the hidden post's number, as text
        ThreadNoRole,                   ///< number of the post's thread, as text
        SnippetRole,    ///< the post's plain text as stored (at most 80 characters); may be empty
        BoardLabelRole, ///< "/g/"
        LinkPathRole,   ///< the thread's route ("/board/g/thread/100")
        FactsRole,      ///< "No.123 · 5m ago"
        HiddenAtRole,   ///< when it was hidden, epoch milliseconds
    };
    Q_ENUM(Role)

    explicit HiddenPostListModel(EpochClock clock, QObject* parent = nullptr);

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

private:
    EpochClock m_clock;
};
