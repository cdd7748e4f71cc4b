/*
 * Keeps the draft of a new saved search and derives the view's texts and button states from it and
 * from the store. The derived values are not cached: a getter computes its value anew, and the
 * constructor ties the signals of the store, notifier, catalogs and settings to the notify signals
 * that make the view read again. The store is held by a QPointer, so code that uses it after
 * construction checks it for null first. add() hands the draft to the store and then empties it.
 */
#include "ui/library/filterwatcher/filterwatchereditor.h"

#include "sites/catalogstore.h"
#include "sites/textformat.h"
#include "ui/library/filters/filterregex.h"
#include "ui/library/filterwatcher/filterwatcherstore.h"
#include "ui/library/filterwatcher/hitnotifier.h"
#include "ui/library/filterwatcher/watchrulelistmodel.h"
#include "ui/settings/settingsstore.h"

#include <QVariantMap>

namespace {

// ws_board 0 (or "0") marks a board that is not work-safe.
bool notWorkSafe(const Board& board) {
    return board.optionalInteger("ws_board") == 0;
}

} // namespace

FilterWatcherEditor::FilterWatcherEditor(FilterWatcherStore* store, QObject* parent)
    : QObject(parent)
    , m_store(store) {
    // The store is read here without a check, so it must not be null; its services may be missing
    // one by one.
    const FilterWatcherServices& services = store->services();
    connect(store, &FilterWatcherStore::scanningChanged, this, &FilterWatcherEditor::scanStateChanged);
    connect(store, &FilterWatcherStore::lastScanAtChanged, this, &FilterWatcherEditor::scanStateChanged);
    // canScan() depends on whether a rule is enabled, so a change of the rules has to refresh the
    // scan state as well as the counts.
    connect(store, &FilterWatcherStore::patternsChanged, this, &FilterWatcherEditor::scanStateChanged);
    connect(store, &FilterWatcherStore::patternsChanged, this, &FilterWatcherEditor::countsChanged);
    connect(store, &FilterWatcherStore::matchesChanged, this, &FilterWatcherEditor::countsChanged);
    if (services.notifier != nullptr)
        connect(services.notifier, &HitNotifier::changed, this, &FilterWatcherEditor::alertsChanged);
    if (services.catalogs != nullptr)
        connect(services.catalogs, &CatalogStore::boardsChanged, this,
                &FilterWatcherEditor::boardChipsChanged);
    if (services.settings != nullptr) {
        connect(services.settings, &SettingsStore::showNsfwChanged, this,
                &FilterWatcherEditor::boardChipsChanged);
        // The board list of the current site, loaded when nothing has loaded it yet.
        if (services.catalogs != nullptr)
            services.catalogs->fetchBoards(false, services.settings->showNsfw(),
                                           services.settings->selectedSource());
    }
    // "Last scan: 5m ago" follows the clock while the view is open.
    m_clock.setInterval(clockRefreshMs);
    // The signal carries no change of its own; it makes the view call lastScanText() again, which
    // measures the age against the store's present time.
    connect(&m_clock, &QTimer::timeout, this, &FilterWatcherEditor::scanStateChanged);
    m_clock.start();
}

QString FilterWatcherEditor::boardsLabel() const {
    return QStringLiteral("Boards to watch (") + QString::number(m_chosen.size()) +
           QStringLiteral(" selected):");
}

QString FilterWatcherEditor::patternError() const {
    const QString pattern = m_draftPattern.trimmed();
    // A blank pattern gives no message, so the untouched box shows no error; canAdd() refuses it
    // by its own check.
    if (pattern.isEmpty())
        return {};
    // Compiled as a scan compiles it: case-insensitive.
    QString error;
    if (FilterRegex::compile(pattern, false, &error) != nullptr)
        return {};
    return error;
}

bool FilterWatcherEditor::canAdd() const {
    // patternError() compiles the pattern, so it comes last and runs only when the cheap checks
    // pass.
    return !m_draftPattern.trimmed().isEmpty() && !m_chosen.isEmpty() && patternError().isEmpty();
}

QStringList FilterWatcherEditor::offeredBoards() const {
    QStringList offered;
    if (m_store == nullptr || m_store->services().catalogs == nullptr)
        return offered;
    const SettingsStore* settings = m_store->services().settings;
    // Without settings the boards that are not work-safe stay hidden.
    const bool showNsfw = settings != nullptr && settings->showNsfw();
    for (const Board& board : m_store->services().catalogs->boardList()) {
        // The limit counts boards that passed the filter, not boards looked at, so skipped boards
        // do not use up places.
        if (offered.size() >= maxOfferedBoards)
            break;
        if (!showNsfw && notWorkSafe(board))
            continue;
        offered.append(board.board());
    }
    return offered;
}

