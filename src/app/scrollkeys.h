#pragma once

#include <QList>
#include <QMetaObject>
#include <QPointer>
#include <QQuickItem>
#include <QtQmlIntegration/qqmlintegration.h>

class ReadingFocus;

// Makes a scrolled view (a ListView, a GridView or a plain Flickable: the target) a place the
// keyboard reads in. While the focus is in the target and not in a text input, the standard
// scrolling keys move it (the rules of keyscroll.h); and the window's ReadingFocus gives the
// focus back to it whenever what held the focus goes away. Declared inside the view:
//     ScrollKeys { target: list; step: 3 * Theme.rootPixelSize; topInset: headerSpace }
class ScrollKeys : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickItem* target READ target WRITE setTarget NOTIFY targetChanged)
    // One arrow press, in pixels.
    Q_PROPERTY(qreal step READ step WRITE setStep NOTIFY stepChanged)
    // The top of the view a floating header covers: a page is what shows below it.
    Q_PROPERTY(qreal topInset READ topInset WRITE setTopInset NOTIFY topInsetChanged)
public:
    explicit ScrollKeys(QQuickItem* parent = nullptr);
    ~ScrollKeys() override;

    [[nodiscard]] QQuickItem* target() const { return m_target; }
    void setTarget(QQuickItem* target);
    [[nodiscard]] qreal step() const { return m_step; }
    void setStep(qreal step);
    [[nodiscard]] qreal topInset() const { return m_topInset; }
    void setTopInset(qreal inset);

    // Moves the target for a scrolling key; whether the key was one.
    Q_INVOKABLE bool scrollByKey(int key, int modifiers);
    // Whether the target can take the focus now: in this window, shown, enabled and not empty.
    [[nodiscard]] bool isShown() const;
    // Whether the item is the target or inside it.
    [[nodiscard]] bool holds(const QQuickItem* item) const;

signals:
    void targetChanged();
    void stepChanged();
    void topInsetChanged();

protected:
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void attach(QQuickWindow* window);
    void offer();

    QPointer<QQuickItem> m_target;
    QPointer<ReadingFocus> m_focus;
    QMetaObject::Connection m_targetShown;
    qreal m_step = 48;
    qreal m_topInset = 0;
};
