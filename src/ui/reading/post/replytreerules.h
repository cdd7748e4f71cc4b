#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QVariantList>

// How a reply tree draws each level: the colour of a depth (cycling through six), the opacity of
// its rail and dots, which levels start collapsed and which offer "[collapse]", which replies a
// level shows and where the tree stops. Quotes may loop (a post quoting itself, posts quoting each
// other): a level leaves out the posts already on its path from the root, so no post shows inside
// its own subtree.
class ReplyTreeRules : public QObject {
    Q_OBJECT
public:
    static constexpr int defaultMaxDepth = 12;
    static constexpr int cardMaxDepth = 6;

    using QObject::QObject;

    Q_INVOKABLE static QColor depthColor(int depth, const QColor& accent);
    Q_INVOKABLE static qreal railOpacity(int depth);
    Q_INVOKABLE static qreal dotOpacity(int depth);
    Q_INVOKABLE static bool startsCollapsed(int depth) { return depth > 3; }
    Q_INVOKABLE static bool hasCollapseButton(int depth) { return depth > 2; }
    Q_INVOKABLE static bool isShown(int replyCount, int depth, int maxDepth) {
        return replyCount > 0 && depth < maxDepth;
    }
    // "[3 replies hidden]"
    Q_INVOKABLE static QString hiddenLabel(int count);

    // A level's path: its parent level's path, then the level's own post. The root level's parent
    // path is empty.
    Q_INVOKABLE static QVariantList pathOf(const QVariantList& parentPath, qint64 postNo);
    // The replies of a level that are not on its path, in order: the reply views (objects with a
    // "no" property) the tree's QML holds, the path as post numbers.
    Q_INVOKABLE static QVariantList shownReplyViews(const QVariantList& replyViews, const QVariantList& path);
};
