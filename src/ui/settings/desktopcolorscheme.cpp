/*
 * Follows the desktop's light/dark preference over D-Bus without blocking. The first read and
 * later change signals both decode their value with fromPortalValue() and store it through
 * setPreference(), which emits only on a real change. Until one of them arrives, the preference
 * keeps its current value.
 */
#include "ui/settings/desktopcolorscheme.h"

#include "host/logging.h"

#include <QDBusArgument>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusVariant>
#include <QPointer>

DesktopColorScheme::DesktopColorScheme(QObject* parent)
    : QObject(parent) {}

bool DesktopColorScheme::connectToPortal(QDBusConnection bus) {
    if (!bus.isConnected()) {
        qCInfo(lcSettings) << "no session bus; the system theme shows the light palette";
        return false;
    }
    // Subscribing before reading means a change made while the read is under way is still noticed.
    // The slot is found by the text in SLOT, so that must stay in step with the signature of
    // onSettingChanged().
    bus.connect(QString::fromLatin1(portalService), QString::fromLatin1(portalPath),
                QString::fromLatin1(settingsInterface), QStringLiteral("SettingChanged"), this,
                SLOT(onSettingChanged(QString, QString, QDBusVariant)));

    QDBusMessage read =
        QDBusMessage::createMethodCall(QString::fromLatin1(portalService), QString::fromLatin1(portalPath),
                                       QString::fromLatin1(settingsInterface), QStringLiteral("Read"));
    read << QString::fromLatin1(appearanceNamespace) << QString::fromLatin1(colorSchemeKey);
    // After 5000 ms without an answer the call finishes with an error, so the handler below still
    // runs.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(read, 5000), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher* call) {
        call->deleteLater();
        const QDBusMessage reply = call->reply();
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
            qCInfo(lcSettings) << "desktop colour scheme unknown:" << reply.errorMessage();
        else
            setPreference(fromPortalValue(reply.arguments().constFirst()));
        // Set after the preference, so listeners of portalAnsweredChanged already see the decoded
        // value.
        m_portalAnswered = true;
        emit portalAnsweredChanged();
    });
    return true;
}

void DesktopColorScheme::setPreference(Preference preference) {
    if (m_preference == preference)
        return;
    m_preference = preference;
    emit preferenceChanged();
}

DesktopColorScheme::Preference DesktopColorScheme::fromPortalValue(const QVariant& value) {
    QVariant inner = value;
    // Each pass peels at least one layer, up to a fixed depth. A 1 wrapped twice in QDBusVariant
    // is bare after two passes, and the third breaks out.
    for (int depth = 0; depth < 4; ++depth) {
        if (inner.canConvert<QDBusVariant>() && inner.metaType() == QMetaType::fromType<QDBusVariant>()) {
            inner = inner.value<QDBusVariant>().variant();
        } else if (inner.metaType() == QMetaType::fromType<QDBusArgument>()) {
            const auto argument = inner.value<QDBusArgument>();
            if (argument.currentType() != QDBusArgument::VariantType)
                break;
            inner = argument.asVariant();
            if (inner.metaType() == QMetaType::fromType<QDBusVariant>())
                inner = inner.value<QDBusVariant>().variant();
        } else {
            break;
        }
    }
    bool ok = false;
    const uint number = inner.toUInt(&ok);
    if (!ok)
        return Preference::NoPreference;
    switch (number) {
    case 1:
        return Preference::Dark;
    case 2:
        return Preference::Light;
    default:
        return Preference::NoPreference;
    }
}

void DesktopColorScheme::onSettingChanged(const QString& nameSpace, const QString& key,
                                          const QDBusVariant& value) {
    // The signal covers other settings too, so both namespace and key must match.
    if (nameSpace != QLatin1String(appearanceNamespace) || key != QLatin1String(colorSchemeKey))
        return;
    setPreference(fromPortalValue(QVariant::fromValue(value)));
}
