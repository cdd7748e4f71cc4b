#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QVariant>

class QDBusVariant;

// The desktop's light/dark preference, read from the XDG desktop portal on the session bus:
// org.freedesktop.portal.Settings.Read("org.freedesktop.appearance", "color-scheme") (the value is
// wrapped twice in QDBusVariant; 1 = dark, 2 = light, 0 = no preference) and followed through the
// portal's SettingChanged signal. Without a bus, a portal or a preference it stays NoPreference,
// which the appearance shows as light.
class DesktopColorScheme : public QObject {
    Q_OBJECT
    Q_PROPERTY(Preference preference READ preference NOTIFY preferenceChanged)
    Q_PROPERTY(bool prefersDark READ prefersDark NOTIFY preferenceChanged)
public:
    enum class Preference { NoPreference = 0, Dark = 1, Light = 2 };
    Q_ENUM(Preference)

    static constexpr const char* portalService = "org.freedesktop.portal.Desktop";
    static constexpr const char* portalPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* settingsInterface = "org.freedesktop.portal.Settings";
    static constexpr const char* appearanceNamespace = "org.freedesktop.appearance";
    static constexpr const char* colorSchemeKey = "color-scheme";

    // Starts with NoPreference and does not touch any bus (tests drive it with setPreference).
    explicit DesktopColorScheme(QObject* parent = nullptr);

    // Follows the portal on the given bus: subscribes to SettingChanged, then reads the current
    // value asynchronously. Returns false when the bus is not connected.
    bool connectToPortal(QDBusConnection bus = QDBusConnection::sessionBus());

    [[nodiscard]] Preference preference() const { return m_preference; }
    [[nodiscard]] bool prefersDark() const { return m_preference == Preference::Dark; }
    // True once the portal answered the first Read (with a value or an error).
    [[nodiscard]] bool portalAnswered() const { return m_portalAnswered; }

    void setPreference(Preference preference);

    // The preference of a portal value: unwraps QDBusVariant / D-Bus argument layers, then 1 dark,
    // 2 light, anything else no preference.
    [[nodiscard]] static Preference fromPortalValue(const QVariant& value);

signals:
    void preferenceChanged();
    void portalAnsweredChanged();

private slots:
    void onSettingChanged(const QString& nameSpace, const QString& key, const QDBusVariant& value);

private:
    Preference m_preference = Preference::NoPreference;
    bool m_portalAnswered = false;
};
