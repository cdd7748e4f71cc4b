/*
 * Scans the catalogs of the boards that saved searches name and records matching threads as hits,
 * skipping those whose key of rule, board and thread is already known. Edits and a finished scan
 * change the members first and then call commit(), which refreshes the list models, emits the
 * signals and saves; loaded data enters through setState() instead. A scan is a coroutine that
 * waits for the load, so that earlier keys are in place. m_reported answers lookups and
 * m_reportedOrder holds the same keys from oldest to newest, so the two must change together.
 */
#include "ui/library/filterwatcher/filterwatcherstore.h"

#include "host/json.h"
#include "host/logging.h"
#include "sites/apiclient.h"
#include "sites/siteconfig.h"
#include "sites/textformat.h"
#include "ui/library/filters/filterregex.h"
#include "ui/library/filters/filterregexcache.h"
#include "ui/library/filterwatcher/filterwatchereditor.h"
#include "ui/library/filterwatcher/hitnotifier.h"
#include "ui/library/filterwatcher/watchmatchlistmodel.h"
#include "ui/library/filterwatcher/watchrulelistmodel.h"
#include "ui/library/records/librarytext.h"
#include "ui/settings/settingsstore.h"

#include <QHash>
#include <QPointer>
#include <QQmlEngine>
#include <qcoro/qcorofuture.h>

#include <exception>
#include <limits>
#include <vector>

const QString FilterWatcherStore::storeName = QStringLiteral("ostrivane-filter-watcher-v1");

namespace {

template <typename Record>
QList<Record> recordsOf(const boost::json::object& state, std::string_view field, qsizetype limit) {
    QList<Record> records;
    for (const auto& json : recordsAt(state, field, FilterWatcherStore::storeName)) {
        // Reading stops at the limit and keeps the front of the list; for matches that front is
        // the newest, since scans put new hits first.
        if (records.size() >= limit)
            break;
        records.append(Record::fromJson(json));
    }
    return records;
}

template <typename Record>
boost::json::array arrayOf(const QList<Record>& records, qsizetype limit) {
    boost::json::array array;
    const qsizetype count = std::min(limit, records.size());
    array.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        array.push_back(records.at(i).toJson());
    return array;
}

QString reportedKey(const QString& ruleId, const QString& board, qint64 threadNo) {
    // The layout is relied on elsewhere: forgetRule() matches the part up to the first colon,
    // forgetGoneThreads() takes the key apart at its first and last colon, and the scan builds the
    // same string from the rule id and a suffix. Rule "k3x", board "g" and thread 100 give
    // "k3x:g:100".
    return ruleId + u':' + board + u':' + QString::number(threadNo);
}

} // namespace

FilterWatcherStore::FilterWatcherStore(PersistenceAdapter* storage, FilterWatcherServices services,
                                       QObject* parent, EpochClock clock)
    : PersistedStore(storeName, storage, parent)
    , m_services(services)
    , m_clock(std::move(clock))
    , m_rulesModel(new WatchRuleListModel(this))
    , m_matchesModel(new WatchMatchListModel([this] { return m_clock(); }, this)) {
    // The promise is started here and finished in afterLoad(); scans asked for in between wait on
    // its future.
    m_loadPromise.start();
    m_loaded = m_loadPromise.future();
    // A rule whose expression went off says so on its row.
    connect(&FilterRegexCache::instance(), &FilterRegexCache::switchedOff, this, [this](const QString& key) {
        // The cache serves more than this store's rules, so the key is compared with those of the
        // present rules before the rows are rebuilt.
        const bool ours = std::any_of(m_rules.begin(), m_rules.end(), [&key](const WatchRule& rule) {
            return FilterRegexCache::keyOf(rule.id, rule.pattern, false) == key;
        });
        if (ours)
            refreshRules();
    });
}

FilterWatcherStore::~FilterWatcherStore() = default;

int FilterWatcherStore::unseenCount() const {
    return int(
        std::count_if(m_matches.begin(), m_matches.end(), [](const WatchMatch& hit) { return !hit.seen; }));
}

