/*
 * Gathers a UI error into one report and hands it on in order: the log output, the error log, the
 * window-wide event and last the card's own properties. Copying reads the same stored report, so
 * it concerns the latest captured error.
 */
#include "ui/shell/errorboundary.h"

#include "host/appinfo.h"
#include "host/hostbridge.h"
#include "host/logging.h"
#include "ui/shell/appevents.h"

#include <QDateTime>
#include <QPointer>
#include <QTimer>

ErrorBoundary::ErrorBoundary(HostBridge& bridge, AppEvents& events, QObject* parent)
    : QObject(parent)
    , m_bridge(bridge)
    , m_events(events)
    , m_log(bridge.localStorage()) {}

void ErrorBoundary::capture(const QString& name, const QString& message, const QString& stack,
                            const QString& componentStack, const QString& pathname) {
    // The report is filled first because errorText() in the log line below reads it.
    m_report = {name,
                message,
                stack,
                componentStack,
                pathname,
                QString::fromLatin1(appinfo::userAgent),
                QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)};
    qCCritical(lcShell).noquote() << "[app-error-boundary]" << errorText() << componentStack;
    m_log.record(m_report);
    m_events.dispatchRuntimeError(m_report.toVariantMap());
    m_hasError = true;
    emit errorChanged();
}

void ErrorBoundary::copyError() {
    if (!m_bridge.copyText(m_report.clipboardText()).isEmpty())
        return; // a failed copy leaves the button as it is
    m_copied = true;
    emit copiedChanged();
    // With this object as the context, the callback is dropped if the object is destroyed before
    // the time is up.
    QTimer::singleShot(copiedMs, this, [this] {
        m_copied = false;
        emit copiedChanged();
    });
}
