#pragma once

#include <QObject>
#include <QVariantMap>

// Window-wide custom events: "ostrivane:refresh", "ostrivane:search" and "ostrivane:runtime-error".
class AppEvents : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether a view ("catalog", "thread", "foryou", "home") handles an event with this target;
    // an empty target means the event carried none.
    [[nodiscard]] Q_INVOKABLE static bool accepts(const QString& view, const QString& target);

    Q_INVOKABLE void dispatchRefresh(const QString& target) { emit refresh(target); }
    Q_INVOKABLE void dispatchSearch(const QString& target) { emit search(target); }
    void dispatchRuntimeError(const QVariantMap& report) { emit runtimeError(report); }

signals:
    void refresh(const QString& target);
    void search(const QString& target);
    void runtimeError(const QVariantMap& report);
};
