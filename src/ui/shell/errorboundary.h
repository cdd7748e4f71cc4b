/*
 * Holds the last captured error and exposes it to QML as a flag and a text. Capturing fills the
 * report and raises the flag, copying puts the report on the clipboard, and reloading only emits a
 * request that a connected object has to carry out. Once raised, the error flag stays raised for
 * the life of the object.
 */
#pragma once

#include "host/qmlinstances.h"
#include "ui/shell/runtimeerrorlog.h"

#include <QObject>
#include <QtQmlIntegration/qqmlintegration.h>

class AppEvents;
class HostBridge;

// Catches errors of the UI below it, records them and shows the "Unexpected Application Error" card.
class ErrorBoundary : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY errorChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY copiedChanged)
public:
    static ErrorBoundary* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<ErrorBoundary>(engine);
    }
    static constexpr int copiedMs = 1800;

    ErrorBoundary(HostBridge& bridge, AppEvents& events, QObject* parent = nullptr);

    [[nodiscard]] bool hasError() const { return m_hasError; }
    // The error's name, ": " and its message.
    [[nodiscard]] QString errorText() const {
        return m_report.name + QStringLiteral(": ") + m_report.message;
    }
    [[nodiscard]] bool copied() const { return m_copied; }
    [[nodiscard]] const RuntimeErrorReport& report() const { return m_report; }

    Q_INVOKABLE void capture(const QString& name, const QString& message, const QString& stack,
                             const QString& componentStack, const QString& pathname);
    Q_INVOKABLE void copyError();
    Q_INVOKABLE void reload() { emit reloadRequested(); }

signals:
    void errorChanged();
    void copiedChanged();
    void reloadRequested();

private:
    // The bridge and the events are references and not owned, so both must outlive this object.
    HostBridge& m_bridge;
    AppEvents& m_events;
    RuntimeErrorLog m_log;
    // Each capture overwrites this report as a whole; earlier errors are not kept here.
    RuntimeErrorReport m_report;
    bool m_hasError = false;
    // True for copiedMs after a successful copy.
    bool m_copied = false;
};
