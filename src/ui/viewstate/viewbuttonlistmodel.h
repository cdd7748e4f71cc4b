#pragma once

#include "ui/viewstate/rowlistmodel.h"

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// One button of a row of view buttons (view modes, quick filters).
struct ViewButton {
    QString value;
    QString label;
    QString title;
    int count = -1; // -1: the button shows no count
    bool active = false;
    bool disabled = false;
    bool operator==(const ViewButton&) const = default;
};

// A row of view buttons that keeps its rows: a new count, title or active button rewrites only the
// rows that changed, so the buttons a view draws stay.
class ViewButtonListModel : public RowListModel<ViewButton> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a view's state")
public:
    enum Role {
        ValueRole = Qt::UserRole + 1, // "value": what pressing it picks
        LabelRole,                    // "label"
        TitleRole,                    // "title": the tooltip
        CountRole,                    // "count": -1 when it shows none
        ActiveRole,                   // "active"
        DisabledRole,                 // "disabled"
        TextRole,                     // "text": the label, then the count when it shows one
    };

    using RowListModel::RowListModel;

    void setButtons(const QList<ViewButton>& buttons);

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
};
