/*
 * Keeps the application's settings as one JSON object that starts from the defaults, and reads and
 * writes them by key. The setters of settings go through change(), which stores the values,
 * notifies for those that differ and then saves. For loading, merge() lays a stored record over
 * the current state and repairs it, and setState() swaps a whole state in and notifies for each
 * saved key that differs; partialize() picks what is written out. Values keep the JSON kind they
 * were stored with, so the typed readers convert on every read.
 */
#include "ui/settings/settingsstore.h"

#include "host/json.h"
#include "host/logging.h"

#include <boost/json/serialize.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

const QString SettingsStore::storeName = QStringLiteral("ostrivane-settings-v1");

namespace {

boost::json::value toJson(const QString& text) {
    return boost::json::value(json::fromQString(text));
}

boost::json::value toJson(const QStringList& list) {
    boost::json::array array;
    array.reserve(size_t(list.size()));
    for (const QString& item : list)
        array.emplace_back(json::fromQString(item));
    return array;
}

// Whole numbers are written as integers (480, not 4.8E2).
boost::json::value numberValue(double value) {
    // The limit is 2^53, below which every whole double is exact, and the three tests together
    // keep the cast defined. 480.0 becomes the integer 480, while 1.5, NaN and infinity stay
    // doubles. The kind then matches the integer defaults, so setting 480.0 over the default 480
    // counts as no change.
    if (std::isfinite(value) && std::trunc(value) == value && std::fabs(value) < 9007199254740992.0)
        return boost::json::value(std::int64_t(value));
    return boost::json::value(value);
}

// A null or invalid variant becomes JSON null, which nullableStringAt() reads back as an invalid
// QVariant; anything else is stored as its text.
boost::json::value nullableToJson(const QVariant& value) {
    if (value.isNull() || !value.isValid())
        return nullptr;
    return toJson(value.toString());
}

// The text a scalar reads as (a JavaScript String() of it); null reads as empty.
QString scalarText(const boost::json::value* value) {
    if (value == nullptr || value->is_null())
        return {};
    if (value->is_string())
        return json::toQString(value->get_string());
    if (value->is_bool())
        return value->get_bool() ? QStringLiteral("true") : QStringLiteral("false");
    if (value->is_int64())
        return QString::number(value->get_int64());
    if (value->is_uint64())
        return QString::number(value->get_uint64());
    // 17 significant digits are enough to tell any two doubles apart.
    if (value->is_double())
        return QString::number(value->get_double(), 'g', 17);
    // Only arrays and objects get this far; they read as their JSON text.
    return QString::fromStdString(boost::json::serialize(*value));
}

// The fallback replaces an empty value only, before trimming. Text made of spaces alone therefore
// comes back empty, and callers must cope with that.
QString normalized(const QString& value, const QString& fallback) {
    const QString text = value.isEmpty() ? fallback : value;
    return text.trimmed().toLower();
}

} // namespace

// Maps any text to one of five modes, so unknown or blank input ends as "catalog". Case and outer
// spaces do not matter.
QString normalizeBoardViewMode(const QString& value) {
    const QString mode = normalized(value, QStringLiteral("catalog"));
    if (mode == QLatin1String("catalog") || mode == QLatin1String("gallery") ||
        mode == QLatin1String("list") || mode == QLatin1String("compact"))
        return mode;
    // Three spellings share one stored form: " Large Card " is trimmed and lowercased to "large
    // card" and comes back as "large".
    if (mode == QLatin1String("large") || mode == QLatin1String("large card") ||
        mode == QLatin1String("largecard"))
        return QStringLiteral("large");
    return QStringLiteral("catalog");
}

// Modes that only boards know, such as "list" or "catalog", also end as "normal" here.
QString normalizeThreadViewMode(const QString& value) {
    const QString mode = normalized(value, QStringLiteral("normal"));
    if (mode == QLatin1String("gallery") || mode == QLatin1String("compact"))
        return mode;
    return QStringLiteral("normal");
}

