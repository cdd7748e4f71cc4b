#pragma once

#include <QList>
#include <QString>

class Post;

// One item of a post's or catalog card's context menu that adds a filter rule for the post's own
// value: an enabled rule with the type, action and pattern, without caseSensitive.
struct QuickRule {
    QString label;
    QString type;
    QString action;
    QString pattern;
};

// The menu items for a post (a catalog entry: its opening post), in menu order: the ID pair, the
// tripcode pair, a pair per distinct country or flag code, the image hash pair; each pair "Hide"
// first. idPairOnly: only the ID pair (the catalog's list rows).
[[nodiscard]] QList<QuickRule> quickRulesFor(const Post& post, bool idPairOnly = false);
