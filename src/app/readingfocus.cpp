#include "app/readingfocus.h"

#include "app/scrollkeys.h"
#include "app/windowkeysensor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>

namespace {

bool containsScenePoint(const QQuickItem* item, QPointF scenePos) {
    return item != nullptr && item->contains(item->mapFromScene(scenePos));
}

} // namespace

ReadingFocus* ReadingFocus::of(QQuickWindow* window) {
    if (window == nullptr)
        return nullptr;
    if (auto* found = window->findChild<ReadingFocus*>(QString(), Qt::FindDirectChildrenOnly))
        return found;
    return new ReadingFocus(window);
}

ReadingFocus::ReadingFocus(QQuickWindow* window)
    : QObject(window)
    , m_window(window) {
    window->installEventFilter(this);
    connect(window, &QQuickWindow::activeFocusItemChanged, this, &ReadingFocus::focusMoved);
    m_current = window->activeFocusItem();
    watch(m_current);
}

void ReadingFocus::add(ScrollKeys* view) {
    if (view != nullptr && !m_views.contains(view))
        m_views.append(view);
}

void ReadingFocus::remove(ScrollKeys* view) {
    m_views.removeIf([view](const QPointer<ScrollKeys>& known) { return known.isNull() || known == view; });
}

void ReadingFocus::use(ScrollKeys* view) {
    if (view == nullptr)
        return;
    remove(view);
    m_views.append(view);
}

void ReadingFocus::offer(ScrollKeys* view) {
    use(view);
    // Once the view and what came with it are in place.
    QTimer::singleShot(0, this, [this, offered = QPointer<ScrollKeys>(view)] {
        if (!offered || !offered->isShown())
            return;
        QQuickItem* focused = m_window->activeFocusItem();
        if (isLost(focused) || viewHolding(focused) != nullptr)
            giveTo(offered);
    });
}

ScrollKeys* ReadingFocus::home() const {
    for (auto it = m_views.crbegin(); it != m_views.crend(); ++it)
        if (*it && (*it)->isShown())
            return *it;
    return nullptr;
}

ScrollKeys* ReadingFocus::viewHolding(const QQuickItem* item) const {
    for (auto it = m_views.crbegin(); it != m_views.crend(); ++it)
        if (*it && (*it)->holds(item))
            return *it;
    return nullptr;
}

ScrollKeys* ReadingFocus::viewAt(QPointF scenePos) const {
    for (auto it = m_views.crbegin(); it != m_views.crend(); ++it)
        if (*it && (*it)->isShown() && containsScenePoint((*it)->target(), scenePos))
            return *it;
    return nullptr;
}

bool ReadingFocus::isLost(const QQuickItem* item) const {
    if (item == nullptr || item == m_window->contentItem())
        return true;
    if (!item->isVisible() || !item->isEnabled())
        return true;
    return item == m_fellBackTo;
}

void ReadingFocus::giveTo(ScrollKeys* view) {
    if (view == nullptr || !view->isShown())
        return;
    use(view);
    // The view reads now, also when the focus fell back to it.
    m_fellBackTo = nullptr;
    if (!view->holds(m_window->activeFocusItem()))
        view->target()->forceActiveFocus(Qt::OtherFocusReason);
}

void ReadingFocus::focusMoved() {
    QQuickItem* now = m_window->activeFocusItem();
    // When what held the focus goes (cleared, unparented, destroyed), the focus falls back to the
    // scope around it. The item is read only for its parent chain, which it still has then.
    QQuickItem* before = m_current;
    m_fellBackTo =
        now != nullptr && before != nullptr && now != before && now->isAncestorOf(before) ? now : nullptr;
    watch(now);
    if (ScrollKeys* view = viewHolding(now))
        use(view);
    if (!m_settlePending) {
        m_settlePending = true;
        QTimer::singleShot(0, this, &ReadingFocus::settle);
    }
}

void ReadingFocus::watch(QQuickItem* item) {
    for (const QMetaObject::Connection& connection : std::as_const(m_watch))
        disconnect(connection);
    m_watch.clear();
    m_current = item;
    if (item == nullptr)
        return;
    // Qt keeps the focus on an item that is hidden or disabled: a closed box's input would go on
    // taking the keys.
    const auto changed = [this] {
        if (!m_settlePending) {
            m_settlePending = true;
            QTimer::singleShot(0, this, &ReadingFocus::settle);
        }
    };
    m_watch << connect(item, &QQuickItem::visibleChanged, this, changed)
            << connect(item, &QQuickItem::enabledChanged, this, changed);
}

void ReadingFocus::settle() {
    m_settlePending = false;
    QQuickItem* focused = m_window->activeFocusItem();
    if (!isLost(focused))
        return;
    if (ScrollKeys* view = home()) {
        giveTo(view);
        return;
    }
    // No view to read in: at least a hidden input must not keep taking the keys.
    if (focused != nullptr && focused != m_window->contentItem() && !focused->isVisible())
        focused->setFocus(false);
}

void ReadingFocus::afterPress(QPointF scenePos) {
    QQuickItem* focused = m_window->activeFocusItem();
    ScrollKeys* pressed = viewAt(scenePos);
    if (pressed == nullptr) {
        // A press elsewhere that did not land in the input ends the typing, as in a browser.
        if (WindowKeySensor::isTextEntry(focused) && !containsScenePoint(focused, scenePos))
            giveTo(home());
        return;
    }
    if (pressed->holds(focused)) {
        use(pressed);
        return;
    }
    // The press landed on what holds the focus (an overlay over the view, the header's input).
    if (!isLost(focused) && containsScenePoint(focused, scenePos))
        return;
    giveTo(pressed);
}

void ReadingFocus::afterEscape(QQuickItem* input) {
    if (input != nullptr && m_window->activeFocusItem() == input)
        giveTo(home());
}

bool ReadingFocus::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window)
        return QObject::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        constexpr Qt::MouseButtons usual = Qt::LeftButton | Qt::RightButton | Qt::MiddleButton;
        if ((press->button() & usual) != 0) {
            // Judged once the press (and a click it ends) has been delivered: what it focused on
            // purpose keeps the focus.
            QTimer::singleShot(0, this,
                               [this, at = press->scenePosition(),
                                before = QPointer<QQuickItem>(m_window->activeFocusItem())] {
                                   if (m_window->activeFocusItem() == before)
                                       afterPress(at);
                               });
        }
    } else if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        QQuickItem* focused = m_window->activeFocusItem();
        // Escape in an input that was already empty (a search the first Escape cleared) leaves it.
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && focused != nullptr &&
            focused->inherits("QQuickTextInput") && focused->property("text").toString().isEmpty()) {
            QTimer::singleShot(0, this,
                               [this, input = QPointer<QQuickItem>(focused)] { afterEscape(input); });
        }
    }
    return QObject::eventFilter(watched, event);
}