bool FilterWatcherStore::hasEnabledPattern() const {
    return std::any_of(m_rules.begin(), m_rules.end(), [](const WatchRule& rule) { return rule.enabled; });
}

int FilterWatcherStore::ruleIndex(const QString& id) const {
    for (qsizetype i = 0; i < m_rules.size(); ++i)
        if (m_rules.at(i).id == id)
            return int(i);
    return -1;
}

void FilterWatcherStore::addPattern(const QString& pattern, const QStringList& boards, const QString& name) {
    // At the limit the call does nothing: no rule is dropped to make room.
    if (m_rules.size() >= maxPatterns)
        return;
    WatchRule rule;
    // One clock reading serves both as creation time and as the base of the id.
    rule.createdAt = m_clock();
    rule.id = newWatchId(rule.createdAt);
    rule.name = storedWatchName(name);
    // The pattern is stored as given, without compiling it; a scan passes over a rule whose
    // pattern does not compile.
    rule.pattern = pattern;
    rule.boards = boards.mid(0, maxBoardsPerPattern);
    rule.enabled = true;
    rule.matchCount = 0;
    m_rules.append(std::move(rule));
    commit(Patterns);
}

void FilterWatcherStore::renamePattern(const QString& id, const QString& name) {
    const int at = ruleIndex(id);
    if (at < 0)
        return;
    // The comparison uses the form that would be stored, so an edit that comes down to the same
    // stored name causes no save and no signal.
    auto stored = storedWatchName(name);
    if (m_rules.at(at).name == stored)
        return;
    m_rules[at].name = std::move(stored);
    commit(Patterns);
}

void FilterWatcherStore::removePattern(const QString& id) {
    if (m_rules.removeIf([&](const WatchRule& rule) { return rule.id == id; }) == 0)
        return;
    // The keys go before commit(), which saves them along with the rules. Hits of the removed rule
    // stay in the inbox.
    forgetRule(id);
    commit(Patterns);
}

void FilterWatcherStore::togglePattern(const QString& id) {
    const int at = ruleIndex(id);
    if (at < 0)
        return;
    // The rule's reported keys are kept while it is off, so turning it on again does not bring
    // back threads it has already reported.
    m_rules[at].enabled = !m_rules.at(at).enabled;
    commit(Patterns);
}

void FilterWatcherStore::resumePattern(const QString& id) {
    const int at = ruleIndex(id);
    if (at < 0)
        return;
    const auto regex = FilterRegexCache::instance().lookup(id, m_rules.at(at).pattern, false);
    // Only an expression that was switched off needs resuming; a pattern that does not compile
    // gives null.
    if (regex == nullptr || !regex->exceeded())
        return;
    // The switched-off state belongs to the cached expression, not to the rule, so refreshing the
    // rows is enough and nothing is saved.
    regex->resume();
    refreshRules();
}

void FilterWatcherStore::clearMatches() {
    if (m_matches.isEmpty())
        return;
    // The reported keys stay, so the next scan does not fill the inbox again with the hits just
    // cleared.
    m_matches.clear();
    commit(Matches);
}

void FilterWatcherStore::markMatchSeen(const QString& id) {
    bool changed = false;
    for (WatchMatch& hit : m_matches) {
        if (hit.id == id && !hit.seen) {
            hit.seen = true;
            changed = true;
        }
    }
    // Saves and signals only on a real change; marking a seen or unknown hit does nothing.
    if (changed)
        commit(Matches);
}

void FilterWatcherStore::markAllSeen() {
    bool changed = false;
    for (WatchMatch& hit : m_matches) {
        // The old flag has to be read before the next line overwrites it, or no change would ever
        // be noticed.
        changed = changed || !hit.seen;
        hit.seen = true;
    }
    if (changed)
        commit(Matches);
}

void FilterWatcherStore::scanAll() {
    // The task is not kept: the coroutine runs up to its first wait, this call returns, and the
    // rest follows from the event loop.
    scanAllTask();
}

QString FilterWatcherStore::threadText(const Post& op) {
    // Subject and comment are joined by one space, so a pattern can span both; with an empty
    // subject the text begins with that space.
    return decodeEntities(op.sub()) + u' ' + plainTextOf(op.com());
}

