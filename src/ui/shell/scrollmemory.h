#pragma once

#include <QHash>
#include <QObject>

// Main-pane scroll offsets by location key (path + query), for the life of the process.
class ScrollMemory : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Called while the pane scrolls.
    Q_INVOKABLE void record(qreal offset);
    // Called when the location changes; answers the offset to scroll to without animation, or -1
    // when the key did not change.
    Q_INVOKABLE qreal changeLocation(const QString& newKey, qreal currentOffset, bool restoreNavigation);
    [[nodiscard]] Q_INVOKABLE qreal offsetOf(const QString& key) const { return m_offsets.value(key, 0); }
    [[nodiscard]] QString currentKey() const { return m_currentKey; }

private:
    QString m_currentKey;
    QHash<QString, qreal> m_offsets;
};