// Reduces a language tag to its lowercase base language, or to "system" when none is named. The
// region and script are dropped: "pt-BR" becomes "pt".
QString normalizeTranslationLanguage(const QString& value) {
    const QString language = normalized(value, QStringLiteral("system"));
    // The empty test catches input made of spaces alone, which normalized() does not replace with
    // the fallback.
    if (language.isEmpty() || language == QLatin1String("system") || language == QLatin1String("auto"))
        return QStringLiteral("system");
    // Starts at the full length, so a tag without a separator is kept whole, and moves to the
    // earliest separator of either kind. "zh_hant-tw" has '-' at 7 and '_' at 2, so the cut is 2
    // and the base is "zh".
    qsizetype cut = language.size();
    for (const QChar separator : {QLatin1Char('-'), QLatin1Char('_')}) {
        const qsizetype at = language.indexOf(separator);
        if (at >= 0 && at < cut)
            cut = at;
    }
    const QString base = language.left(cut);
    // A tag that begins with a separator, such as "-us", leaves an empty base.
    return base.isEmpty() ? QStringLiteral("system") : base;
}

// The one list that ties each saved key to its change signal. Its order is the order of
// savedKeys(), of the notifications in setState() and of the saved record. Each name here also
// needs an entry in defaults(), because setState() fetches missing values with at(), which throws
// for an unknown key.
const QList<SettingsStore::KeyInfo>& SettingsStore::keyTable() {
    static const QList<KeyInfo> table{
        {"defaultsRevision", &SettingsStore::defaultsRevisionChanged},
        {"theme", &SettingsStore::themeChanged},
        {"accentColor", &SettingsStore::accentColorChanged},
        {"trueBlackMode", &SettingsStore::trueBlackModeChanged},
        {"showNsfw", &SettingsStore::showNsfwChanged},
        {"blurNsfw", &SettingsStore::blurNsfwChanged},
        {"textOnlyMode", &SettingsStore::textOnlyModeChanged},
        {"fontScale", &SettingsStore::fontScaleChanged},
        {"lineHeight", &SettingsStore::lineHeightChanged},
        {"fontDesign", &SettingsStore::fontDesignChanged},
        {"autoplayVideos", &SettingsStore::autoplayVideosChanged},
        {"autoplayGifs", &SettingsStore::autoplayGifsChanged},
        {"playVideoWithAudio", &SettingsStore::playVideoWithAudioChanged},
        {"showLinkPreviews", &SettingsStore::showLinkPreviewsChanged},
        {"autoTranslatePosts", &SettingsStore::autoTranslatePostsChanged},
        {"translationTargetLanguage", &SettingsStore::translationTargetLanguageChanged},
        {"highlightGets", &SettingsStore::highlightGetsChanged},
        {"showThreadLifetime", &SettingsStore::showThreadLifetimeChanged},
        {"showThreadMinimap", &SettingsStore::showThreadMinimapChanged},
        {"showThreadScrollButtons", &SettingsStore::showThreadScrollButtonsChanged},
        {"reduceMotion", &SettingsStore::reduceMotionChanged},
        {"autoSaveDyingThreads", &SettingsStore::autoSaveDyingThreadsChanged},
        {"thumbnailOnRight", &SettingsStore::thumbnailOnRightChanged},
        {"restoreNavigation", &SettingsStore::restoreNavigationChanged},
        {"defaultBoardViewMode", &SettingsStore::defaultBoardViewModeChanged},
        {"defaultThreadViewMode", &SettingsStore::defaultThreadViewModeChanged},
        {"favoriteBoards", &SettingsStore::favoriteBoardsChanged},
        {"catalogPaneWidth", &SettingsStore::catalogPaneWidthChanged},
        {"useTriPaneLayout", &SettingsStore::useTriPaneLayoutChanged},
        {"sidebarCollapsed", &SettingsStore::sidebarCollapsedChanged},
        {"selectedSource", &SettingsStore::selectedSourceChanged},
        {"downloadsDirectory", &SettingsStore::downloadsDirectoryChanged},
        {"downloadsSortByType", &SettingsStore::downloadsSortByTypeChanged},
        {"downloadsImagesFolder", &SettingsStore::downloadsImagesFolderChanged},
        {"downloadsVideosFolder", &SettingsStore::downloadsVideosFolderChanged},
        {"downloadsOtherFolder", &SettingsStore::downloadsOtherFolderChanged},
    };
    return table;
}