QString FilterWatcherStore::notificationTitle(const QList<WatchMatch>& hits) {
    // One hit on board "g" gives "Saved search hit: /g/", three hits give "3 saved search hits".
    if (hits.size() == 1)
        return QStringLiteral("Saved search hit: /") + hits.first().boardId + u'/';
    return QString::number(hits.size()) + QStringLiteral(" saved search hits");
}

QString FilterWatcherStore::notificationBody(const QList<WatchMatch>& hits, const QList<WatchRule>& rules) {
    if (hits.isEmpty())
        return {};
    // Only the first hit is named, whatever their number; the title carries the count.
    const WatchMatch& first = hits.first();
    const QString number = QString::number(first.threadNo);
    for (const WatchRule& rule : rules)
        if (rule.id == first.patternId)
            return rule.label() + QStringLiteral(" matched No.") + number;
    // Reached when the given rules do not include the hit's rule.
    return QStringLiteral("Matched No.") + number;
}

WatchMatch FilterWatcherStore::hitOf(const WatchRule& rule, const QString& boardId, const Post& op,
                                     const QString& snippet, qint64 now) const {
    WatchMatch hit;
    hit.id = newWatchId(now);
    hit.patternId = rule.id;
    hit.boardId = boardId;
    hit.threadNo = op.no();
    hit.subject = decodeEntities(op.sub());
    hit.snippet = snippet;
    // The thumbnail address stays empty when the post has no image name or there is no site
    // service to build the address.
    if (const QString tim = op.tim(); !tim.isEmpty() && m_services.sites != nullptr)
        hit.thumbnailUrl = m_services.sites->thumbnailUrl(boardId, tim, op.archiveThumbUrl());
    hit.matchedAt = now;
    hit.seen = false;
    return hit;
}

