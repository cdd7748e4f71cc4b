#pragma once

#include <QObject>
#include <QVariantList>

// The "Keyboard Shortcuts" table and the key hints of the palette. The table names the keys as
// "Ctrl/Cmd + K" on every system; hints name them as this system writes them ("Ctrl+K", "⌘K").
class ShortcutTable : public QObject {
    Q_OBJECT
    // [{title, rows: [{keys, action}]}] in the order shown: "Global", "Thread Reader", "Media Viewer".
    Q_PROPERTY(QVariantList groups READ groups CONSTANT)
    // The palette's own key, as its footer shows it.
    Q_PROPERTY(QString paletteHint READ paletteHint CONSTANT)
public:
    using QObject::QObject;

    [[nodiscard]] static QVariantList groups();
    [[nodiscard]] static QString paletteHint();
    // The groups side by side (3), or stacked (1) in a window narrower than 768 px.
    [[nodiscard]] Q_INVOKABLE static int columnsFor(qreal windowWidth) { return windowWidth < 768 ? 1 : 3; }
};
