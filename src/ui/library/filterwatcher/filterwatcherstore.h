#pragma once

#include "host/qmlinstances.h"
#include "storage/persistedstore.h"
#include "ui/library/filterwatcher/watchrecords.h"
#include "ui/library/records/storedrecords.h"

#include <QFuture>
#include <QList>
#include <QPromise>
#include <QSet>
#include <QStringList>
#include <QtQmlIntegration/qqmlintegration.h>
#include <boost/json/array.hpp>
#include <qcoro/qcorotask.h>

class ApiClient;
class CatalogStore;
class FilterWatcherEditor;
class HitNotifier;
class Post;
class SettingsStore;
class SiteConfig;
class WatchMatchListModel;
class WatchRuleListModel;

// What the filter watcher reads and calls besides its own state. Each may be null: without an API
// client a scan reads no catalog, without settings it reads the default site without NSFW boards,
// without site settings hits carry no thumbnail, without a notifier nothing is shown, and without the
// catalog store the view offers no boards.
struct FilterWatcherServices {
    ApiClient* api = nullptr;
    const SiteConfig* sites = nullptr;
    SettingsStore* settings = nullptr;
    CatalogStore* catalogs = nullptr;
    HitNotifier* notifier = nullptr;
};

// The filter-watcher store "ostrivane-filter-watcher-v1": saved searches (watch rules) that scan the
// catalogs of chosen boards for threads whose opening post matches a regular expression, the inbox of
// hits, and a desktop notification for new hits.
//
// State: `patterns` (in the order added, at most 20), `matches` (newest first, at most 200 in memory),
// `lastScanAt` (epoch ms of the last completed scan, 0 = never) and `scanning`. Saved: `patterns`
// whole, the first 50 `matches` and `lastScanAt`; `scanning` never.
//
// A rule's pattern is an ECMAScript expression searched case-insensitively with the content filters'
// engine and bounds (FilterRegex through the process-wide FilterRegexCache). The keys of threads
// already reported (rule id + ":" + board id + ":" + thread number) are saved with the state, so a
// thread is reported once, across restarts. They are bounded: a key goes when its thread has left a
// catalog that was read, when its rule is removed, and past the newest 2000.
class FilterWatcherStore : public PersistedStore {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("ui/library/filterwatcher/filterwatchereditor.h")
    Q_MOC_INCLUDE("ui/library/filterwatcher/hitnotifier.h")
    Q_MOC_INCLUDE("ui/library/filterwatcher/watchmatchlistmodel.h")
    Q_MOC_INCLUDE("ui/library/filterwatcher/watchrulelistmodel.h")
    Q_PROPERTY(WatchRuleListModel* patterns READ patternsModel CONSTANT)
    Q_PROPERTY(WatchMatchListModel* matches READ matchesModel CONSTANT)
    Q_PROPERTY(int patternCount READ patternCount NOTIFY patternsChanged)
    Q_PROPERTY(bool hasEnabledPattern READ hasEnabledPattern NOTIFY patternsChanged)
    Q_PROPERTY(int matchCount READ matchCount NOTIFY matchesChanged)
    Q_PROPERTY(int unseenCount READ unseenCount NOTIFY matchesChanged)
    Q_PROPERTY(double lastScanAt READ lastScanAtValue NOTIFY lastScanAtChanged)
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(HitNotifier* notifier READ notifier CONSTANT)
public:
    static FilterWatcherStore* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<FilterWatcherStore>(engine);
    }
    static const QString storeName; // "ostrivane-filter-watcher-v1"
    static constexpr int maxPatterns = 20;
    static constexpr int maxBoardsPerPattern = 10;
    static constexpr int maxMatches = 200;
    static constexpr int savedMatches = 50;
    static constexpr int snippetLength = 120;
    static constexpr int maxReportedKeys = 2000;

    FilterWatcherStore(PersistenceAdapter* storage, FilterWatcherServices services, QObject* parent = nullptr,
                       EpochClock clock = systemClock());
    ~FilterWatcherStore() override;

    [[nodiscard]] const QList<WatchRule>& rules() const { return m_rules; }
    [[nodiscard]] const QList<WatchMatch>& matchList() const { return m_matches; }
    [[nodiscard]] qint64 lastScanAt() const { return m_lastScanAt; }
    [[nodiscard]] bool scanning() const { return m_scanning; }
    [[nodiscard]] int patternCount() const { return int(m_rules.size()); }
    [[nodiscard]] int matchCount() const { return int(m_matches.size()); }
    [[nodiscard]] int unseenCount() const;
    [[nodiscard]] bool hasEnabledPattern() const;
    [[nodiscard]] const QSet<QString>& reportedMatchKeys() const { return m_reported; }
    [[nodiscard]] WatchRuleListModel* patternsModel() const { return m_rulesModel; }
    [[nodiscard]] WatchMatchListModel* matchesModel() const { return m_matchesModel; }
    [[nodiscard]] HitNotifier* notifier() const { return m_services.notifier; }
    [[nodiscard]] const FilterWatcherServices& services() const { return m_services; }
    // Replaces the notifier (tests); set it before any view is made.
    void setNotifier(HitNotifier* notifier) { m_services.notifier = notifier; }
    [[nodiscard]] qint64 now() const { return m_clock(); }

    // Nothing when 20 rules exist already. Otherwise appends an enabled rule with a new id, the name
    // trimmed (absent when empty), the pattern as passed and the first 10 boards.
    Q_INVOKABLE void addPattern(const QString& pattern, const QStringList& boards, const QString& name = {});
    // The name becomes the trimmed text, or absent when that is empty.
    Q_INVOKABLE void renamePattern(const QString& id, const QString& name);
    // Removes the rule; its hits stay in the inbox.
    Q_INVOKABLE void removePattern(const QString& id);
    Q_INVOKABLE void togglePattern(const QString& id);
    // Switches the expression of a rule that was switched off for being too slow on again.
    Q_INVOKABLE void resumePattern(const QString& id);
    Q_INVOKABLE void clearMatches();
    Q_INVOKABLE void markMatchSeen(const QString& id);
    Q_INVOKABLE void markAllSeen();

    // Runs one scan (see scanAllTask).
    Q_INVOKABLE void scanAll();
    // One scan: waits for the saved state (rules and reported keys) to be loaded first, so nothing
    // reported before is reported again. Returns at once while a scan runs or when no rule is
    // enabled. Otherwise requests the
    // catalogs of the enabled rules' boards at the same time from the currently selected site, skips
    // the boards that fail, searches every opening post with every enabled rule listing its board,
    // raises one notification for the new hits and applies them, the rule counters and lastScanAt in
    // one change. Completes when the scan has been applied; never fails. A store destroyed meanwhile
    // (the window closed) drops the answers: what was saved before stays as it was.
    QCoro::Task<> scanAllTask();

    // The view state of a filter watcher view, owned by owner and gone with it.
    Q_INVOKABLE FilterWatcherEditor* createEditor(QObject* owner);

    // The rules as saved (the backup export reads them).
    [[nodiscard]] boost::json::array patternsJson() const;

    // The notification of new hits (in the order found) given the rules as they were when the scan
    // started: "Saved search hit: /g/" for one hit, else "<n> saved search hits"; and the rule's name
    // (or pattern) + " matched No." + thread number, or "Matched No." + thread number when the first
    // hit's rule is not among them.
    [[nodiscard]] static QString notificationTitle(const QList<WatchMatch>& hits);
    [[nodiscard]] static QString notificationBody(const QList<WatchMatch>& hits,
                                                  const QList<WatchRule>& rules);
    // The text a rule searches: decoded subject, one blank, plain text of the comment.
    [[nodiscard]] static QString threadText(const Post& op);

    // PersistedStore: {"patterns": [...], "matches": [...], "lastScanAt": n, "scanning": bool,
    // "reportedMatchKeys": [oldest ... newest]}.
    [[nodiscard]] boost::json::object state() const override;