QCoro::Task<> FilterWatcherStore::scanAllTask() {
    // The store can be destroyed during any wait below, so this guarded pointer is tested before
    // members are used again.
    QPointer<FilterWatcherStore> self(this);
    // The shell asks for the first scan as it starts: the saved keys must be in before anything
    // can be reported. A store destroyed before its load cancels the wait.
    if (!m_loaded.isFinished()) {
        // A local copy of the future lives in the coroutine's frame, so it outlasts the store
        // whose member it came from.
        QFuture<void> loaded = m_loaded;
        co_await loaded;
        if (self == nullptr)
            co_return;
    }
    // Tested after the wait, not before: two calls made during the load both resume here, and the
    // second must find the first one's flag.
    if (m_scanning)
        co_return;
    // Copies, not references: the user can edit or remove rules during the waits, and the pointers
    // in `listing` further down need a list that does not change.
    QList<WatchRule> enabled;
    for (const WatchRule& rule : std::as_const(m_rules))
        if (rule.enabled)
            enabled.append(rule);
    if (enabled.isEmpty())
        co_return;

    setScanning(true);
    try {
        // Kept for the notification, so a rule removed during the scan can still be named in it.
        const QList<WatchRule> rulesAtStart = m_rules;
        // The rules keep no site: every board is read from the site selected now.
        const bool showNsfw = m_services.settings != nullptr && m_services.settings->showNsfw();
        const QString site =
            m_services.settings != nullptr ? m_services.settings->selectedSource() : QStringLiteral("4chan");
        // Boards shared by several rules are listed once, so each catalog is requested once per
        // scan: rules on {g, v} and {v, a} give g, v, a.
        QStringList boards;
        for (const WatchRule& rule : std::as_const(enabled))
            for (const QString& board : rule.boards)
                if (!boards.contains(board))
                    boards.append(board);

        // Every request starts now (tasks run eagerly); the answers are collected after all settled.
        std::vector<QCoro::Task<Fetched<QList<Post>>>> requests;
        requests.reserve(size_t(boards.size()));
        // Without an API client there are no answers; the scan then finds nothing but still ends
        // normally and sets its time.
        if (ApiClient* api = m_services.api)
            for (const QString& board : std::as_const(boards))
                requests.push_back(api->fetchCatalogPosts(board, showNsfw, site));
        QList<Fetched<QList<Post>>> answers;
        // Awaiting in request order keeps answers.at(b) paired with boards.at(b). The loop touches
        // only locals, so one test of `self` after it is enough.
        for (auto& request : requests) {
            Fetched<QList<Post>> answer = co_await request;
            answers.append(std::move(answer));
        }
        if (self == nullptr)
            co_return; // the UI layer is gone; what it saved stays as it was

        // All hits of a scan share this time, as do lastMatchAt and m_lastScanAt.
        const qint64 now = m_clock();
        QList<WatchMatch> hits;
        QHash<QString, qint64> hitsPerRule;
        auto& cache = FilterRegexCache::instance();
        for (qsizetype b = 0; b < answers.size(); ++b) {
            // A failed board is skipped whole: its keys stay, and the other boards are still
            // scanned.
            if (!answers.at(b).ok()) {
                qCDebug(lcStore).noquote()
                    << "filter watcher skipped /" + boards.at(b) + "/:" << answers.at(b).error;
                continue;
            }
            const QString& board = boards.at(b);
            // An empty catalog is not taken as proof that its threads are gone; otherwise every
            // key of the board would be dropped and the same threads reported again later.
            if (!answers.at(b).value.isEmpty()) {
                QSet<qint64> threads;
                for (const Post& op : answers.at(b).value)
                    threads.insert(op.no());
                forgetGoneThreads(board, threads);
            }
            QList<const WatchRule*> listing;
            for (const WatchRule& rule : std::as_const(enabled))
                if (rule.boards.contains(board))
                    listing.append(&rule);
            for (const Post& op : answers.at(b).value) {
                QString text;
                QString plain;
                // The text is decoded at most once per thread, and only when a rule really has to
                // test it; threads already reported to every listed rule cost just the key
                // lookups.
                bool prepared = false;
                const QString keySuffix = u':' + board + u':' + QString::number(op.no());
                for (const WatchRule* rule : std::as_const(listing)) {
                    const QString key = rule->id + keySuffix;
                    if (m_reported.contains(key))
                        continue;
                    // A pattern that does not compile is skipped; its key is not recorded.
                    const auto regex = cache.lookup(rule->id, rule->pattern, false);
                    if (regex == nullptr)
                        continue;
                    if (!prepared) {
                        plain = plainTextOf(op.com());
                        text = FilterRegex::validText(decodeEntities(op.sub()) + u' ' + plain);
                        prepared = true;
                    }
                    // A thread that does not match leaves no key, so the next scan tests it again,
                    // for instance after its text has changed.
                    if (!regex->matches(text))
                        continue;
                    // Recorded as soon as it matches, so the same thread cannot hit twice for this
                    // rule within the scan either.
                    report(key);
                    hits.append(hitOf(*rule, board, op, plain.left(snippetLength), now));
                    ++hitsPerRule[rule->id];
                }
            }
        }

        // A scan without hits announces only its time and its end; the rules and matches are left
        // alone.
        int parts = LastScan | Scanning;
        if (!hits.isEmpty()) {
            if (HitNotifier* notifier = m_services.notifier;
                notifier != nullptr && notifier->available() && notifier->permitted())
                notifier->show(notificationTitle(hits), notificationBody(hits, rulesAtStart));
            // New hits go in front and earlier ones fill what is left up to maxMatches, so the
            // oldest fall out first.
            QList<WatchMatch> matches = hits;
            matches.reserve(std::min<qsizetype>(maxMatches, hits.size() + m_matches.size()));
            for (const WatchMatch& earlier : std::as_const(m_matches)) {
                if (matches.size() >= maxMatches)
                    break;
                matches.append(earlier);
            }
            // Needed when the new hits alone exceed the limit: the loop above then adds nothing,
            // but nothing has cut the list yet.
            if (matches.size() > maxMatches)
                matches.resize(maxMatches);
            m_matches = std::move(matches);
            // The totals go into the live rules, not the copies made at the start, so edits made
            // during the scan survive and a rule removed meanwhile is simply not found.
            for (WatchRule& rule : m_rules) {
                if (const qint64 found = hitsPerRule.value(rule.id); found > 0) {
                    rule.matchCount += found;
                    rule.lastMatchAt = now;
                }
            }
            parts |= Patterns | Matches;
        }
        m_lastScanAt = now;
        // Set directly, without setScanning(), so that all members are final before commit() sends
        // the signals, and scanningChanged() comes just once.
        m_scanning = false;
        commit(parts);
    } catch (const std::exception& error) {
        qCWarning(lcStore).noquote() << "a filter watcher scan failed:" << error.what();
    }
    // A scan that failed as a whole only clears `scanning`.
    if (self != nullptr && m_scanning)
        setScanning(false);
}

