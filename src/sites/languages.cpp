/*
 * Reduces language settings and locale names to short codes and guesses a text's language from its
 * script. normalizeLanguage is the common step: target, system and display codes all pass through
 * it, so "en-US" and "en" compare as equal. Detection collects the scripts of a text into a bit
 * mask and then takes the first one in table order, not the first or most frequent one in the
 * text.
 */
#include "sites/languages.h"

#include <QLocale>
#include <QStringList>
#include <array>

namespace {

// Both ends of the range are inclusive and are compared with single UTF-16 units, so characters
// above U+FFFF, which arrive as surrogates, match no entry.
struct Script {
    char16_t first;
    char16_t last;
    const char* language;
};

// Tested in this order: kana before ideographs, so Japanese with any kana is "ja" and
// ideographs alone are "zh".
constexpr std::array<Script, 7> scripts{{
    {0x3040, 0x30FF, "ja"}, // hiragana and katakana
    {0xAC00, 0xD7AF, "ko"}, // Hangul syllables
    {0x4E00, 0x9FFF, "zh"}, // CJK unified ideographs
    {0x0400, 0x04FF, "ru"}, // Cyrillic
    {0x0600, 0x06FF, "ar"}, // Arabic
    {0x0590, 0x05FF, "he"}, // Hebrew
    {0x0900, 0x097F, "hi"}, // Devanagari
}};

const QString autoLanguage = QStringLiteral("auto");
const QString systemSetting = QStringLiteral("system");

// One pass over the text: bit i is set when a character of scripts[i] occurs.
unsigned scriptsIn(const QString& text) {
    unsigned found = 0;
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        for (std::size_t i = 0; i < scripts.size(); ++i)
            if (unit >= scripts[i].first && unit <= scripts[i].last)
                found |= 1u << i;
    }
    return found;
}

} // namespace

QString normalizeLanguage(const QString& code, const QString& fallback) {
    const QString value = code.trimmed().toLower();
    if (value.isEmpty())
        return fallback;
    if (value == autoLanguage || value == systemSetting)
        return value;
    // The earliest separator of either kind wins: in "zh_hant-tw" the hyphen at 7 is replaced by
    // the underscore at 2, giving "zh". A leading separator cuts at 0 and gives the fallback.
    qsizetype cut = value.size();
    for (const QChar separator : {QLatin1Char('-'), QLatin1Char('_')})
        if (const qsizetype at = value.indexOf(separator); at >= 0 && at < cut)
            cut = at;
    return cut == 0 ? fallback : value.left(cut);
}

QString systemLocaleName() {
    const QLocale locale = QLocale::system();
    const QStringList languages = locale.uiLanguages();
    return languages.isEmpty() ? locale.name() : languages.first();
}

QString systemLanguage(const QString& localeName) {
    // POSIX names carry a code set and modifier ("de_DE.UTF-8@euro"); "C" and "POSIX" name no language.
    const QString name = localeName.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('@'), 0, 0);
    const QString code = normalizeLanguage(name, QStringLiteral("en"));
    // "C.UTF-8" arrives here as "c", which would otherwise be returned as if it were a language
    // code.
    return code == QLatin1String("c") || code == QLatin1String("posix") ? QStringLiteral("en") : code;
}

QString resolveTargetLanguage(const QString& setting, const QString& localeName) {
    // With "system" as the fallback, a blank setting takes the same path as an explicit "system".
    const QString target = normalizeLanguage(setting, systemSetting);
    return target == systemSetting ? systemLanguage(localeName) : target;
}

bool hasJapaneseKana(const QString& text) {
    // Bit 0 stands for kana because kana is the first entry of scripts; moving that entry means
    // changing this mask.
    return (scriptsIn(text.trimmed()) & 1u) != 0;
}

QString detectScriptLanguage(const QString& text) {
    const unsigned found = scriptsIn(text.trimmed());
    for (std::size_t i = 0; i < scripts.size(); ++i)
        if ((found & (1u << i)) != 0)
            return QString::fromLatin1(scripts[i].language);
    return {};
}

bool shouldAutoTranslate(const QString& text, const QString& target, const QString& site) {
    if (text.trimmed().size() < 2)
        return false;
    const QString to = normalizeLanguage(target, QStringLiteral("en"));
    if (site == QLatin1String("2chan") && hasJapaneseKana(text) && to != QLatin1String("ja"))
        return true;
    const QString detected = detectScriptLanguage(text);
    // Cyrillic text with target "en-US" compares "ru" with "en" and is translated; with target
    // "ru" it is not. Text in none of the listed scripts has no detected language and stays as it
    // is.
    return !detected.isEmpty() && normalizeLanguage(detected, autoLanguage) != to;
}

QString languageDisplayName(const QString& code) {
    const QString language = normalizeLanguage(code, autoLanguage);
    if (language == autoLanguage)
        return QStringLiteral("Unknown");
    const QLocale::Language known = QLocale::codeToLanguage(language);
    // A code Qt does not know comes back as AnyLanguage, whose name would tell the user nothing,
    // so the code itself is shown.
    if (known == QLocale::AnyLanguage || known == QLocale::C)
        return language.toUpper();
    return QLocale::languageToString(known);
}
