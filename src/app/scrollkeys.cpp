/*
 * Moves the target by writing its contentY and tells the window's ReadingFocus when the target can
 * take the keyboard. Key presses come in through an event filter on the target, are turned into a
 * move by keyscroll from the target's measured geometry, and are applied as an offset or as a jump
 * to an edge. The item registers with the ReadingFocus of whichever window it is in, and offers
 * its view when it is completed, changes scene, gets another target or has its target shown again.
 */
#include "app/scrollkeys.h"

#include "app/readingfocus.h"
#include "app/windowkeysensor.h"
#include "ui/viewstate/keyscroll.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>
#include <QTimer>
#include <algorithm>

namespace {

// A property the object lacks reads as 0, so a target without one of them still gets a usable
// view.
double numberOf(const QObject* object, const char* name) {
    return object->property(name).toDouble();
}

// The offsets of the target's top and bottom as it is laid out now.
keyscroll::View viewOf(const QQuickItem* target) {
    keyscroll::View view;
    const double originY = numberOf(target, "originY");
    view.contentY = numberOf(target, "contentY");
    view.minY = originY - numberOf(target, "topMargin");
    // With originY 0, contentHeight 2000, margins of 10 above and 20 below and a height of 600,
    // contentY runs from -10 to 1420.
    view.maxY =
        originY + numberOf(target, "contentHeight") + numberOf(target, "bottomMargin") - target->height();
    view.height = target->height();
    return view;
}

// Home and End: an item view first lays out the items at that end (positionViewAtBeginning/End,
// which leave its margins out), then the view goes to the end with its margin.
void goToEdge(QQuickItem* target, keyscroll::Edge edge) {
    const char* method = edge == keyscroll::Edge::Top ? "positionViewAtBeginning" : "positionViewAtEnd";
    // A plain Flickable has neither method; it only gets the contentY below.
    if (target->metaObject()->indexOfMethod(QByteArray(method).append("()").constData()) >= 0)
        QMetaObject::invokeMethod(target, method);
    const keyscroll::View view = viewOf(target);
    // Content shorter than the view puts maxY under minY: 300 pixels in a height of 600 give -300.
    // End then stays at the top.
    target->setProperty("contentY",
                        edge == keyscroll::Edge::Top ? view.minY : std::max(view.minY, view.maxY));
}

} // namespace

// --- ScrollKeys ----------------------------------------------------------------------------------

ScrollKeys::ScrollKeys(QQuickItem* parent)
    : QQuickItem(parent) {}

ScrollKeys::~ScrollKeys() {
    if (m_focus)
        m_focus->remove(this);
    if (m_target)
        m_target->removeEventFilter(this);
}

void ScrollKeys::setTarget(QQuickItem* target) {
    if (target == m_target)
        return;
    if (m_target)
        m_target->removeEventFilter(this);
    disconnect(m_targetShown);
    m_target = target;
    if (m_target) {
        m_target->installEventFilter(this);
        m_targetShown = connect(m_target, &QQuickItem::visibleChanged, this, [this] {
            if (m_target && m_target->isVisible())
                offer();
        });
    }
    emit targetChanged();
    // Before completion the window may not be attached yet; componentComplete makes the offer
    // then.
    if (isComponentComplete())
        offer();
}

void ScrollKeys::setStep(qreal step) {
    if (qFuzzyCompare(step, m_step))
        return;
    m_step = step;
    emit stepChanged();
}

void ScrollKeys::setTopInset(qreal inset) {
    // qFuzzyCompare is relative and no use against 0, the default inset, so both sides are moved
    // up by 1.
    if (qFuzzyCompare(inset + 1, m_topInset + 1))
        return;
    m_topInset = inset;
    emit topInsetChanged();
}

void ScrollKeys::componentComplete() {
    QQuickItem::componentComplete();
    attach(window());
    offer();
}

void ScrollKeys::itemChange(ItemChange change, const ItemChangeData& value) {
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange) {
        // The window is null when the item leaves its scene; attach then takes it out of the old
        // ReadingFocus and registers it nowhere.
        attach(value.window);
        if (isComponentComplete())
            offer();
    }
}

void ScrollKeys::attach(QQuickWindow* window) {
    ReadingFocus* focus = ReadingFocus::of(window);
    if (focus == m_focus)
        return;
    if (m_focus)
        m_focus->remove(this);
    m_focus = focus;
    if (m_focus)
        m_focus->add(this);
}

void ScrollKeys::offer() {
    if (m_focus && isShown())
        m_focus->offer(this);
}

bool ScrollKeys::isShown() const {
    return m_target && m_focus && m_target->window() != nullptr && m_target->isVisible() &&
           m_target->isEnabled() && m_target->width() > 0 && m_target->height() > 0;
}

bool ScrollKeys::holds(const QQuickItem* item) const {
    return m_target && item != nullptr && (item == m_target || m_target->isAncestorOf(item));
}

bool ScrollKeys::scrollByKey(int key, int modifiers) {
    if (!m_target)
        return false;
    keyscroll::View view = viewOf(m_target);
    view.topInset = m_topInset;
    view.step = m_step;
    const std::optional<keyscroll::Move> move = keyscroll::moveFor(key, modifiers, view);
    if (!move)
        return false;
    // A flick still running would go on writing contentY over the new position.
    QMetaObject::invokeMethod(m_target, "cancelFlick");
    if (move->edge == keyscroll::Edge::None) {
        m_target->setProperty("contentY", move->contentY);
        return true;
    }
    // Items made at that end may differ from the view's estimate: settle once more when laid out.
    goToEdge(m_target, move->edge);
    // The target is the timer's context, so the second pass is dropped if the target is destroyed
    // first.
    QTimer::singleShot(0, m_target, [target = m_target, edge = move->edge] {
        if (target)
            goToEdge(target, edge);
    });
    return true;
}

bool ScrollKeys::eventFilter(QObject* watched, QEvent* event) {
    // Keys reach the target while the focus is in it and nothing inside took them.
    if (watched != m_target || event->type() != QEvent::KeyPress)
        return QQuickItem::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    const QQuickWindow* window = m_target->window();
    // Keys the input did not use, such as an arrow at the end of its text, must not scroll the
    // view around it. False lets the event go on to the target.
    if (window != nullptr && WindowKeySensor::isTextEntry(window->activeFocusItem()))
        return false;
    if (!scrollByKey(key->key(), int(key->modifiers())))
        return false;
    event->accept();
    // True keeps the key from the target's own handling, which would otherwise move it a second
    // time.
    return true;
}
