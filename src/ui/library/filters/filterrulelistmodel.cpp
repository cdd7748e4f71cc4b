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
        const bool changed = !sameRow(m_rules.at(row), rules.at(row));
        const QString shownBefore = patternTextOf(m_rules.at(row));
        m_rules[row] = rules.at(row);
        if (const auto typed = m_typed.constFind(rules.at(row).id());
            typed != m_typed.constEnd() && typed->trimmed() != rules.at(row).pattern())
            m_typed.erase(typed); // changed elsewhere (a profile load): show the stored pattern again
        if (changed || shownBefore != patternTextOf(m_rules.at(row)))
            emit dataChanged(index(int(row)), index(int(row)));
    }
    if (m_rules.size() != countBefore)
        emit countChanged();
}

void FilterRuleListModel::setTypedPattern(const QString& id, const QString& text) {
    m_typed.insert(id, text);
    for (qsizetype row = 0; row < m_rules.size(); ++row)
        if (m_rules.at(row).id() == id)
            emit dataChanged(index(int(row)), index(int(row)), {PatternTextRole});
}

QString FilterRuleListModel::patternTextOf(const FilterRule& rule) const {
    const auto typed = m_typed.constFind(rule.id());
    if (typed != m_typed.constEnd() && typed->trimmed() == rule.pattern())
        return *typed;
    return rule.storedPattern();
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
    default:
        return {};
    }
}

QHash<int, QByteArray> FilterRuleListModel::roleNames() const {
    return {{RuleIdRole, "ruleId"},           {RuleEnabledRole, "ruleEnabled"},
            {RuleTypeRole, "ruleType"},       {RuleActionRole, "ruleAction"},
            {PatternTextRole, "patternText"}, {CaseSensitiveRole, "caseSensitive"},
            {CaseAwareRole, "caseAware"}};
}
