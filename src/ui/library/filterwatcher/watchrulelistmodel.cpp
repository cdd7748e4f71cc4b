/*
 * Shows the watch rules as rows and keeps, apart from them, the raw text typed into a rule's name
 * field. setTypedName stores that text under the rule's id, setRules drops the texts that no
 * longer fit the new rules before it syncs the rows, and data chooses between typed and stored
 * text when the role is read. The typed text is display state only and is never written into a
 * rule.
 */
#include "ui/library/filterwatcher/watchrulelistmodel.h"

#include "ui/library/records/librarytext.h"
#include "ui/viewstate/rowsync.h"

WatchRuleListModel::WatchRuleListModel(QObject* parent)
    : RowListModel(parent) {}

void WatchRuleListModel::setRules(const QList<WatchRule>& rules) {
    // Taken before the sync, which changes the rows count() reads, so countChanged is left out
    // when the rules change but their number does not.
    const int before = count();
    for (auto typed = m_typed.begin(); typed != m_typed.end();) {
        const auto rule = std::find_if(rules.begin(), rules.end(),
                                       [&](const WatchRule& each) { return each.id == typed.key(); });
        // Forgotten once the rule is gone or renamed elsewhere.
        if (rule == rules.end() || storedWatchName(*typed) != rule->name)
            typed = m_typed.erase(typed);
        else
            ++typed;
    }
    syncKeyedRows(*this, rules, [](const WatchRule& rule) { return rule.id; });
    if (count() != before)
        emit countChanged();
}

// Emits nothing, so the text shows when NameTextRole is next read. A setRules that carries a
// different name in the meantime erases it.
void WatchRuleListModel::setTypedName(const QString& id, const QString& text) {
    m_typed.insert(id, text);
}

QString WatchRuleListModel::nameTextOf(const WatchRule& rule) const {
    const auto typed = m_typed.constFind(rule.id);
    // Compared again here because a text can be set before the rule's new name arrives: "cats "
    // shows as typed once the stored name is "cats", but while that is still "dogs" the row shows
    // "dogs".
    if (typed != m_typed.constEnd() && storedWatchName(*typed) == rule.name)
        return *typed;
    return rule.name.value_or(QString());
}

QString WatchRuleListModel::detailsOf(const WatchRule& rule) {
    QStringList boards;
    for (const QString& board : rule.boards)
        boards.append(boardLabel(board));
    return boards.join(QStringLiteral(", ")) + QStringLiteral(" · ") + QString::number(rule.matchCount) +
           QStringLiteral(" matches");
}

QVariant WatchRuleListModel::data(const QModelIndex& index, int role) const {
    const WatchRule* rule = rowAt(index);
    if (rule == nullptr)
        return {};
    switch (role) {
    case RuleIdRole:
        return rule->id;
    case NameTextRole:
        return nameTextOf(*rule);
    case PatternLabelRole:
        return QLatin1Char('/') + rule->pattern + QStringLiteral("/i");
    case DetailsRole:
        return detailsOf(*rule);
    case RuleEnabledRole:
        return rule->enabled;
    case StatusTextRole:
        return rule->enabled ? QStringLiteral("Active") : QStringLiteral("Paused");
    case SwitchedOffRole:
        return rule->switchedOff;
    default:
        return {};
    }
}

QHash<int, QByteArray> WatchRuleListModel::roleNames() const {
    return {
        {RuleIdRole, "ruleId"},          {NameTextRole, "nameText"},       {PatternLabelRole, "patternLabel"},
        {DetailsRole, "details"},        {RuleEnabledRole, "ruleEnabled"}, {StatusTextRole, "statusText"},
        {SwitchedOffRole, "switchedOff"}};
}
