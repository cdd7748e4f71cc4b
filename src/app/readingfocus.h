#pragma once

#include <QList>
#include <QMetaObject>
#include <QObject>
#include <QPointF>
#include <QPointer>

class QQuickItem;
class QQuickWindow;
class ScrollKeys;

// Where the keyboard reads in one window: the scrolled views (ScrollKeys) in it and which of them
// is home, the one the reader last used. The single place that gives the focus back: when the item
// holding it goes away (a closed overlay or popup, a hidden box, a destroyed view), is hidden or
// disabled, the home view takes it; a press in a view gives it to that view unless the press
// landed on what holds the focus (an overlay, an input); a press outside every view, or Escape in
// an empty input, leaves a text input for the home view. A view that appears takes the focus when
// nothing holds it or another view does; it never takes it from an input or an overlay.
class ReadingFocus : public QObject {
    Q_OBJECT
public:
    // The window's one instance, made on first use.
    [[nodiscard]] static ReadingFocus* of(QQuickWindow* window);

    void add(ScrollKeys* view);
    void remove(ScrollKeys* view);
    // The view appeared or was shown.
    void offer(ScrollKeys* view);
    // The shown view the reader last used; null when none is shown.
    [[nodiscard]] ScrollKeys* home() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit ReadingFocus(QQuickWindow* window);

    void focusMoved();
    void watch(QQuickItem* item);
    void settle();
    void afterPress(QPointF scenePos);
    void afterEscape(QQuickItem* input);
    void giveTo(ScrollKeys* view);
    void use(ScrollKeys* view);
    [[nodiscard]] ScrollKeys* viewHolding(const QQuickItem* item) const;
    [[nodiscard]] ScrollKeys* viewAt(QPointF scenePos) const;
    // Nothing holds the focus: none, the window's root, or a hidden or disabled item, or an item
    // the focus fell back to when what held it went away.
    [[nodiscard]] bool isLost(const QQuickItem* item) const;

    QQuickWindow* m_window;
    QList<QPointer<ScrollKeys>> m_views; // by last use, the latest last
    QPointer<QQuickItem> m_current;      // the item holding the focus, watched
    QPointer<QQuickItem> m_fellBackTo;   // the scope the focus fell back to, until it moves on
    QList<QMetaObject::Connection> m_watch;
    bool m_settlePending = false;
};
