#pragma once

#include "host/qmlinstances.h"
#include "storage/persistedstore.h"
#include "ui/library/filters/filterprofile.h"
#include "ui/library/filters/filterrule.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QtQmlIntegration/qqmlintegration.h>
#include <boost/json/array.hpp>

#include <functional>
#include <memory>
#include <optional>

class FilterEditor;
class FilterMatcher;
struct QuickRule;

// The filters store "ostrivane-filters-v1": the current rules (`filters`, in the order they were
// added), the saved profiles (`profiles`, newest first) and `activeProfileId` (text or null), all
// saved after every change, none capped. The active profile only marks where the current rules came
// from: editing the rules changes no profile.
//
// Rules and profiles are kept as the JSON they were stored or handed in as (nothing is validated or
// dropped, fields unknown here are carried) and read leniently through FilterRule and FilterProfile.
// A loaded field of the wrong form reads as empty (lists) or null (the active id).
//
// Actions that target an id act on every rule or profile carrying it; an id that matches nothing
// changes nothing. Actions taking QML values accept plain maps and lists.
class FiltersStore : public PersistedStore {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("ui/library/filters/filtereditor.h")
    Q_PROPERTY(QVariantList filters READ filtersVariant NOTIFY filtersChanged)
    Q_PROPERTY(QVariantList profiles READ profilesVariant NOTIFY profilesChanged)
    Q_PROPERTY(QVariant activeProfileId READ activeProfileIdVariant NOTIFY activeProfileIdChanged)
    Q_PROPERTY(int ruleCount READ ruleCount NOTIFY filtersChanged)
    Q_PROPERTY(int profileCount READ profileCount NOTIFY profilesChanged)

public:
    static FiltersStore* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<FiltersStore>(engine);
    }
    static const QString storeName; // "ostrivane-filters-v1"

    explicit FiltersStore(PersistenceAdapter* storage, QObject* parent = nullptr);
    ~FiltersStore() override;

    [[nodiscard]] const QList<FilterRule>& rules() const { return m_rules; }
    [[nodiscard]] const QList<FilterProfile>& profileList() const { return m_profileList; }
    [[nodiscard]] const std::optional<QString>& activeProfile() const { return m_activeProfileId; }
    [[nodiscard]] int ruleCount() const { return int(m_rules.size()); }
    [[nodiscard]] int profileCount() const { return int(m_profileList.size()); }
    // The current rules prepared for matching many posts; a new one after each change of the rules.
    [[nodiscard]] std::shared_ptr<const FilterMatcher> matcher() const;

    // A random version-4 UUID ("xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx"); where none can be made,
    // "f_" + the time in milliseconds in base 36 + "_" + 8 random base-36 characters.
    Q_INVOKABLE static QString newFilterId();

    // Appends the rule with a new id and its pattern trimmed; no de-duplication.
    Q_INVOKABLE void addFilter(const QVariantMap& rule);
    void addFilter(const boost::json::object& rule);
    // Merges the changes into the rule; a changed pattern is stored trimmed.
    Q_INVOKABLE void updateFilter(const QString& id, const QVariantMap& changes);
    void updateFilter(const QString& id, const boost::json::object& changes);
    Q_INVOKABLE void removeFilter(const QString& id);
    Q_INVOKABLE void toggleEnabled(const QString& id);
    // Switches a regex rule that was switched off for being too slow on again (nothing is saved:
    // the switch lasts as long as the compiled expression, the run of the program).
    Q_INVOKABLE void resumeFilter(const QString& id);
    // Removes every current rule; profiles and the active id stay. The rules are kept for
    // undoClearAll until the next clear.
    Q_INVOKABLE void clearAll();
    // Puts the rules the last clearAll removed back, before any added since; once.
    Q_INVOKABLE void undoClearAll();

    // A profile named by the trimmed name (else "Profile " + (number of profiles + 1)) holding copies
    // of the current rules, put first and made active.
    Q_INVOKABLE void createProfileFromCurrent(const QString& name);
    // The current rules become copies of the profile's, which becomes active.
    Q_INVOKABLE void loadProfile(const QString& id);
    // The profile's rules become copies of the current ones, updatedAt now; it becomes active.
    Q_INVOKABLE void overwriteProfileFromCurrent(const QString& id);
    // Removes it; the active id becomes null when it was this one.
    Q_INVOKABLE void deleteProfile(const QString& id);

    // The sync pack's import: each part replaces the stored one only in the right form (filters and
    // profiles: lists; the active id: text or null), else the stored part stays.
    Q_INVOKABLE void replaceFromSync(const QVariant& filters, const QVariant& profiles,
                                     const QVariant& activeProfileId);
    void replaceFromSync(const boost::json::value& filters, const boost::json::value& profiles,
                         const boost::json::value& activeProfileId);

    // The quick rules a context menu offers for a post (a Post, or its JSON as a map): a list of
    // {label, type, action, pattern} in menu order.
    Q_INVOKABLE QVariantList quickRuleOptions(const QVariant& post, bool idPairOnly = false) const;
    // Adds an enabled rule for a quick rule (even when an identical one exists).
    Q_INVOKABLE void addQuickRule(const QString& type, const QString& action, const QString& pattern);
    void addQuickRule(const QuickRule& rule);

    // The view state of a Filters section (add form, rule list, rule tester), owned by owner and
    // gone with it.
    Q_INVOKABLE FilterEditor* createEditor(QObject* owner);

    // The clock of createdAt / updatedAt (epoch milliseconds); tests set a fixed one.
    void setClock(std::function<qint64()> clock) { m_clock = std::move(clock); }

    // PersistedStore: {"filters": [...], "profiles": [...], "activeProfileId": text or null}.
    [[nodiscard]] boost::json::object state() const override;

signals:
    // The rules changed, or a regex rule was switched off or on: their verdicts may differ.
    void filtersChanged();
    void profilesChanged();
    void activeProfileIdChanged();
    // clearAll removed this many rules.
    void filtersCleared(int count);

protected:
    void setState(boost::json::object next) override;

private:
    enum Part { Filters = 1, Profiles = 2, ActiveId = 4 };

    [[nodiscard]] QVariantList filtersVariant() const;
    [[nodiscard]] QVariantList profilesVariant() const;
    [[nodiscard]] QVariant activeProfileIdVariant() const;

    // Re-reads the changed parts, notifies and saves.
    void commit(int parts);
    void refresh(int parts);
    [[nodiscard]] int profileIndex(const QString& id) const;
    void setActive(std::optional<QString> id, int& parts);
    // A compiled expression went off: consumers re-evaluate when it is one of these rules'.
    void expressionSwitchedOff(const QString& key);

    boost::json::array m_filters;
    // What the last clearAll removed.
    boost::json::array m_cleared;
    boost::json::array m_profiles;
    std::optional<QString> m_activeProfileId;
    QList<FilterRule> m_rules;
    QList<FilterProfile> m_profileList;
    mutable std::shared_ptr<const FilterMatcher> m_matcher;
    std::function<qint64()> m_clock;
};
