/*
 * Computes the drawing rules of a reply tree without keeping state: the colours and opacities
 * depend on the depth alone, the label on a count. The loop guard is a pair: pathOf extends the
 * path by a level's own post, and shownReplyViews drops the replies whose numbers are on that
 * path.
 */
#include "ui/reading/post/replytreerules.h"

#include <algorithm>
#include <array>

QColor ReplyTreeRules::depthColor(int depth, const QColor& accent) {
    static const std::array<QColor, 5> others = {QColor(0x34, 0xC7, 0x59), QColor(0xFF, 0x95, 0x00),
                                                 QColor(0xAF, 0x52, 0xDE), QColor(0xFF, 0x2D, 0x55),
                                                 QColor(0x5A, 0xC8, 0xFA)};
    // The second modulo brings a negative remainder back into 0 to 5. Depth 0 and depth 6 take the
    // accent, depth 7 gives slot 1 and so the first fixed colour, and depth -1 gives slot 5, the
    // last one.
    const int slot = ((depth % 6) + 6) % 6;
    return slot == 0 ? accent : others.at(slot - 1);
}

qreal ReplyTreeRules::railOpacity(int depth) {
    // Fades by 0.15 a level down to a floor: depth 5 gives 0.25, and from depth 6 on the rail
    // stays at 0.2.
    return std::max(0.2, 1.0 - 0.15 * depth);
}

qreal ReplyTreeRules::dotOpacity(int depth) {
    // The higher floor is reached sooner than the rail's: depth 4 gives 0.4, depth 5 already 0.3.
    return std::max(0.3, 1.0 - 0.15 * depth);
}

QString ReplyTreeRules::hiddenLabel(int count) {
    return QStringLiteral("[%1 %2 hidden]")
        .arg(count)
        .arg(count == 1 ? QStringLiteral("reply") : QStringLiteral("replies"));
}

QVariantList ReplyTreeRules::pathOf(const QVariantList& parentPath, qint64 postNo) {
    QVariantList path = parentPath;
    path.append(postNo);
    return path;
}

QVariantList ReplyTreeRules::shownReplyViews(const QVariantList& replyViews, const QVariantList& path) {
    QList<qint64> numbers;
    for (const QVariant& postNo : path)
        numbers.append(postNo.toLongLong());
    QVariantList shown;
    for (const QVariant& view : replyViews) {
        const QObject* object = view.value<QObject*>();
        // An entry that holds no object is dropped, so the result can be shorter than the input
        // even when no reply is on the path.
        if (object != nullptr && !numbers.contains(object->property("no").toLongLong()))
            shown.append(view);
    }
    return shown;
}