// Built from keyTable() on the first call and shared afterwards, so the two cannot drift apart.
const QStringList& SettingsStore::savedKeys() {
    static const QStringList keys = [] {
        QStringList list;
        for (const auto& key : keyTable())
            list.append(QString::fromLatin1(key.name));
        return list;
    }();
    return keys;
}

// Builds a fresh object on each call, so callers may move from it or change it. Whole numbers are
// integers here, the same kind numberValue() produces; a double 480.0 would compare as different
// from the integer 480. resetUiLayout() repeats some of these values, so change both together.
boost::json::object SettingsStore::defaults() {
    return boost::json::object{
        {"defaultsRevision", 2},
        {"theme", "dark"},
        {"accentColor", "blue"},
        {"trueBlackMode", false},
        {"showNsfw", false},
        {"blurNsfw", true},
        {"textOnlyMode", false},
        {"fontScale", 1},
        {"lineHeight", 1.5},
        {"fontDesign", "system"},
        {"autoplayVideos", false},
        {"autoplayGifs", true},
        {"playVideoWithAudio", false},
        {"showLinkPreviews", true},
        {"autoTranslatePosts", false},
        {"translationTargetLanguage", "system"},
        {"highlightGets", false},
        {"showThreadLifetime", false},
        {"showThreadMinimap", false},
        {"showThreadScrollButtons", false},
        {"reduceMotion", false},
        {"autoSaveDyingThreads", false},
        {"thumbnailOnRight", false},
        {"restoreNavigation", false},
        {"defaultBoardViewMode", "catalog"},
        {"defaultThreadViewMode", "normal"},
        {"favoriteBoards", boost::json::array{"v", "g", "a", "co", "tv"}},
        {"catalogPaneWidth", 480},
        {"useTriPaneLayout", true},
        {"sidebarCollapsed", false},
        {"selectedSource", "4chan"},
        {"downloadsDirectory", nullptr},
        {"downloadsSortByType", true},
        {"downloadsImagesFolder", "Images"},
        {"downloadsVideosFolder", "Videos"},
        {"downloadsOtherFolder", "Other"},
    };
}

// The order here is the order accentColorOptions() hands out. The key is what the accentColor
// setting stores, so renaming one makes saved choices of it fall back to the default colour.
const QList<AccentColor>& SettingsStore::accentColors() {
    static const QList<AccentColor> colors{
        {QStringLiteral("blue"), QStringLiteral("Blue"), QStringLiteral("#0a84ff")},
        {QStringLiteral("neonGreen"), QStringLiteral("Neon Green"), QStringLiteral("#33ff33")},
        {QStringLiteral("cyberpunkPink"), QStringLiteral("Cyberpunk Pink"), QStringLiteral("#ff0080")},
        {QStringLiteral("orange"), QStringLiteral("Orange"), QStringLiteral("#ff9500")},
        {QStringLiteral("red"), QStringLiteral("Red"), QStringLiteral("#ff3b30")},
        {QStringLiteral("purple"), QStringLiteral("Purple"), QStringLiteral("#af52de")},
        {QStringLiteral("yellow"), QStringLiteral("Yellow"), QStringLiteral("#ffcc00")},
        {QStringLiteral("mint"), QStringLiteral("Mint"), QStringLiteral("#00c7be")},
        {QStringLiteral("teal"), QStringLiteral("Teal"), QStringLiteral("#30b0c7")},
        {QStringLiteral("indigo"), QStringLiteral("Indigo"), QStringLiteral("#5856d6")},
        {QStringLiteral("gold"), QStringLiteral("Gold"), QStringLiteral("#ffd700")},
        {QStringLiteral("crimson"), QStringLiteral("Crimson"), QStringLiteral("#dc143c")},
        {QStringLiteral("violet"), QStringLiteral("Violet"), QStringLiteral("#8a2be2")},
        {QStringLiteral("lime"), QStringLiteral("Lime"), QStringLiteral("#bfff00")},
        {QStringLiteral("rose"), QStringLiteral("Rose"), QStringLiteral("#ff6680")},
        {QStringLiteral("coral"), QStringLiteral("Coral"), QStringLiteral("#ff7f50")},
        {QStringLiteral("peach"), QStringLiteral("Peach"), QStringLiteral("#ffcc99")},
        {QStringLiteral("skyBlue"), QStringLiteral("Sky Blue"), QStringLiteral("#87ceeb")},
        {QStringLiteral("navy"), QStringLiteral("Navy"), QStringLiteral("#000080")},
        {QStringLiteral("forest"), QStringLiteral("Forest"), QStringLiteral("#228b22")},
        {QStringLiteral("lavender"), QStringLiteral("Lavender"), QStringLiteral("#b57edc")},
        {QStringLiteral("copper"), QStringLiteral("Copper"), QStringLiteral("#b87333")},
        {QStringLiteral("magenta"), QStringLiteral("Magenta"), QStringLiteral("#ff00ff")},
        {QStringLiteral("turquoise"), QStringLiteral("Turquoise"), QStringLiteral("#40e0d0")},
    };
    return colors;
}

