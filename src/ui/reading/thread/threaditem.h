#pragma once

#include <QString>
#include <QVariantList>

// One row of the thread view's post list: a post, or the "New posts" divider before one.
struct ThreadItem {
    enum class Kind { Post, Divider };

    Kind kind = Kind::Post;
    qint64 postNo = 0;
    // What the card marks; a change of these alone redraws the row without moving it.
    bool collapsed = false;
    bool isNew = false;
    bool highlighted = false; ///< flash post, focused post or matched by a highlight rule
    bool focused = false;
    bool flashed = false;
    QVariantList reasons; ///< the highlight rules that matched: [{type, pattern}]

    // "post-" + number or "divider-" + number.
    [[nodiscard]] QString id() const;
    // A key unique within one list: the number for a post, its negation for the divider before it.
    [[nodiscard]] qint64 key() const { return kind == Kind::Post ? postNo : -postNo; }
    [[nodiscard]] bool sameMarks(const ThreadItem& other) const;
};
