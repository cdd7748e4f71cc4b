#pragma once

#include "host/qmlinstances.h"
#include "storage/persistedstore.h"
#include "ui/settings/settingskeys.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <initializer_list>

// One entry of the accent colour table, in display order.
struct AccentColor {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString hex MEMBER hex CONSTANT)
public:
    QString key;
    QString label;
    QString hex;
};

// The normalisers. An empty or absent (null) value is the default.
[[nodiscard]] QString normalizeBoardViewMode(const QString& value);
[[nodiscard]] QString normalizeThreadViewMode(const QString& value);
[[nodiscard]] QString normalizeTranslationLanguage(const QString& value);

// The class members generated from each line of the settings table.
#define OSTRIVANE_SETTING_PROPERTY(kind, Type, key, setter, defaultJson)                                     \
    Q_PROPERTY(Type key READ key NOTIFY key##Changed)
#define OSTRIVANE_SETTING_GETTER(kind, Type, key, setter, defaultJson) [[nodiscard]] Type key() const;
#define OSTRIVANE_SETTING_SIGNAL(kind, Type, key, setter, defaultJson) void key##Changed();
#define OSTRIVANE_SETTING_SETTER(kind, Type, key, setter, defaultJson)                                       \
    OSTRIVANE_SETTER_DECLARATION_##kind(Type, setter)
#define OSTRIVANE_SETTER_DECLARATION_plain(Type, setter) Q_INVOKABLE void setter(const Type& value);
#define OSTRIVANE_SETTER_DECLARATION_custom(Type, setter) Q_INVOKABLE void setter(const Type& value);
#define OSTRIVANE_SETTER_DECLARATION_none(Type, setter)

// The settings store "ostrivane-settings-v1": every user preference, one property per key (named as
// the key, with NOTIFY `<key>Changed`) and one invokable per action. The saved keys, with their
// types, setters and defaults, come from the table in settingskeys.h; hasHydrated is the one key
// outside it (never saved). Every action saves the saved keys, in table order, through
// PersistedStore.
//
// The state is kept as JSON exactly as loaded: stored values of a wrong type are taken as they are
// and saved back unchanged; the getters read them leniently by type (see the table). Stored keys
// unknown to the table are carried in the state until the next save drops them.
class SettingsStore : public PersistedStore {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool hasHydrated READ hasHydrated NOTIFY hasHydratedChanged)
    OSTRIVANE_SETTINGS(OSTRIVANE_SETTING_PROPERTY)
    Q_PROPERTY(QVariantList accentColorOptions READ accentColorOptions CONSTANT)

public:
    static SettingsStore* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<SettingsStore>(engine);
    }
    static const QString storeName; // "ostrivane-settings-v1"
    static constexpr int currentDefaultsRevision = 2;

    explicit SettingsStore(PersistenceAdapter* storage, QObject* parent = nullptr);

    [[nodiscard]] bool hasHydrated() const { return m_hasHydrated; }
    OSTRIVANE_SETTINGS(OSTRIVANE_SETTING_GETTER)

    // The setters of the table. Plain ones store the value unchanged, without checks. Custom ones:
    // setShowNsfw(false) also selects "4chan" in the same change; setTranslationTargetLanguage,
    // setDefaultBoardViewMode and setDefaultThreadViewMode store the value after its normaliser.
    OSTRIVANE_SETTINGS(OSTRIVANE_SETTING_SETTER)
    // Removes the board id when it is a favourite (every occurrence), else appends it.
    Q_INVOKABLE void toggleFavoriteBoard(const QString& boardId);
    // Resets the nine layout keys in one change; no other key changes.
    Q_INVOKABLE void resetUiLayout();
    // The hex of the current accent key; "#0a84ff" when the key is not in the accent table.
    Q_INVOKABLE QString getAccentHex() const;

    // The accent colour table, in display order.
    [[nodiscard]] static const QList<AccentColor>& accentColors();
    [[nodiscard]] static QString accentHexFor(const QString& key);
    [[nodiscard]] static QVariantList accentColorOptions();
    // The font family list of a font design; the "system" stack for any other value.
    [[nodiscard]] static QString fontStackFor(const QString& fontDesign);
    // The saved keys, in table order.
    [[nodiscard]] static const QStringList& savedKeys();
    // The defaults of the saved keys, in table order.
    [[nodiscard]] static boost::json::object defaults();

    // PersistedStore: {"hasHydrated": ..., every saved key in table order, carried unknown keys}.
    [[nodiscard]] boost::json::object state() const override;
    // The raw stored value of a key (null when absent).
    [[nodiscard]] boost::json::value rawValue(const QString& key) const;

signals:
    void hasHydratedChanged();
    OSTRIVANE_SETTINGS(OSTRIVANE_SETTING_SIGNAL)
    // Any key changed (after its own NOTIFY); key is the property name.
    void settingChanged(const QString& key);

protected:
    void setState(boost::json::object next) override;
    [[nodiscard]] boost::json::object partialize(boost::json::object state) const override;
    [[nodiscard]] boost::json::object merge(const boost::json::object* saved,
                                            boost::json::object current) const override;
    void afterLoad(const QString& error) override;

private:
    using Notifier = void (SettingsStore::*)();
    struct KeyInfo {
        const char* name;
        Notifier notify;
        const char* defaultJson;
    };
    // One entry per line of the settings table, in table order.
    static const QList<KeyInfo>& keyTable();

    // Applies several key values as one change: notifies the changed keys, then saves once.
    void change(std::initializer_list<std::pair<const char*, boost::json::value>> values);
    void setHasHydrated(bool value);
    void notifyKey(const std::string& key);

    [[nodiscard]] const boost::json::value* valueAt(const char* key) const;

    boost::json::object m_values; // the saved keys in table order, then carried unknown keys
    bool m_hasHydrated = false;
};

#undef OSTRIVANE_SETTING_PROPERTY
#undef OSTRIVANE_SETTING_GETTER
#undef OSTRIVANE_SETTING_SIGNAL
#undef OSTRIVANE_SETTING_SETTER
#undef OSTRIVANE_SETTER_DECLARATION_plain
#undef OSTRIVANE_SETTER_DECLARATION_custom
#undef OSTRIVANE_SETTER_DECLARATION_none