// Looks the key up with exact case. An empty or unknown key gets the same colour as the "blue"
// entry, so the caller always receives a usable value; keep the two equal.
QString SettingsStore::accentHexFor(const QString& key) {
    for (const auto& color : accentColors())
        if (color.key == key)
            return color.hex;
    return QStringLiteral("#0a84ff");
}

QVariantList SettingsStore::accentColorOptions() {
    QVariantList list;
    for (const auto& color : accentColors())
        list.append(QVariant::fromValue(color));
    return list;
}

// Any design other than the three tested, including the default "system", gets the sans-serif
// stack at the end.
QString SettingsStore::fontStackFor(const QString& fontDesign) {
    if (fontDesign == QLatin1String("mono"))
        return QStringLiteral(
            "'JetBrains Mono', 'SF Mono', 'Fira Code', 'Cascadia Code', 'Consolas', monospace");
    if (fontDesign == QLatin1String("serif"))
        return QStringLiteral("'Iowan Old Style', Georgia, 'Times New Roman', 'Noto Serif', serif");
    if (fontDesign == QLatin1String("rounded"))
        return QStringLiteral("'SF Pro Rounded', 'Nunito Sans', 'Avenir Next Rounded', sans-serif");
    return QStringLiteral(
        "'Avenir Next', 'SF Pro Text', 'Segoe UI Variable', 'Inter', 'Helvetica Neue', sans-serif");
}

// The values are complete from construction, so readers see the defaults before anything is
// loaded.
SettingsStore::SettingsStore(PersistenceAdapter* storage, QObject* parent)
    : PersistedStore(storeName, storage, parent)
    , m_values(defaults()) {}

// ---- reading ---------------------------------------------------------------------------------

const boost::json::value* SettingsStore::valueAt(const char* key) const {
    // The pointer leads into m_values, so use it at once and do not hold it across a change; it is
    // null when the key is absent.
    return m_values.if_contains(key);
}

// Reads any stored JSON kind by truthiness, so a record with an odd type still gives an answer. A
// missing key, null, 0, NaN and empty text are false.
bool SettingsStore::boolAt(const char* key) const {
    const auto* value = valueAt(key);
    if (value == nullptr)
        return false;
    switch (value->kind()) {
    case boost::json::kind::bool_:
        return value->get_bool();
    case boost::json::kind::null:
        return false;
    case boost::json::kind::int64:
    case boost::json::kind::uint64:
    case boost::json::kind::double_: {
        const double number = value->to_number<double>();
        return number != 0 && !std::isnan(number);
    }
    case boost::json::kind::string:
        // Only the length counts, so the texts "false" and "0" are both true.
        return !value->get_string().empty();
    default:
        return true; // arrays and objects are truthy
    }
}

