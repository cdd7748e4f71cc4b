/*
 * Offers view buttons to QML as list rows: setButtons() merges a new list into the old rows, and
 * data() serves each field under the role that roleNames() gives a name.
 */
#include "ui/viewstate/viewbuttonlistmodel.h"

#include "ui/viewstate/rowsync.h"

void ViewButtonListModel::setButtons(const QList<ViewButton>& buttons) {
    // Keyed by value, so a button with a new label or count at either kept end is rewritten in
    // place.
    syncKeyedRows(*this, buttons, [](const ViewButton& button) { return button.value; });
}

QVariant ViewButtonListModel::data(const QModelIndex& index, int role) const {
    const ViewButton* button = rowAt(index);
    if (button == nullptr)
        return {};
    switch (role) {
    case ValueRole:
        return button->value;
    case LabelRole:
        return button->label;
    case TitleRole:
        return button->title;
    case CountRole:
        return button->count;
    case ActiveRole:
        return button->active;
    case DisabledRole:
        return button->disabled;
    case TextRole:
        // "Images" with count 3 reads "Images 3" and with 0 "Images 0"; a negative count leaves
        // the label alone.
        return button->count >= 0 ? button->label + u' ' + QString::number(button->count) : button->label;
    default:
        return {};
    }
}

QHash<int, QByteArray> ViewButtonListModel::roleNames() const {
    return {{ValueRole, "value"},   {LabelRole, "label"},       {TitleRole, "title"}, {CountRole, "count"},
            {ActiveRole, "active"}, {DisabledRole, "disabled"}, {TextRole, "text"}};
}
