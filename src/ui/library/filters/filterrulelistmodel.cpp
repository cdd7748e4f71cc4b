#include "ui/library/filters/filterrulelistmodel.h"

#include "ui/library/filters/rowdiff.h"

namespace {

QStringList idsOf(const QList<FilterRule>& rules) {
    QStringList ids;
    ids.reserve(rules.size());
    for (const FilterRule& rule : rules)
        ids.append(rule.id());
    return ids;
}

bool sameRow(const FilterRule& a, const FilterRule& b) {
    return a.id() == b.id() && a.enabled() == b.enabled() && a.type() == b.type() &&
           a.action() == b.action() && a.storedPattern() == b.storedPattern() &&
           a.caseSensitive() == b.caseSensitive();
}

} // namespace

FilterRuleListModel::FilterRuleListModel(QObject* parent)
    : QAbstractListModel(parent) {}

void FilterRuleListModel::setRules(const QList<FilterRule>& rules) {
    const qsizetype countBefore = m_rules.size();
    const RowDiff diff = RowDiff::between(idsOf(m_rules), idsOf(rules));
    const qsizetype removed = m_rules.size() - diff.prefix - diff.suffix;
    if (removed > 0) {
        beginRemoveRows({}, int(diff.prefix), int(diff.prefix + removed - 1));
        m_rules.remove(diff.prefix, removed);
        endRemoveRows();
    }
    const qsizetype inserted = rules.size() - diff.prefix - diff.suffix;
    if (inserted > 0) {
        beginInsertRows({}, int(diff.prefix), int(diff.prefix + inserted - 1));
        for (qsizetype i = 0; i < inserted; ++i)
            m_rules.insert(diff.prefix + i, rules.at(diff.prefix + i));
        endInsertRows();
    }
    for (qsizetype row = 0; row < m_rules.size(); ++row) {
        const FilterRule& rule = rules.at(row);
        bool changed = !sameRow(m_rules.at(row), rule);
        const QString shownBefore = patternTextOf(m_rules.at(row));
        const QString errorBefore = patternErrorOf(m_rules.at(row));
        m_rules[row] = rule;
        if (const auto typed = m_typed.constFind(rule.id());
            typed != m_typed.constEnd() && !stillTyped(*typed, rule))
            m_typed.erase(typed); // changed elsewhere (a profile load): show the stored pattern again
        // The expression is shared by every copy of the rule: compare with what the row showed.
        const bool off = rule.switchedOff();
        if (m_switchedOffShown.value(rule.id()) != off) {
            m_switchedOffShown.insert(rule.id(), off);
            changed = true;
        }
        if (changed || shownBefore != patternTextOf(rule) || errorBefore != patternErrorOf(rule))
            emit dataChanged(index(int(row)), index(int(row)));
    }
    if (m_rules.size() != countBefore)
        emit countChanged();
}

void FilterRuleListModel::setTypedPattern(const QString& id, const QString& text, const QString& error) {
    for (qsizetype row = 0; row < m_rules.size(); ++row) {
        if (m_rules.at(row).id() != id)
            continue;
        m_typed.insert(id, {text, error, error.isEmpty() ? QString() : m_rules.at(row).storedPattern()});
        emit dataChanged(index(int(row)), index(int(row)), {PatternTextRole, PatternErrorRole});
    }
}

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

QString FilterRuleListModel::patternErrorOf(const FilterRule& rule) const {
    const auto typed = m_typed.constFind(rule.id());
    if (typed != m_typed.constEnd() && !typed->error.isEmpty() && stillTyped(*typed, rule))
        return typed->error;
    return rule.regexError();
}

int FilterRuleListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rules.size());
}

QVariant FilterRuleListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const FilterRule& rule = m_rules.at(index.row());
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