signals:
    void patternsChanged();
    void matchesChanged();
    void lastScanAtChanged();
    void scanningChanged();

protected:
    void setState(boost::json::object next) override;
    // patterns, the first 50 matches, lastScanAt, reportedMatchKeys.
    [[nodiscard]] boost::json::object partialize(boost::json::object state) const override;
    void afterLoad(const QString& error) override;

private:
    enum Part { Patterns = 1, Matches = 2, LastScan = 4, Scanning = 8 };

    [[nodiscard]] double lastScanAtValue() const { return double(m_lastScanAt); }
    [[nodiscard]] int ruleIndex(const QString& id) const;
    [[nodiscard]] WatchMatch hitOf(const WatchRule& rule, const QString& boardId, const Post& op,
                                   const QString& snippet, qint64 now) const;
    void setScanning(bool scanning);
    void report(const QString& key);
    // Drops the keys of a board's threads that are no longer in its catalog.
    void forgetGoneThreads(const QString& board, const QSet<qint64>& threads);
    void forgetRule(const QString& id);
    void refreshModels();
    // The rules model, with whether each rule's expression is switched off.
    void refreshRules();
    // Refreshes the models, notifies the changed parts and saves.
    void commit(int parts);

    FilterWatcherServices m_services;
    EpochClock m_clock;
    QList<WatchRule> m_rules;
    QList<WatchMatch> m_matches;
    qint64 m_lastScanAt = 0;
    bool m_scanning = false;
    QSet<QString> m_reported;
    QStringList m_reportedOrder; // oldest first
    QPromise<void> m_loadPromise;
    QFuture<void> m_loaded;
    WatchRuleListModel* m_rulesModel;
    WatchMatchListModel* m_matchesModel;
};
