#pragma once

#include <QHash>
#include <QObject>
#include <functional>

class Router;

// Main-pane scroll offsets by location key (path + query), for the life of the process. Off board
// paths the pane scrolls: on a change of location it is asked to scroll to the remembered offset
// (with "restore navigation" on) or to the top.
class ScrollMemory : public QObject {
    Q_OBJECT
public:
    using Setting = std::function<bool()>;

    ScrollMemory(Router& router, Setting restoreNavigation, QObject* parent = nullptr);

    // Called while the pane scrolls.
    Q_INVOKABLE void record(qreal offset);
    [[nodiscard]] qreal offsetOf(const QString& key) const { return m_offsets.value(key, 0); }
    [[nodiscard]] QString currentKey() const { return m_currentKey; }

signals:
    // Scroll without animation, on the next frame.
    void scrollRequested(qreal offset);

private:
    void changeLocation();

    Router& m_router;
    Setting m_restoreNavigation;
    QString m_currentKey;
    QHash<QString, qreal> m_offsets;
};