QVariantList FilterWatcherEditor::boardChips() const {
    QVariantList chips;
    for (const QString& board : offeredBoards())
        chips.append(QVariantMap{{QStringLiteral("boardId"), board},
                                 {QStringLiteral("label"), QLatin1Char('/') + board + QLatin1Char('/')},
                                 {QStringLiteral("chosen"), m_chosen.contains(board)}});
    return chips;
}

QString FilterWatcherEditor::lastScanText() const {
    // A time of 0 stands for no scan so far and gives an empty text.
    if (m_store == nullptr || m_store->lastScanAt() <= 0)
        return {};
    // The stored time is in milliseconds and is cut to seconds here: 1700000000500 becomes
    // 1700000000.
    return QStringLiteral("Last scan: ") + formatRelativeTime(m_store->lastScanAt() / 1000, m_store->now());
}

QString FilterWatcherEditor::scanButtonText() const {
    return m_store != nullptr && m_store->scanning() ? QStringLiteral("Scanning...")
                                                     : QStringLiteral("Scan Now");
}

bool FilterWatcherEditor::canScan() const {
    return m_store != nullptr && !m_store->scanning() && m_store->hasEnabledPattern();
}

bool FilterWatcherEditor::showEnableAlerts() const {
    const HitNotifier* notifier = m_store != nullptr ? m_store->notifier() : nullptr;
    // The offer appears only where alerts can work but are not yet permitted.
    return notifier != nullptr && notifier->available() && !notifier->permitted();
}

QString FilterWatcherEditor::matchesTabText() const {
    return QStringLiteral("Matches (") + QString::number(m_store != nullptr ? m_store->unseenCount() : 0) +
           QStringLiteral(" new)");
}

QString FilterWatcherEditor::patternsTabText() const {
    return QStringLiteral("Patterns (") + QString::number(m_store != nullptr ? m_store->patternCount() : 0) +
           QLatin1Char(')');
}

void FilterWatcherEditor::setDraftName(const QString& name) {
    // Setting the same text again emits nothing, which keeps a two-way binding from looping.
    if (m_draftName == name)
        return;
    m_draftName = name;
    emit draftChanged();
}

void FilterWatcherEditor::setDraftPattern(const QString& pattern) {
    if (m_draftPattern == pattern)
        return;
    m_draftPattern = pattern;
    emit draftChanged();
}

void FilterWatcherEditor::toggleBoard(const QString& boardId) {
    // removeAll() returns how many entries it took out, so 0 means the board was not chosen and is
    // to be added. Removal works even when the choice is full.
    if (m_chosen.removeAll(boardId) == 0) {
        if (m_chosen.size() >= FilterWatcherStore::maxBoardsPerPattern)
            return;
        m_chosen.append(boardId);
    }
    emit draftChanged();
    // The chips have their own notify signal, so their chosen marks would go stale with
    // draftChanged() alone.
    emit boardChipsChanged();
}

bool FilterWatcherEditor::add() {
    // Checked again here because add() can be called from QML whatever state the button shows.
    if (!canAdd() || m_store == nullptr)
        return false;
    m_store->addPattern(m_draftPattern.trimmed(), m_chosen, m_draftName.trimmed());
    // The draft is cleared only after addPattern() has read it, and the signals follow once all
    // three fields are empty, so the view does not see a half-cleared box.
    m_draftName.clear();
    m_draftPattern.clear();
    m_chosen.clear();
    emit draftChanged();
    emit boardChipsChanged();
    return true;
}

void FilterWatcherEditor::editName(const QString& ruleId, const QString& text) {
    if (m_store == nullptr)
        return;
    // The typed text is handed to the model first, because renamePattern() can refresh the model's
    // rows before it returns.
    m_store->patternsModel()->setTypedName(ruleId, text);
    m_store->renamePattern(ruleId, text);
}

void FilterWatcherEditor::scanNow() {
    if (m_store != nullptr)
        m_store->scanAll();
}

void FilterWatcherEditor::enableAlerts() {
    if (m_store != nullptr && m_store->notifier() != nullptr)
        m_store->notifier()->requestPermission();
}