FilterWatcherEditor* FilterWatcherStore::createEditor(QObject* owner) {
    auto* editor = new FilterWatcherEditor(this, owner);
    // The editor is handed to QML but belongs to its C++ owner; with this the QML garbage
    // collector does not delete it.
    QQmlEngine::setObjectOwnership(editor, QQmlEngine::CppOwnership);
    return editor;
}

boost::json::array FilterWatcherStore::patternsJson() const {
    return arrayOf(m_rules, m_rules.size());
}

boost::json::object FilterWatcherStore::state() const {
    boost::json::array keys;
    // Keys are written oldest first. setState() feeds them back through report() in that order,
    // which preserves their age for the limit.
    keys.reserve(size_t(m_reportedOrder.size()));
    for (const QString& key : m_reportedOrder)
        keys.push_back(json::fromQString(key));
    return {{"patterns", patternsJson()},
            {"matches", arrayOf(m_matches, m_matches.size())},
            {"lastScanAt", m_lastScanAt},
            {"scanning", m_scanning},
            {"reportedMatchKeys", std::move(keys)}};
}

boost::json::object FilterWatcherStore::partialize(boost::json::object state) const {
    // The saved form is built from nothing, so a field of the state that is not copied here, such
    // as `scanning`, is not part of it.
    boost::json::object saved;
    saved["patterns"] = std::move(state["patterns"]);
    boost::json::array matches;
    if (auto* all = state.if_contains("matches"); all != nullptr && all->is_array()) {
        auto& list = all->get_array();
        // The list starts with the newest hits, so the cut drops the oldest. Items are moved out
        // of the state, which this function owns as a by-value parameter.
        for (size_t i = 0; i < list.size() && i < size_t(savedMatches); ++i)
            matches.push_back(std::move(list[i]));
    }
    saved["matches"] = std::move(matches);
    saved["lastScanAt"] = std::move(state["lastScanAt"]);
    saved["reportedMatchKeys"] = std::move(state["reportedMatchKeys"]);
    return saved;
}

void FilterWatcherStore::afterLoad(const QString& error) {
    Q_UNUSED(error);
    // Finished whether or not the load reported an error; otherwise a scan that waits for the load
    // would not resume.
    m_loadPromise.finish();
}

void FilterWatcherStore::setState(boost::json::object next) {
    m_rules = recordsOf<WatchRule>(next, "patterns", std::numeric_limits<qsizetype>::max());
    m_matches = recordsOf<WatchMatch>(next, "matches", maxMatches);
    m_lastScanAt = timeAt(next, "lastScanAt");
    // Both containers are emptied together and refilled through report(), which drops duplicates
    // and applies the limit. The saved keys go in first; the loop over the matches then runs
    // backwards, since they are stored newest first and the keys must go in oldest first.
    m_reported.clear();
    m_reportedOrder.clear();
    if (const auto* keys = next.if_contains("reportedMatchKeys"); keys != nullptr && keys->is_array())
        for (const auto& key : keys->get_array())
            if (key.is_string())
                report(json::toQString(key.get_string()));
    // A file written before the keys were kept: the hits in its inbox have been reported.
    for (auto hit = m_matches.crbegin(); hit != m_matches.crend(); ++hit)
        report(reportedKey(hit->patternId, hit->boardId, hit->threadNo));
    // `scanning` is the store's own: a load never starts or ends a scan.
    refreshModels();
    // The members and models are all replaced before the first signal, so a listener sees one
    // consistent state. Nothing is saved here.
    emit patternsChanged();
    emit matchesChanged();
    emit lastScanAtChanged();
}

