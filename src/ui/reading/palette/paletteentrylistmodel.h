#pragma once

#include "ui/viewstate/rowlistmodel.h"

#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// One entry of the command palette: an action, a board, a pasted thread or a remembered thread.
struct PaletteEntry {
    // "action:" + id, "board:" + id, "thread:" + board + ":" + number (with the site in front of the
    // board for sites other than 4chan).
    QString key;
    // "action", "board", "thread" (a pasted link or short form) or "recentThread" (from the
    // history, the bookmarks or the watchlist).
    QString kind;
    QString id;     // action id or board id
    QString label;  // action label, board title, or a remembered thread's title
    QString detail; // action detail, or "/g/ No.123" for a remembered thread
    QString icon;
    QString boardId;
    qint64 threadNo = 0;
    // Where running it goes: a route path of validated parts, empty for the setting toggles.
    QString route;
    QString site; // a remembered thread's site
    bool selected = false;

    bool operator==(const PaletteEntry&) const = default;
};

// The palette's entries as rows; only the selection marks change in place between two queries.
class PaletteEntryListModel : public RowListModel<PaletteEntry> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the command palette")
public:
    enum Role {
        KeyRole = Qt::UserRole + 1, // "entryKey"
        KindRole,                   // "kind": action, board, thread or recentThread
        EntryIdRole,                // "entryId": the action or board id
        LabelRole,                  // "label"
        DetailRole,                 // "detail": empty when there is none
        IconRole,                   // "icon": an icon name of the program's set
        BoardIdRole,                // "boardId"
        ThreadNoRole,               // "threadNo": 0 for actions and boards
        BadgeRole,                  // "badge": a board's first two characters in capitals
        BoardLabelRole,             // "boardLabel": "/g/"
        ThreadLabelRole,            // "threadLabel": "No.123", empty without a thread
        SelectedRole,               // "selected"
    };

    using RowListModel::RowListModel;

    // Brings the rows to `entries` keeping those that stay, with the mark on row `selected`.
    void setEntries(QList<PaletteEntry> entries, int selected);
    // Moves the selection mark.
    void select(int row);

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;
};
