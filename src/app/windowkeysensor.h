#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

// Reports the key presses of its window before the focused item sees them, with whether a text
// input has the focus; a handler that calls accept() takes the key away from the focused item.
// Presses of the mouse's extra buttons (back, forward) anywhere in the window are reported the
// same way. A hidden sensor reports nothing.
class WindowKeySensor : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit WindowKeySensor(QQuickItem* parent = nullptr);

    // Called from a keyPressed handler: the press is consumed.
    Q_INVOKABLE void accept() { m_accepted = true; }

    // Whether this item is where the user types (shown text inputs and editable text areas).
    [[nodiscard]] static bool isTextEntry(const QQuickItem* item);

signals:
    void keyPressed(int key, const QString& text, int modifiers, bool typing);
    // A mouse button other than the left, right and middle ones (Qt::MouseButton).
    void buttonPressed(int button);

protected:
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QQuickWindow> m_window;
    bool m_accepted = false;
};
