#pragma once

#include <QColor>
#include <QObject>
#include <QString>

// How a reply tree draws each level: the colour of a depth (cycling through six), the opacity of
// its rail and dots, which levels start collapsed and which offer "[collapse]", and where the tree
// stops. A tree stops at its maximum depth whatever the quotes form, so a post quoting itself or
// two posts quoting each other end there.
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
};
