/*
 * Talks to the session bus through asynchronous QtDBus calls, so no caller waits for a reply. The
 * constructor starts an owner watcher and two queries; their answers arrive through the event loop
 * and set the two flags that availability is computed from. Sending a notification depends on
 * those flags, so one raised before a positive answer is dropped, not queued. Replies to sent
 * notifications only feed the failure counter and the log.
 */
#include "ui/library/filterwatcher/hitnotifier.h"

#include "host/appinfo.h"
#include "host/logging.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QVariantMap>

namespace {

constexpr auto busService = "org.freedesktop.DBus";
constexpr auto busPath = "/org/freedesktop/DBus";
constexpr auto busInterface = "org.freedesktop.DBus";
// Bounds the two startup queries as well as each Notify call; when it runs out, QtDBus finishes
// the call with an error reply.
constexpr int callTimeoutMs = 5000;

QDBusMessage busCall(const char* method) {
    return QDBusMessage::createMethodCall(QString::fromLatin1(busService), QString::fromLatin1(busPath),
                                          QString::fromLatin1(busInterface), QString::fromLatin1(method));
}

} // namespace

DesktopNotifier::DesktopNotifier(QDBusConnection bus, QObject* parent)
    : HitNotifier(parent)
    , m_bus(std::move(bus)) {
    if (!m_bus.isConnected()) {
        // Returning here leaves the pending count at 0 and both flags false, so the notifier
        // counts as settled at once and is unavailable.
        qCInfo(lcStore) << "no session bus; saved search hits raise no desktop notifications";
        return;
    }
    const QString name = QString::fromLatin1(service);
    // Watching starts before the current owner is asked for, so a service that appears between the
    // two steps is not missed.
    m_watcher = new QDBusServiceWatcher(name, m_bus, QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(
        m_watcher, &QDBusServiceWatcher::serviceOwnerChanged, this,
        [this](const QString&, const QString&, const QString& newOwner) { setOwned(!newOwner.isEmpty()); });

    QDBusMessage hasOwner = busCall("NameHasOwner");
    hasOwner << name;
    QDBusMessage activatable = busCall("ListActivatableNames");
    // One for each query below. Both handlers call checkDone() whatever the reply was, so an error
    // or a timeout still settles the notifier.
    m_pendingChecks = 2;
    auto* ownerCall = new QDBusPendingCallWatcher(m_bus.asyncCall(hasOwner, callTimeoutMs), this);
    connect(ownerCall, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        // Only a positive answer is applied. A negative or failed one leaves alone what the
        // watcher may have reported in the meantime.
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
            reply.arguments().constFirst().toBool())
            setOwned(true);
        checkDone();
    });
    auto* activatableCall = new QDBusPendingCallWatcher(m_bus.asyncCall(activatable, callTimeoutMs), this);
    connect(activatableCall, &QDBusPendingCallWatcher::finished, this,
            [this, name](QDBusPendingCallWatcher* call) {
                call->deleteLater();
                const QDBusMessage reply = call->reply();
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty() &&
                    reply.arguments().constFirst().toStringList().contains(name)) {
                    // From here on available() stays true even when the service loses its owner,
                    // because the bus can start it again for the next call.
                    m_activatable = true;
                    emit changed();
                }
                checkDone();
            });
}

void DesktopNotifier::requestPermission() {
    // Nothing to ask: see the class comment.
    emit changed();
}

void DesktopNotifier::show(const QString& title, const QString& body) {
    if (!available())
        return;
    QDBusMessage notify =
        QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                       QString::fromLatin1(interface), QStringLiteral("Notify"));
    const QString appId = QString::fromLatin1(appinfo::bundleIdentifier);
    // QtDBus derives the call's signature from the C++ types and the order of these arguments, so
    // the 0u must stay unsigned and the empty action list must stay a QStringList.
    notify << QString::fromLatin1(appinfo::productName)             // app_name
           << 0u                                                    // replaces_id
           << appId                                                 // app_icon
           << title                                                 // summary
           << body                                                  // body
           << QStringList()                                         // actions
           << QVariantMap{{QStringLiteral("desktop-entry"), appId}} // hints
           << -1;                                                   // expire_timeout: the server's
    // Counted on sending, before the outcome is known, so a failed call shows up in both counters.
    ++m_sent;
    auto* call = new QDBusPendingCallWatcher(m_bus.asyncCall(notify, callTimeoutMs), this);
    connect(call, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* done) {
        done->deleteLater();
        const QDBusMessage reply = done->reply();
        if (reply.type() == QDBusMessage::ReplyMessage)
            return;
        ++m_failed;
        qCInfo(lcStore).noquote() << "a desktop notification could not be shown:" << reply.errorMessage();
    });
}

void DesktopNotifier::setOwned(bool owned) {
    // The startup query and the watcher can both report the same owner; this lets listeners hear
    // of it once.
    if (m_owned == owned)
        return;
    m_owned = owned;
    emit changed();
}

void DesktopNotifier::checkDone() {
    // Goes from 2 to 1 to 0, so the signal comes with the second answer, whichever query that
    // belongs to.
    if (--m_pendingChecks == 0)
        emit settledChanged();
}