int SettingsStore::intAt(const char* key, int fallback) const {
    // Stored numbers may lie far outside int (1e300, 1e999): converting them would be undefined.
    const double number = numberAt(key, fallback);
    // NaN has to go before the clamp: it compares false with both limits, would pass through
    // unchanged and make the cast undefined. Other values are clamped, so 1e300 gives the largest
    // int, and then cut towards zero, so 2.9 gives 2.
    if (std::isnan(number))
        return fallback;
    return int(
        std::clamp(number, double(std::numeric_limits<int>::min()), double(std::numeric_limits<int>::max())));
}

double SettingsStore::numberAt(const char* key, double fallback) const {
    return json::numberOf(valueAt(key)).value_or(fallback);
}

QString SettingsStore::stringAt(const char* key) const {
    return scalarText(valueAt(key));
}

// Anything but an array reads as an empty list, and members that are not text are skipped: ["v",
// 3, "g"] gives v and g. The stored array itself is left as it is.
QStringList SettingsStore::listAt(const char* key) const {
    QStringList list;
    const auto* value = valueAt(key);
    if (value == nullptr || !value->is_array())
        return list;
    for (const auto& item : value->get_array())
        if (item.is_string())
            list.append(json::toQString(item.get_string()));
    return list;
}

// Only text counts as a value here; a number or bool reads as an invalid QVariant, just like null,
// instead of being turned into text.
QVariant SettingsStore::nullableStringAt(const char* key) const {
    const auto* value = valueAt(key);
    if (value == nullptr || !value->is_string())
        return QVariant();
    return QVariant(json::toQString(value->get_string()));
}

// Gives a copy of the stored value without conversion. A missing key and a stored null cannot be
// told apart in the answer.
boost::json::value SettingsStore::rawValue(const QString& key) const {
    // The flag lives in its own member, not in m_values, so it has to be answered separately.
    if (key == QLatin1String("hasHydrated"))
        return m_hasHydrated;
    const auto* value = m_values.if_contains(key.toStdString());
    return value != nullptr ? *value : boost::json::value(nullptr);
}

QString SettingsStore::getAccentHex() const {
    // A stored value that is not text is passed on as an empty key, which accentHexFor() answers
    // with its default colour.
    const auto* value = valueAt("accentColor");
    return accentHexFor(value != nullptr && value->is_string() ? json::toQString(value->get_string())
                                                               : QString());
}

// ---- changing --------------------------------------------------------------------------------

void SettingsStore::notifyKey(const std::string& key) {
    // Keys outside the table, such as unknown ones carried over from a stored record, match
    // nothing and send no signal.
    for (const auto& info : keyTable()) {
        if (key == info.name) {
            (this->*info.notify)();
            // The key's own signal has already gone out when the general one follows.
            emit settingChanged(QString::fromLatin1(info.name));
            return;
        }
    }
}

// Works in two passes: all values are stored first and signals follow, so a listener to one key
// already sees the others from the same call. Callers use this to change several keys as one step
// with one save.
void SettingsStore::change(std::initializer_list<std::pair<const char*, boost::json::value>> values) {
    std::vector<std::string> changed;
    for (const auto& [key, value] : values) {
        // A missing key is inserted as null by this access, so storing null under it counts as no
        // change.
        auto& slot = m_values[key];
        if (slot != value) {
            slot = value;
            changed.emplace_back(key);
        }
    }
    // The loop runs over a local list of names, so a listener may call another setter without
    // disturbing it. Such a call runs a whole change() of its own, including its save, before this
    // one goes on.
    for (const auto& key : changed)
        notifyKey(key);
    saveState(); // every action saves, changed or not
}

// Goes around change() on purpose of its role: the flag describes this run's loading state and is
// not a saved key, so setting it does not save.
void SettingsStore::setHasHydrated(bool value) {
    if (m_hasHydrated == value)
        return;
    m_hasHydrated = value;
    emit hasHydratedChanged();
    emit settingChanged(QStringLiteral("hasHydrated"));
}