void FilterWatcherStore::setScanning(bool scanning) {
    if (m_scanning == scanning)
        return;
    m_scanning = scanning;
    emit scanningChanged();
}

void FilterWatcherStore::report(const QString& key) {
    // A known key keeps its old place in the order; reporting it again does not make it younger.
    if (key.isEmpty() || m_reported.contains(key))
        return;
    m_reported.insert(key);
    m_reportedOrder.append(key);
    if (m_reportedOrder.size() > maxReportedKeys) {
        // The oldest keys go first, from the set and then from the list; one key over the limit
        // removes just the first entry.
        const qsizetype excess = m_reportedOrder.size() - maxReportedKeys;
        for (qsizetype i = 0; i < excess; ++i)
            m_reported.remove(m_reportedOrder.at(i));
        m_reportedOrder.remove(0, excess);
    }
}

void FilterWatcherStore::forgetGoneThreads(const QString& board, const QSet<qint64>& threads) {
    // The colons on both sides make the board match whole: ":a:" does not fit a key of board "an".
    const QString infix = u':' + board + u':';
    m_reportedOrder.removeIf([&](const QString& key) {
        // rule id (base 36, no colon) ":" board ":" thread number
        const qsizetype first = key.indexOf(u':');
        // In "k3x:g:100" the colons are at 3 and 5, so the middle part taken below is ":g:" and
        // the rest is the thread number.
        const qsizetype last = key.lastIndexOf(u':');
        if (first < 0 || last <= first || QStringView(key).mid(first, last - first + 1) != infix)
            return false;
        bool number = false;
        const qint64 thread = QStringView(key).mid(last + 1).toLongLong(&number);
        // A key whose last part is not a number is kept, as is one whose thread is still in the
        // catalog.
        if (!number || threads.contains(thread))
            return false;
        // The set is updated inside the predicate, so it loses exactly the keys that leave the
        // list.
        m_reported.remove(key);
        return true;
    });
}

void FilterWatcherStore::forgetRule(const QString& id) {
    // The colon ends the id, so removing rule "k3" leaves the keys of rule "k3x" alone.
    const QString prefix = id + u':';
    m_reportedOrder.removeIf([&](const QString& key) {
        if (!key.startsWith(prefix))
            return false;
        m_reported.remove(key);
        return true;
    });
}

void FilterWatcherStore::refreshRules() {
    // The switched-off mark is set on a copy, for display; m_rules, from which the state is built,
    // does not receive it.
    QList<WatchRule> shown = m_rules;
    auto& cache = FilterRegexCache::instance();
    for (WatchRule& rule : shown) {
        const auto regex = cache.lookup(rule.id, rule.pattern, false);
        rule.switchedOff = regex != nullptr && regex->exceeded();
    }
    m_rulesModel->setRules(shown);
}

void FilterWatcherStore::refreshModels() {
    refreshRules();
    // The rows name their rule as the rules are now.
    QHash<QString, QString> labels;
    // Labels are looked up anew on each refresh, so a rename also shows on older hits. A hit whose
    // rule is gone gets an empty label.
    for (const WatchRule& rule : std::as_const(m_rules))
        labels.insert(rule.id, rule.label());
    QList<WatchMatchRow> rows;
    rows.reserve(m_matches.size());
    for (const WatchMatch& hit : std::as_const(m_matches))
        rows.append({hit, labels.value(hit.patternId)});
    m_matchesModel->setMatches(rows);
}

void FilterWatcherStore::commit(int parts) {
    // The models come before the signals, so that a listener reading them finds the new rows. A
    // change of the rules alone refreshes the match rows too, because they show rule labels.
    if (parts & (Patterns | Matches))
        refreshModels();
    if (parts & Patterns)
        emit patternsChanged();
    if (parts & Matches)
        emit matchesChanged();
    if (parts & LastScan)
        emit lastScanAtChanged();
    if (parts & Scanning)
        emit scanningChanged();
    // Saves on every commit, whichever parts changed, so the members must be final before the
    // call.
    saveState();
}
