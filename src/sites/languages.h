#pragma once

#include <QString>

// Language codes of translation: a lower-case primary subtag ("en", "ja"), or "auto" (the service
// detects the source) and "system" (the desktop's language). Pure functions.

// Blank gives the fallback; "auto" and "system" stay; anything else is trimmed, lower-cased and cut
// at the first "-" or "_" (pt-BR gives pt, zh_TW gives zh), the fallback when nothing is left.
[[nodiscard]] QString normalizeLanguage(const QString& code, const QString& fallback = QStringLiteral("en"));

// The desktop's preferred interface language as a locale name ("en-US").
[[nodiscard]] QString systemLocaleName();
// The primary subtag of a locale name; "en" when it names no language (blank, "C", "POSIX").
[[nodiscard]] QString systemLanguage(const QString& localeName = systemLocaleName());
// A target setting or code as the code to send: "system" (or blank) becomes the system language.
[[nodiscard]] QString resolveTargetLanguage(const QString& setting,
                                            const QString& localeName = systemLocaleName());

// Whether the trimmed text holds hiragana or katakana.
[[nodiscard]] bool hasJapaneseKana(const QString& text);
// The language of the first script, in a fixed order (kana, Hangul, CJK ideographs, Cyrillic,
// Arabic, Hebrew, Devanagari), that occurs in the text; empty when none does (Latin script).
[[nodiscard]] QString detectScriptLanguage(const QString& text);
// Whether a post is translated as it is shown: its script's language differs from the target, or
// it is 2chan text with kana and the target is not Japanese.
[[nodiscard]] bool shouldAutoTranslate(const QString& text, const QString& target, const QString& site);

// The language's English name ("Japanese"); "Unknown" for "auto" or blank; the code in upper case
// when the locale data knows no such language.
[[nodiscard]] QString languageDisplayName(const QString& code);
