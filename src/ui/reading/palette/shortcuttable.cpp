/*
 * Supplies the shortcut help as plain text in nested lists and maps that QML can read, plus the
 * palette's key in the system's own notation. The table is built anew on each call, and nothing
 * here binds a key, so a binding changed elsewhere has to be repeated in these rows by hand.
 */
#include "ui/reading/palette/shortcuttable.h"

#include <QKeySequence>
#include <QVariantMap>

namespace {

// Turns the pair "J / K", "Next / previous post" into a map with keys "J / K" and action "Next /
// previous post", in the order given. QML finds the values by the names title, rows, keys and
// action, so these must stay in step with it.
QVariantMap group(const QString& title, std::initializer_list<std::pair<const char*, const char*>> rows) {
    QVariantList list;
    for (const auto& [keys, action] : rows)
        list.append(QVariantMap{{QStringLiteral("keys"), QString::fromUtf8(keys)},
                                {QStringLiteral("action"), QString::fromUtf8(action)}});
    return {{QStringLiteral("title"), title}, {QStringLiteral("rows"), list}};
}

} // namespace

QVariantList ShortcutTable::groups() {
    return {group(QStringLiteral("Global"), {{"Ctrl/Cmd + K", "Open command palette"},
                                             {"Ctrl/Cmd + /", "Toggle this shortcuts modal"},
                                             {"?", "Open this shortcuts modal"},
                                             {"Ctrl/Cmd + R", "Refresh current view"},
                                             {"Ctrl/Cmd + F", "Focus search"},
                                             {"Esc", "Close overlay / transient UI"}}),
            group(QStringLiteral("Thread Reader"), {{"J / K", "Next / previous post"},
                                                    {"U", "Jump to first unread"},
                                                    {"[ / ]", "Quoted post / first reply"}}),
            group(QStringLiteral("Media Viewer"), {{"Left / Right", "Previous / next media"},
                                                   {"+ / - / 0", "Zoom in / out / reset"},
                                                   {"Space", "Play / pause video"},
                                                   {"R", "Rotate image"},
                                                   {"I", "Toggle media info panel"},
                                                   {"C", "Cycle compare target"}})};
}

// Qt maps Qt::CTRL to the Command key on macOS, so one sequence serves every system; PortableText
// would read "Ctrl+K" there too.
QString ShortcutTable::paletteHint() {
    // "Ctrl+K" here, "⌘K" on macOS: the system's own way of writing the key.
    return QKeySequence(Qt::CTRL | Qt::Key_K).toString(QKeySequence::NativeText);
}