void SettingsStore::setTheme(const QString& value) {
    change({{"theme", toJson(value)}});
}

// The key is not checked here; an unknown one is stored as given and shows as the default colour
// through getAccentHex().
void SettingsStore::setAccentColor(const QString& value) {
    change({{"accentColor", toJson(value)}});
}

void SettingsStore::setTrueBlackMode(bool value) {
    change({{"trueBlackMode", boost::json::value(value)}});
}

void SettingsStore::setBlurNsfw(bool value) {
    change({{"blurNsfw", boost::json::value(value)}});
}

void SettingsStore::setTextOnlyMode(bool value) {
    change({{"textOnlyMode", boost::json::value(value)}});
}

// Passing through numberValue() stores a scale of 1.0 as the integer 1, matching the default,
// while 1.25 stays a double.
void SettingsStore::setFontScale(double value) {
    change({{"fontScale", numberValue(value)}});
}

void SettingsStore::setLineHeight(double value) {
    change({{"lineHeight", numberValue(value)}});
}

void SettingsStore::setFontDesign(const QString& value) {
    change({{"fontDesign", toJson(value)}});
}

void SettingsStore::setAutoplayVideos(bool value) {
    change({{"autoplayVideos", boost::json::value(value)}});
}

void SettingsStore::setAutoplayGifs(bool value) {
    change({{"autoplayGifs", boost::json::value(value)}});
}

void SettingsStore::setPlayVideoWithAudio(bool value) {
    change({{"playVideoWithAudio", boost::json::value(value)}});
}

void SettingsStore::setShowLinkPreviews(bool value) {
    change({{"showLinkPreviews", boost::json::value(value)}});
}

void SettingsStore::setAutoTranslatePosts(bool value) {
    change({{"autoTranslatePosts", boost::json::value(value)}});
}

void SettingsStore::setHighlightGets(bool value) {
    change({{"highlightGets", boost::json::value(value)}});
}

void SettingsStore::setShowThreadLifetime(bool value) {
    change({{"showThreadLifetime", boost::json::value(value)}});
}

void SettingsStore::setShowThreadMinimap(bool value) {
    change({{"showThreadMinimap", boost::json::value(value)}});
}

void SettingsStore::setShowThreadScrollButtons(bool value) {
    change({{"showThreadScrollButtons", boost::json::value(value)}});
}

void SettingsStore::setReduceMotion(bool value) {
    change({{"reduceMotion", boost::json::value(value)}});
}

void SettingsStore::setAutoSaveDyingThreads(bool value) {
    change({{"autoSaveDyingThreads", boost::json::value(value)}});
}

void SettingsStore::setThumbnailOnRight(bool value) {
    change({{"thumbnailOnRight", boost::json::value(value)}});
}

void SettingsStore::setRestoreNavigation(bool value) {
    change({{"restoreNavigation", boost::json::value(value)}});
}

void SettingsStore::setCatalogPaneWidth(double value) {
    change({{"catalogPaneWidth", numberValue(value)}});
}

void SettingsStore::setUseTriPaneLayout(bool value) {
    change({{"useTriPaneLayout", boost::json::value(value)}});
}

void SettingsStore::setSidebarCollapsed(bool value) {
    change({{"sidebarCollapsed", boost::json::value(value)}});
}

void SettingsStore::setSelectedSource(const QString& value) {
    change({{"selectedSource", toJson(value)}});
}

// A null variant clears the directory back to the default null.
void SettingsStore::setDownloadsDirectory(const QVariant& value) {
    change({{"downloadsDirectory", nullableToJson(value)}});
}

void SettingsStore::setDownloadsSortByType(bool value) {
    change({{"downloadsSortByType", boost::json::value(value)}});
}

void SettingsStore::setDownloadsImagesFolder(const QString& value) {
    change({{"downloadsImagesFolder", toJson(value)}});
}

void SettingsStore::setDownloadsVideosFolder(const QString& value) {
    change({{"downloadsVideosFolder", toJson(value)}});
}

void SettingsStore::setDownloadsOtherFolder(const QString& value) {
    change({{"downloadsOtherFolder", toJson(value)}});
}

