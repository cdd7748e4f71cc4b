/*
 * Turns the stored appearance settings and the desktop's colour preference into one resolved look
 * for the UI. Both sources feed update(), which builds a complete new look, compares it with
 * m_look and emits changed() only when they differ. The colour getters hold no state of their own:
 * they pick a palette from m_look on each call. Font names go through a lookup against the
 * installed families, and its results are kept for the life of the process, so fonts installed
 * later are not picked up.
 */
#include "ui/settings/theme.h"

#include "ui/settings/desktopcolorscheme.h"
#include "ui/settings/settingsstore.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QHash>
#include <QSet>

#include <cmath>

namespace {

// Palette colours: dark, dark with true black, light.
struct Palette {
    // The palettes below are filled by position and every field is a QColor, so reordering the
    // fields compiles but swaps colours. Keep this order and the three initialisers in step.
    QColor background, surface, surfaceRaised, border, text, textMuted, danger, success;
};

const Palette& darkPalette() {
    static const Palette palette{QColor(0x0f, 0x11, 0x15), QColor(0x17, 0x1a, 0x21), QColor(0x20, 0x24, 0x2d),
                                 QColor(0x2c, 0x31, 0x3c), QColor(0xe8, 0xea, 0xf0), QColor(0x9a, 0xa1, 0xad),
                                 QColor(0xff, 0x45, 0x3a), QColor(0x32, 0xd7, 0x4b)};
    return palette;
}

// Differs from the dark palette only in the first four colours: background and surface are both
// pure black, so only the border and the raised surface set areas apart.
const Palette& trueBlackPalette() {
    static const Palette palette{QColor(0, 0, 0),          QColor(0, 0, 0),          QColor(0x12, 0x12, 0x14),
                                 QColor(0x26, 0x26, 0x2a), QColor(0xe8, 0xea, 0xf0), QColor(0x9a, 0xa1, 0xad),
                                 QColor(0xff, 0x45, 0x3a), QColor(0x32, 0xd7, 0x4b)};
    return palette;
}

const Palette& lightPalette() {
    static const Palette palette{QColor(0xf4, 0xf5, 0xf7), QColor(0xff, 0xff, 0xff), QColor(0xfb, 0xfb, 0xfc),
                                 QColor(0xd9, 0xdc, 0xe3), QColor(0x14, 0x16, 0x1a), QColor(0x5f, 0x66, 0x73),
                                 QColor(0xd7, 0x00, 0x15), QColor(0x24, 0x8a, 0x3d)};
    return palette;
}

// Holds lower-case names, so callers must lower-case before looking up. The set is built on the
// first call and kept even when empty, so that call has to come after the QGuiApplication exists.
const QSet<QString>& installedFamilies() {
    static const QSet<QString> families = [] {
        QSet<QString> set;
        if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
            return set; // the font database needs a GUI application
        for (const QString& family : QFontDatabase::families())
            set.insert(family.toLower());
        return set;
    }();
    return families;
}

bool isGeneric(const QString& family) {
    static const QSet<QString> generic{QStringLiteral("sans-serif"),   QStringLiteral("serif"),
                                       QStringLiteral("monospace"),    QStringLiteral("system-ui"),
                                       QStringLiteral("cursive"),      QStringLiteral("fantasy"),
                                       QStringLiteral("ui-monospace"), QStringLiteral("ui-rounded")};
    return generic.contains(family.toLower());
}

} // namespace

