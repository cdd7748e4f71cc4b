#pragma once

#include "ui/library/filterwatcher/watchrecords.h"
#include "ui/viewstate/rowlistmodel.h"

#include <QHash>
#include <QtQmlIntegration/qqmlintegration.h>

// The rules of the filter-watcher store, in the order added, for the view's Patterns tab. A name
// being typed is shown as typed while its trimmed form is the stored name (the store keeps only
// that), so trailing blanks do not vanish under the cursor.
class WatchRuleListModel : public RowListModel<WatchRule> {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a store")
    Q_PROPERTY(int count READ count NOTIFY countChanged)
public:
    enum Role {
        RuleIdRole = Qt::UserRole + 1, ///< the rule's id
        NameTextRole,                  ///< the name field's text: as typed, else the stored name, else ""
        PatternLabelRole,              ///< "/" + pattern + "/i"
        DetailsRole,                   ///< "/g/, /v/ · 3 matches"
        RuleEnabledRole,               ///< whether the rule is scanned
        StatusTextRole,                ///< "Active" or "Paused"
        SwitchedOffRole,               ///< its expression was switched off for being too slow
    };
    Q_ENUM(Role)

    explicit WatchRuleListModel(QObject* parent = nullptr);

    [[nodiscard]] int count() const { return rowCount(); }
    void setRules(const QList<WatchRule>& rules);
    // The text of a rule's name field as the person typed it.
    void setTypedName(const QString& id, const QString& text);

    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    // "/g/, /v/ · 3 matches"
    [[nodiscard]] static QString detailsOf(const WatchRule& rule);

signals:
    void countChanged();

private:
    [[nodiscard]] QString nameTextOf(const WatchRule& rule) const;

    QHash<QString, QString> m_typed;
};