void SettingsStore::setFavoriteBoards(const QStringList& value) {
    change({{"favoriteBoards", toJson(value)}});
}

// Switching off also puts the source back to "4chan", in one change() call, so no listener sees
// the setting off with the old source still selected. The old source is not remembered, and
// switching on again leaves the source alone.
void SettingsStore::setShowNsfw(bool value) {
    if (value)
        change({{"showNsfw", true}});
    else
        change({{"showNsfw", false}, {"selectedSource", "4chan"}});
}

// Normalising comes before the comparison in change(), so "EN-us" over a stored "en" sends no
// signal, though it still saves. merge() applies the same rule to loaded values.
void SettingsStore::setTranslationTargetLanguage(const QString& value) {
    change({{"translationTargetLanguage", toJson(normalizeTranslationLanguage(value))}});
}

void SettingsStore::setDefaultBoardViewMode(const QString& value) {
    change({{"defaultBoardViewMode", toJson(normalizeBoardViewMode(value))}});
}

void SettingsStore::setDefaultThreadViewMode(const QString& value) {
    change({{"defaultThreadViewMode", toJson(normalizeThreadViewMode(value))}});
}

// Boards are matched by exact text, and a new one goes to the end. From v, g, a, co, tv, toggling
// g leaves v, a, co, tv, and toggling it again gives v, a, co, tv, g.
void SettingsStore::toggleFavoriteBoard(const QString& boardId) {
    QStringList favorites = favoriteBoards();
    if (favorites.contains(boardId))
        favorites.removeAll(boardId);
    else
        favorites.append(boardId);
    change({{"favoriteBoards", toJson(favorites)}});
}

// Resets the layout keys in one change(), so there is a single save and only keys that differ send
// signals. The values are copies of those in defaults(); other settings, such as theme and fonts,
// stay.
void SettingsStore::resetUiLayout() {
    change({
        {"catalogPaneWidth", 480},
        {"useTriPaneLayout", true},
        {"sidebarCollapsed", false},
        {"thumbnailOnRight", false},
        {"restoreNavigation", false},
        {"defaultBoardViewMode", "catalog"},
        {"defaultThreadViewMode", "normal"},
        {"showThreadMinimap", false},
        {"showThreadScrollButtons", false},
    });
}

// ---- persistence -----------------------------------------------------------------------------

boost::json::object SettingsStore::state() const {
    // Joins the loading flag with the values into one object, the shape setState() takes apart
    // again.
    boost::json::object state;
    state.reserve(m_values.size() + 1);
    state.emplace("hasHydrated", m_hasHydrated);
    for (const auto& member : m_values)
        state.emplace(member.key(), member.value());
    return state;
}

// Replaces the whole state. Keys absent from the new state get their defaults rather than keeping
// their present values, so pass a complete state, as merge() builds, to keep them. This method
// does not save by itself.
void SettingsStore::setState(boost::json::object next) {
    bool hydrated = m_hasHydrated;
    if (const auto* value = next.if_contains("hasHydrated")) {
        // Only a JSON true counts as loaded; without the field the present flag stays.
        hydrated = value->is_bool() && value->get_bool();
        // Taken out so that the flag does not end up among m_values, where the loop further down
        // would carry it along as an unknown key.
        next.erase("hasHydrated");
    }
    // The saved keys first, in table order, then whatever else was stored.
    const boost::json::object fallback = defaults();
    boost::json::object values;
    values.reserve(next.size());
    for (const auto& info : keyTable()) {
        // Either way the key is present afterwards, which the at() lookups below rely on.
        if (auto* value = next.if_contains(info.name))
            values.emplace(info.name, std::move(*value));
        else
            values.emplace(info.name, fallback.at(info.name));
    }
    // The saved keys are still in next, with their values moved out, so contains() has to skip
    // them.
    for (auto& member : next)
        if (!values.contains(member.key()))
            values.emplace(member.key(), std::move(member.value()));

    // The new values are in place before the first signal, so listeners read the finished state;
    // the old ones are kept only to find what differs.
    const boost::json::object previous = std::exchange(m_values, std::move(values));
    for (const auto& info : keyTable()) {
        const auto* before = previous.if_contains(info.name);
        if (before == nullptr || *before != m_values.at(info.name))
            notifyKey(info.name);
    }
    // Comes last, so whoever waits for the flag finds the loaded values in place and their signals
    // already sent.
    setHasHydrated(hydrated);
}

