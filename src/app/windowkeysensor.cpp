/*
 * Filters the events of the window the item belongs to, so that key and extra button presses
 * arrive here before Qt Quick delivers them. Each is emitted as a signal, and what the handler
 * left in m_accepted becomes the filter's result.
 */
#include "app/windowkeysensor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QQuickWindow>

WindowKeySensor::WindowKeySensor(QQuickItem* parent)
    : QQuickItem(parent) {}

void WindowKeySensor::itemChange(ItemChange change, const ItemChangeData& value) {
    if (change == ItemSceneChange) {
        if (m_window)
            m_window->removeEventFilter(this);
        m_window = value.window;
        if (m_window)
            m_window->installEventFilter(this);
    }
    QQuickItem::itemChange(change, value);
}

bool WindowKeySensor::isTextEntry(const QQuickItem* item) {
    // A hidden input keeps the focus it had (Qt does not take it away), but nobody types there.
    if (item == nullptr || !item->isVisible())
        return false;
    if (item->inherits("QQuickTextInput"))
        return true;
    // A read-only text area can hold the focus, for selecting and copying, yet takes no typing.
    return item->inherits("QQuickTextEdit") && !item->property("readOnly").toBool();
}

bool WindowKeySensor::eventFilter(QObject* watched, QEvent* event) {
    if (watched != m_window || !isVisible())
        return QQuickItem::eventFilter(watched, event);
    if (event->type() == QEvent::MouseButtonPress) {
        const auto* press = static_cast<QMouseEvent*>(event);
        constexpr Qt::MouseButtons usual = Qt::LeftButton | Qt::RightButton | Qt::MiddleButton;
        if ((press->button() & usual) != 0)
            return QQuickItem::eventFilter(watched, event);
        // Cleared before the signal, so that an earlier accept() does not swallow this press.
        // Handlers must be connected directly: the flag is read as soon as emit returns.
        m_accepted = false;
        emit buttonPressed(int(press->button()));
        return m_accepted;
    }
    if (event->type() != QEvent::KeyPress)
        return QQuickItem::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    m_accepted = false;
    emit keyPressed(key->key(), key->text(), int(key->modifiers()), isTextEntry(m_window->activeFocusItem()));
    return m_accepted;
}
