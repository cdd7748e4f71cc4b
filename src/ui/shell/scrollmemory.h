#pragma once

#include "host/qmlinstances.h"

#include <QHash>
#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>
#include <functional>

class Router;

// Main-pane scroll offsets by location key (path + query), for the life of the process. Off board
// paths the pane scrolls: on a change of location it is asked to scroll to the remembered offset
// (with "restore navigation" on) or to the top.
//
// Offsets are recorded while the pane scrolls. From the router's aboutToLeave until the new key is
// current nothing is recorded, so the old view shrinking while it is replaced cannot overwrite the
// offset remembered for the location being left.
class ScrollMemory : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static ScrollMemory* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<ScrollMemory>(engine);
    }
    using Setting = std::function<bool()>;

    ScrollMemory(Router& router, Setting restoreNavigation, QObject* parent = nullptr);

    // Called while the pane scrolls.
    Q_INVOKABLE void record(qreal offset);
    [[nodiscard]] Q_INVOKABLE qreal offsetOf(const QString& key) const { return m_offsets.value(key, 0); }
    [[nodiscard]] QString currentKey() const { return m_currentKey; }

signals:
    // Scroll without animation once the new location's view is there.
    void scrollRequested(qreal offset);

private:
    void changeLocation();

    Router& m_router;
    Setting m_restoreNavigation;
    QString m_currentKey;
    QHash<QString, qreal> m_offsets;
    bool m_leaving = false;
};
