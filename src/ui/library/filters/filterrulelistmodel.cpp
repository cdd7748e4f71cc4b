/*
 * Shows filter rules as rows while keeping the text being typed apart from the stored pattern.
 * setTypedPattern records a typed text under its rule id, and patternTextOf and patternErrorOf
 * prefer it for as long as stillTyped finds that it fits the stored rule. setRules compares what
 * the rows showed before and after, since the shown text, error and switched-off state can change
 * while the rule's own fields stay equal.
 */
#include "ui/library/filters/filterrulelistmodel.h"

#include "ui/viewstate/rowsync.h"

namespace {

// Compares the stored pattern, so a change in outer blanks counts, and the effective case setting,
// so unset equals false. The switched-off state is left out because copies share it and would
// always agree; setRules tracks it separately.
bool sameRow(const FilterRule& a, const FilterRule& b) {
    return a.id() == b.id() && a.enabled() == b.enabled() && a.type() == b.type() &&
           a.action() == b.action() && a.storedPattern() == b.storedPattern() &&
           a.caseSensitive() == b.caseSensitive();
}

} // namespace

FilterRuleListModel::FilterRuleListModel(QObject* parent)
    : RowListModel(parent) {}

void FilterRuleListModel::setRules(const QList<FilterRule>& rules) {
    const int countBefore = rowCount();
    // What each row showed, before a change elsewhere (a profile load) can end a typed text.
    struct Shown {
        QString pattern;
        QString error;
    };
    // Has to be taken before typed texts are erased and rows replaced, as both feed patternTextOf
    // and patternErrorOf.
    QHash<QString, Shown> shownBefore;
    for (const FilterRule& rule : rows())
        shownBefore.insert(rule.id(), {patternTextOf(rule), patternErrorOf(rule)});
    for (const FilterRule& rule : rules)
        if (const auto typed = m_typed.constFind(rule.id());
            typed != m_typed.constEnd() && !stillTyped(*typed, rule))
            m_typed.erase(typed); // show the stored pattern again
    syncKeyedRows(
        *this, rules, [](const FilterRule& rule) { return rule.id(); }, sameRow);
    for (int row = 0; row < rowCount(); ++row) {
        const FilterRule& rule = rows().at(row);
        // The expression is shared by every copy of the rule: compare with what the row showed.
        const bool off = rule.switchedOff();
        bool changed = false;
        // An id not seen before reads as false, so a new rule that is already switched off is
        // announced and a running one is not.
        if (m_switchedOffShown.value(rule.id()) != off) {
            m_switchedOffShown.insert(rule.id(), off);
            changed = true;
        }
        const auto before = shownBefore.constFind(rule.id());
        // Rows that are new have no earlier entry and need no further signal for their text. The
        // signal names no roles, which tells views to reread them all.
        if (changed || (before != shownBefore.constEnd() &&
                        (before->pattern != patternTextOf(rule) || before->error != patternErrorOf(rule))))
            emit dataChanged(index(row), index(row));
    }
    if (rowCount() != countBefore)
        emit countChanged();
}

void FilterRuleListModel::setTypedPattern(const QString& id, const QString& text, const QString& error) {
    for (int row = 0; row < rowCount(); ++row) {
        if (rows().at(row).id() != id)
            continue;
        // A refused text also remembers the stored pattern it was typed beside, which stillTyped
        // needs to notice a later change. An id without a row records nothing.
        m_typed.insert(id, {text, error, error.isEmpty() ? QString() : rows().at(row).storedPattern()});
        emit dataChanged(index(row), index(row), {PatternTextRole, PatternErrorRole});
    }
}

// A refused "(a" typed over the stored "a+" stays until the stored pattern or the rule's type
// changes. An accepted "foo " fits the stored "foo" because only trimmed forms are compared, so
// the typed blank remains visible.
bool FilterRuleListModel::stillTyped(const Typed& typed, const FilterRule& rule) const {
    if (!typed.error.isEmpty())
        return rule.kind() == FilterRule::Type::Regex && rule.storedPattern() == typed.refusedBeside;
    return typed.text.trimmed() == rule.pattern();
}

QString FilterRuleListModel::patternTextOf(const FilterRule& rule) const {
    const auto typed = m_typed.constFind(rule.id());
    if (typed != m_typed.constEnd() && stillTyped(*typed, rule))
        return typed->text;
    return rule.storedPattern();
}

// An accepted text carries no error of its own, so the stored rule's compile error shows through.
QString FilterRuleListModel::patternErrorOf(const FilterRule& rule) const {
    const auto typed = m_typed.constFind(rule.id());
    if (typed != m_typed.constEnd() && !typed->error.isEmpty() && stillTyped(*typed, rule))
        return typed->error;
    return rule.regexError();
}

// Pattern text and error take the typed text into account, and the switched-off state is read
// live; the other roles come straight from the rule's fields.
QVariant FilterRuleListModel::data(const QModelIndex& index, int role) const {
    const FilterRule* found = rowAt(index);
    if (found == nullptr)
        return {};
    const FilterRule& rule = *found;
    switch (role) {
    case RuleIdRole:
        return rule.id();
    case RuleEnabledRole:
        return rule.enabled();
    case RuleTypeRole:
        return rule.type();
    case RuleActionRole:
        return rule.action();
    case PatternTextRole:
        return patternTextOf(rule);
    case CaseSensitiveRole:
        return rule.caseSensitive();
    case CaseAwareRole:
        return rule.caseAware();
    case PatternErrorRole:
        return patternErrorOf(rule);
    case SwitchedOffRole:
        return rule.switchedOff();
    default:
        return {};
    }
}

QHash<int, QByteArray> FilterRuleListModel::roleNames() const {
    return {{RuleIdRole, "ruleId"},           {RuleEnabledRole, "ruleEnabled"},
            {RuleTypeRole, "ruleType"},       {RuleActionRole, "ruleAction"},
            {PatternTextRole, "patternText"}, {CaseSensitiveRole, "caseSensitive"},
            {CaseAwareRole, "caseAware"},     {PatternErrorRole, "patternError"},
            {SwitchedOffRole, "switchedOff"}};
}
