#pragma once

// Looking at QML item trees as a person would: what is visible, what is named, where to click.

#include <QPoint>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>
#include <QtQuickTest/quicktest.h>

namespace viewtest {

// Every visible text of an item tree, in tree order; a sign drawn as a picture (Glyph) counts as
// its text.
inline QStringList visibleTexts(QQuickItem* item) {
    QStringList texts;
    if (item == nullptr || !item->isVisible())
        return texts;
    if (item->inherits("QQuickText"))
        texts << item->property("text").toString();
    else if (item->inherits("QQuickImage") && item->property("glyph").isValid())
        texts << item->property("glyph").toString();
    for (QQuickItem* child : item->childItems())
        texts += visibleTexts(child);
    return texts;
}

// The first visible text item showing exactly that text, or null.
inline QQuickItem* visibleText(QQuickItem* item, const QString& text) {
    if (item == nullptr || !item->isVisible())
        return nullptr;
    if (item->inherits("QQuickText") && item->property("text").toString() == text)
        return item;
    for (QQuickItem* child : item->childItems())
        if (QQuickItem* found = visibleText(child, text))
            return found;
    return nullptr;
}

// Items of that name, in tree order; with onlyVisible, hidden subtrees are skipped.
inline QList<QQuickItem*> findAllNamed(QQuickItem* item, const QString& name, bool onlyVisible = false) {
    QList<QQuickItem*> found;
    if (item == nullptr || (onlyVisible && !item->isVisible()))
        return found;
    if (item->objectName() == name)
        found << item;
    for (QQuickItem* child : item->childItems())
        found += findAllNamed(child, name, onlyVisible);
    return found;
}

inline QList<QQuickItem*> visibleNamed(QQuickItem* item, const QString& name) {
    return findAllNamed(item, name, true);
}

inline QQuickItem* findNamed(QQuickItem* item, const QString& name) {
    const QList<QQuickItem*> found = findAllNamed(item, name);
    return found.isEmpty() ? nullptr : found.first();
}

// The first item of that name once there is one (null after five seconds); with onlyVisible, the
// first visible one.
inline QQuickItem* waitForNamed(QQuickItem* root, const QString& name, bool onlyVisible = false) {
    QQuickItem* found = nullptr;
    [[maybe_unused]] const bool there = QTest::qWaitFor(
        [&] {
            const QList<QQuickItem*> all = findAllNamed(root, name, onlyVisible);
            found = all.isEmpty() ? nullptr : all.first();
            return found != nullptr;
        },
        5000);
    return found;
}

// Lets a window lay out and draw what changed: items that appear in one polish may move the next.
inline bool settleLayout(QQuickWindow& window) {
    for (int i = 0; i < 3; ++i) {
        if (!QQuickTest::qWaitForPolish(&window))
            return false;
        QTest::qWait(30);
    }
    return true;
}

inline QPoint centreOf(QQuickItem* item) {
    return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
}

} // namespace viewtest
