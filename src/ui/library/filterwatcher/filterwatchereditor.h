#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class FilterWatcherStore;

// The view state of the filter watcher view ("/filter-watcher"), kept while its view lives: the
// "Add Saved Search" box (name, pattern, board choice), the board chips on offer and every text of
// the view that depends on state (tab labels, "Last scan: ...", the scan button). The view binds to
// it and calls the store's actions.
class FilterWatcherEditor : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by a store")
    // The add box.
    Q_PROPERTY(QString draftName READ draftName WRITE setDraftName NOTIFY draftChanged)
    Q_PROPERTY(QString draftPattern READ draftPattern WRITE setDraftPattern NOTIFY draftChanged)
    Q_PROPERTY(QStringList chosenBoards READ chosenBoards NOTIFY draftChanged)
    Q_PROPERTY(QString boardsLabel READ boardsLabel NOTIFY draftChanged)
    // The engine's message while the pattern is not an expression it takes, else "".
    Q_PROPERTY(QString patternError READ patternError NOTIFY draftChanged)
    Q_PROPERTY(bool canAdd READ canAdd NOTIFY draftChanged)
    // [{boardId, label, chosen}], in the board list's order, at most 40.
    Q_PROPERTY(QVariantList boardChips READ boardChips NOTIFY boardChipsChanged)
    // The header.
    Q_PROPERTY(QString lastScanText READ lastScanText NOTIFY scanStateChanged)
    Q_PROPERTY(QString scanButtonText READ scanButtonText NOTIFY scanStateChanged)
    Q_PROPERTY(bool canScan READ canScan NOTIFY scanStateChanged)
    Q_PROPERTY(bool showEnableAlerts READ showEnableAlerts NOTIFY alertsChanged)
    // The tabs.
    Q_PROPERTY(QString matchesTabText READ matchesTabText NOTIFY countsChanged)
    Q_PROPERTY(QString patternsTabText READ patternsTabText NOTIFY countsChanged)
public:
    static constexpr int maxOfferedBoards = 40;
    // How often "Last scan: ..." is read again while the view is open.
    static constexpr int clockRefreshMs = 30000;

    FilterWatcherEditor(FilterWatcherStore* store, QObject* parent = nullptr);

    [[nodiscard]] QString draftName() const { return m_draftName; }
    [[nodiscard]] QString draftPattern() const { return m_draftPattern; }
    [[nodiscard]] QStringList chosenBoards() const { return m_chosen; }
    [[nodiscard]] QString boardsLabel() const;
    [[nodiscard]] QString patternError() const;
    [[nodiscard]] bool canAdd() const;
    [[nodiscard]] QVariantList boardChips() const;
    // The ids the chips offer: the board list in its order without the boards that are not work-safe
    // while NSFW boards are off, at most 40.
    [[nodiscard]] QStringList offeredBoards() const;
    [[nodiscard]] QString lastScanText() const;
    [[nodiscard]] QString scanButtonText() const;
    [[nodiscard]] bool canScan() const;
    [[nodiscard]] bool showEnableAlerts() const;
    [[nodiscard]] QString matchesTabText() const;
    [[nodiscard]] QString patternsTabText() const;

    void setDraftName(const QString& name);
    void setDraftPattern(const QString& pattern);

    // Adds or removes a board from the choice; an 11th board is ignored.
    Q_INVOKABLE void toggleBoard(const QString& boardId);
    // Adds the draft (trimmed pattern, chosen boards, trimmed name) and empties the box; nothing while
    // the pattern is blank or refused or no board is chosen. Returns whether it added.
    Q_INVOKABLE bool add();
    // A rule's name field was edited: the rule is renamed and the field keeps the text as typed.
    Q_INVOKABLE void editName(const QString& ruleId, const QString& text);
    Q_INVOKABLE void scanNow();
    Q_INVOKABLE void enableAlerts();

signals:
    void draftChanged();
    void boardChipsChanged();
    void scanStateChanged();
    void alertsChanged();
    void countsChanged();

private:
    QPointer<FilterWatcherStore> m_store;
    QString m_draftName;
    QString m_draftPattern;
    QStringList m_chosen;
    QTimer m_clock;
};