// Keeps only the keys of the table, in table order, so hasHydrated and unknown keys carried in the
// state are not part of the result. The state is taken by value, which lets the values be moved
// out.
boost::json::object SettingsStore::partialize(boost::json::object state) const {
    boost::json::object saved;
    saved.reserve(size_t(keyTable().size()));
    for (const auto& info : keyTable())
        if (auto* value = state.if_contains(info.name))
            saved.emplace(info.name, std::move(*value));
    return saved;
}

// Builds the state to use from a stored record and the current one without touching any member.
// The record may be null, in which case the current values pass through the same repair and
// normalising.
boost::json::object SettingsStore::merge(const boost::json::object* saved,
                                         boost::json::object current) const {
    // 1. The current state (the defaults plus any change made while loading), every stored field
    //    overlaid; unknown stored keys are carried.
    boost::json::object next = plainMerge(saved, std::move(current));
    // Looks in the record rather than in next, because next already holds the current values and
    // can no longer show whether a field was really stored.
    const auto stored = [saved](const char* key) -> const boost::json::value* {
        return saved != nullptr ? saved->if_contains(key) : nullptr;
    };
    // True for an absent field or an exact true. A stored false, null or value of another kind
    // does not match.
    const auto missingOrTrue = [&](const char* key) {
        const auto* value = stored(key);
        return value == nullptr || (value->is_bool() && value->get_bool());
    };

    // 2. Defaults repair up to revision 2.
    const auto* revision = stored("defaultsRevision");
    // A missing revision or one that is not a number, such as the text "2", counts as old. The
    // kind is tested first because to_number() needs a number.
    if (revision == nullptr || !revision->is_number() ||
        revision->to_number<double>() < currentDefaultsRevision) {
        // In an old record a stored true is switched off as well, here and for showThreadLifetime.
        // A true stored together with the current revision is kept.
        if (missingOrTrue("autoplayVideos"))
            next["autoplayVideos"] = false;
        if (missingOrTrue("showThreadLifetime"))
            next["showThreadLifetime"] = false;
        // Unlike the two above, a stored true survives here; only an absent field is set to false.
        if (stored("showThreadMinimap") == nullptr)
            next["showThreadMinimap"] = false;
        if (stored("showThreadScrollButtons") == nullptr)
            next["showThreadScrollButtons"] = false;
        // Marks the repair as done. Without it every load of a saved record would repeat it and
        // switch off choices made since.
        next["defaultsRevision"] = currentDefaultsRevision;
    }

    // 3. The three normalised keys, whatever the revision.
    next["defaultBoardViewMode"] =
        toJson(normalizeBoardViewMode(scalarText(next.if_contains("defaultBoardViewMode"))));
    // scalarText() copes with any stored kind: null reads as empty and so becomes "normal", and a
    // number matches no mode and ends the same way.
    next["defaultThreadViewMode"] =
        toJson(normalizeThreadViewMode(scalarText(next.if_contains("defaultThreadViewMode"))));
    // A stored "en_GB" is reduced to "en".
    next["translationTargetLanguage"] =
        toJson(normalizeTranslationLanguage(scalarText(next.if_contains("translationTargetLanguage"))));

    // 4. Loaded.
    next["hasHydrated"] = true;
    return next;
}

void SettingsStore::afterLoad(const QString& error) {
    // A missing or unreadable record leaves the defaults in force, but the store is hydrated.
    if (!error.isEmpty())
        qCWarning(lcSettings) << "settings not loaded, defaults in force:" << error;
    // Does nothing when the flag is already set, as after a setState() with the result of merge(),
    // so the signal is not sent twice.
    setHasHydrated(true);
}