Theme::Theme(SettingsStore* settings, DesktopColorScheme* scheme, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_scheme(scheme) {
    if (settings != nullptr) {
        // These are the settings update() reads. A new setting read there needs its signal in this
        // list, or the look stays stale until another one changes.
        for (auto signal : {&SettingsStore::themeChanged, &SettingsStore::accentColorChanged,
                            &SettingsStore::trueBlackModeChanged, &SettingsStore::reduceMotionChanged,
                            &SettingsStore::fontScaleChanged, &SettingsStore::lineHeightChanged,
                            &SettingsStore::fontDesignChanged})
            connect(settings, signal, this, &Theme::update);
    }
    // Fills m_look before the getters can be used, and starts following the desktop if the theme
    // is already "system".
    update();
}

void Theme::followDesktop(bool follow) {
    // The connection itself is the state. Without this check, each update() under "system" would
    // add another connection, and one desktop change would then run update() several times.
    if (follow == bool(m_schemeConnection))
        return;
    if (follow && m_scheme != nullptr)
        m_schemeConnection = connect(m_scheme, &DesktopColorScheme::preferenceChanged, this, &Theme::update);
    else if (!follow)
        disconnect(std::exchange(m_schemeConnection, {}));
}

void Theme::update() {
    Look look;
    // Before the store exists or has loaded, its defaults apply (dark palette, blue accent).
    const QString theme = m_settings ? m_settings->theme() : QStringLiteral("dark");
    const bool system = theme == QLatin1String("system");
    followDesktop(system); // the listener lives only while the theme is "system"
    // Without a scheme object "system" gives light. Outside "system" only the exact text "dark" is
    // dark; any other stored value gives light.
    if (system)
        look.dark = m_scheme != nullptr && m_scheme->prefersDark();
    else
        look.dark = theme == QLatin1String("dark");
    look.trueBlack = m_settings && m_settings->trueBlackMode();
    look.reduceMotion = m_settings && m_settings->reduceMotion();
    look.accent = QColor(m_settings ? m_settings->getAccentHex() : QStringLiteral("#0a84ff"));
    const qreal scale = m_settings ? m_settings->fontScale() : 1.0;
    // The store keeps values unchecked, so zero or a negative scale falls back to 1.0 here.
    look.fontScale = scale > 0 ? scale : 1.0;
    look.lineHeight = m_settings ? m_settings->lineHeight() : 1.5;
    look.fontDesign = m_settings ? m_settings->fontDesign() : QStringLiteral("system");
    look.fontStack = SettingsStore::fontStackFor(look.fontDesign);
    // The family lookup is done once per design (a design missing from the table is "system").
    static const QSet<QString> designs{QStringLiteral("system"), QStringLiteral("mono"),
                                       QStringLiteral("serif"), QStringLiteral("rounded")};
    // The cache is keyed by the checked name, so unknown designs share the "system" entry and
    // cannot make it grow. look.fontDesign itself keeps the stored text.
    const QString design = designs.contains(look.fontDesign) ? look.fontDesign : QStringLiteral("system");
    static QHash<QString, QString> resolved;
    auto it = resolved.find(design);
    if (it == resolved.end())
        it = resolved.insert(design, resolveFontFamily(look.fontStack, debianFallbacks(design)));
    look.fontFamily = *it;
    if (look == m_look)
        return;
    m_look = look;
    emit changed();
}

QColor Theme::accentTint() const {
    QColor tint = m_look.accent;
    tint.setAlphaF(float(accentTintAlpha));
    return tint;
}

QColor Theme::onAccent() const {
    // Black on light accents, white on dark ones (relative luminance).
    const auto channel = [](float c) {
        return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
    };
    const float luminance = 0.2126f * channel(m_look.accent.redF()) +
                            0.7152f * channel(m_look.accent.greenF()) +
                            0.0722f * channel(m_look.accent.blueF());
    return luminance > 0.4f ? QColor(Qt::black) : QColor(Qt::white);
}

// Independent of the chosen font design, and resolved once for all Theme objects.
QString Theme::monoFontFamily() const {
    static const QString family = resolveFontFamily(SettingsStore::fontStackFor(QStringLiteral("mono")),
                                                    debianFallbacks(QStringLiteral("mono")));
    return family;
}

// Each name must be both a Palette field and a Theme getter. True black counts only while the look
// is dark; a light look ignores it.
#define THEME_COLOR(name)                                                                                    \
    QColor Theme::name() const {                                                                             \
        if (!m_look.dark)                                                                                    \
            return lightPalette().name;                                                                      \
        return (m_look.trueBlack ? trueBlackPalette() : darkPalette()).name;                                 \
    }
THEME_COLOR(background)
THEME_COLOR(surface)
THEME_COLOR(surfaceRaised)
THEME_COLOR(border)
THEME_COLOR(text)
THEME_COLOR(textMuted)
THEME_COLOR(danger)
THEME_COLOR(success)
#undef THEME_COLOR

QStringList Theme::debianFallbacks(const QString& fontDesign) {
    // Order matters: the first installed name wins, and the first entry is also the answer when
    // none is installed. "rounded" has no list of its own and takes the sans one.
    if (fontDesign == QLatin1String("mono"))
        return {QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Noto Sans Mono"),
                QStringLiteral("Noto Mono")};
    if (fontDesign == QLatin1String("serif"))
        return {QStringLiteral("DejaVu Serif"), QStringLiteral("Noto Serif")};
    return {QStringLiteral("DejaVu Sans"), QStringLiteral("Noto Sans")};
}

// Tries the stack from left to right, then the fallbacks, and never returns an empty name while
// the fallbacks hold real names. For "'A B', C, serif" with only C installed, 'A B' loses its
// quotes and fails the lookup, then C is returned. The result has the spelling of the list, not
// that of the font database.
QString Theme::resolveFontFamily(const QString& stack, const QStringList& fallbacks) {
    const auto& installed = installedFamilies();
    for (QString family : stack.split(QLatin1Char(','))) {
        family = family.trimmed();
        if (family.size() >= 2 && (family.front() == QLatin1Char('\'') || family.front() == QLatin1Char('"')))
            family = family.mid(1, family.size() - 2).trimmed();
        // Generic keywords name a kind of font, not a family, so they are left to the fallbacks.
        if (family.isEmpty() || isGeneric(family))
            continue;
        if (installed.contains(family.toLower()))
            return family;
    }
    for (const QString& family : fallbacks)
        if (installed.contains(family.toLower()))
            return family;
    return fallbacks.value(0, QStringLiteral("DejaVu Sans"));
}
