#pragma once

#include "ui/library/filters/filterrule.h"
#include "ui/viewstate/rowlistmodel.h"

#include <QHash>
#include <QList>
#include <QtQmlIntegration/qqmlintegration.h>

// The current rules as rows of the Filters section's rule list, in list order. A change of the rules
// updates rows in place and inserts or removes only the rows that came or went, so the delegate whose
// pattern field a person is typing in stays. A typed pattern the engine refuses stays in the field
// with the engine's message while the rule keeps its stored pattern.
class FilterRuleListModel : public RowListModel<FilterRule> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by an editor")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        RuleIdRole = Qt::UserRole + 1, // "ruleId": the rule's id
        RuleEnabledRole,               // "ruleEnabled": the on/off switch
        RuleTypeRole,      // "ruleType": "keyword", "regex", "userId", "tripcode", "country", "imageHash"
        RuleActionRole,    // "ruleAction": "hide" or "highlight"
        PatternTextRole,   // "patternText": what the pattern field shows (as typed while editing)
        CaseSensitiveRole, // "caseSensitive": the "Case sensitive" check box
        CaseAwareRole,     // "caseAware": the type honours caseSensitive, so the check box shows
        PatternErrorRole,  // "patternError": the engine's message for the pattern shown, else ""
        SwitchedOffRole,   // "switchedOff": the regex was switched off for being too slow
    };

    explicit FilterRuleListModel(QObject* parent = nullptr);

    [[nodiscard]] int count() const { return rowCount(); }
    void setRules(const QList<FilterRule>& rules);
    // The text a person typed into a rule's pattern field. The row shows it for as long as the
    // stored pattern is its trimmed form, and the stored pattern once something else changes it.
    // With an error (a refused pattern) it is shown with the error until the rule's stored pattern
    // or type changes.
    void setTypedPattern(const QString& id, const QString& text, const QString& error = {});

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    struct Typed {
        QString text;
        QString error;         // set when the text was refused
        QString refusedBeside; // the stored pattern when it was refused
    };

    [[nodiscard]] QString patternTextOf(const FilterRule& rule) const;
    [[nodiscard]] QString patternErrorOf(const FilterRule& rule) const;
    [[nodiscard]] bool stillTyped(const Typed& typed, const FilterRule& rule) const;

    QHash<QString, Typed> m_typed;           // rule id -> text as typed
    QHash<QString, bool> m_switchedOffShown; // rule id -> switchedOff as last shown
};
