// The language vocabulary of translation: normalised codes, the system target, the script
// detector, the automatic-translation rule and display names.
#include "sites/languages.h"

#include <QTest>

// Each check calls free functions with values from its own table, so nothing carries over from one
// row to the next. Several tables lean on the same normalisation: targets, the automatic rule and
// display names accept codes such as "ja-JP" or "pt_BR" and go by their first part.
class TstTranslationLanguages : public QObject {
    Q_OBJECT

private slots:
    void normalize_data();
    void normalize();
    void targets_data();
    void targets();
    void scripts_data();
    void scripts();
    void autoTranslation_data();
    void autoTranslation();
    void displayNames_data();
    void displayNames();
};

void TstTranslationLanguages::normalize_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("fallback");
    QTest::addColumn<QString>("expected");
    // The region is dropped and the language part kept; hyphen and underscore both separate.
    QTest::newRow("pt-BR") << "pt-BR"
                           << "en"
                           << "pt";
    QTest::newRow("zh_TW") << "zh_TW"
                           << "en"
                           << "zh";
    QTest::newRow("trimmed, lower-cased") << "  JA "
                                          << "en"
                                          << "ja";
    // The cut is made at whichever separator comes first, here the underscore, so the later hyphen
    // plays no part.
    QTest::newRow("first separator") << "sr_Latn-RS"
                                     << "en"
                                     << "sr";
    // The words auto and system are not language codes but pass through like them, trimmed and in
    // lower case, and the fallback is not used.
    QTest::newRow("auto stays") << " AUTO"
                                << "en"
                                << "auto";
    QTest::newRow("system stays") << "System"
                                  << "auto"
                                  << "system";
    // White space alone counts as no code at all, so the fallback is returned.
    QTest::newRow("blank") << " \t"
                           << "auto"
                           << "auto";
    QTest::newRow("null") << QString() << "en"
                          << "en";
    // Cutting at the separator leaves an empty string, which must lead to the fallback and not to
    // an empty code.
    QTest::newRow("nothing before the separator") << "-x"
                                                  << "auto"
                                                  << "auto";
}

void TstTranslationLanguages::normalize() {
    QFETCH(QString, code);
    QFETCH(QString, fallback);
    QFETCH(QString, expected);
    QCOMPARE(normalizeLanguage(code, fallback), expected);
}

void TstTranslationLanguages::targets_data() {
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("expected");
    QTest::newRow("system en-US") << "system"
                                  << "en-US"
                                  << "en";
    QTest::newRow("system de_AT") << "system"
                                  << "de_AT"
                                  << "de";
    // An empty setting behaves like "system", so the locale decides.
    QTest::newRow("blank is the system") << ""
                                         << "ja-JP"
                                         << "ja";
    QTest::newRow("no system language") << "system"
                                        << ""
                                        << "en";
    // C and POSIX name a locale without a language. Normalised like a code, this would give "c",
    // so it is turned into English.
    QTest::newRow("C locale") << "system"
                              << "C"
                              << "en";
    QTest::newRow("POSIX locale") << "system"
                                  << "POSIX"
                                  << "en";
    // The code set has to be cut off before the name is recognised as the C locale.
    QTest::newRow("C.UTF-8") << "system"
                             << "C.UTF-8"
                             << "en";
    // The first separator ends the language part, so the country, code set and modifier after it
    // all fall away.
    QTest::newRow("POSIX name with code set") << "system"
                                              << "de_DE.UTF-8@euro"
                                              << "de";
    QTest::newRow("a code wins") << "fr"
                                 << "en-US"
                                 << "fr";
    // Only "system" and a blank setting consult the locale; "auto" comes back as it is, and a
    // caller must be ready for it.
    QTest::newRow("auto is not resolved") << "auto"
                                          << "en-US"
                                          << "auto";
}

void TstTranslationLanguages::targets() {
    QFETCH(QString, setting);
    QFETCH(QString, locale);
    QFETCH(QString, expected);
    QCOMPARE(resolveTargetLanguage(setting, locale), expected);
}

void TstTranslationLanguages::scripts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("detected");
    QTest::addColumn<bool>("kana");
    // Kana settles the matter: the text also holds ideographs, but it is Japanese and not Chinese.
    QTest::newRow("kana and kanji") << "今日はいい天気ですね"
                                    << "ja" << true;
    QTest::newRow("katakana") << "カタカナ"
                              << "ja" << true;
    // Ideographs without kana read as Chinese, so Japanese written in kanji alone would get "zh"
    // too.
    QTest::newRow("kanji alone") << "今天天气很好"
                                 << "zh" << false;
    // The ideographs come first in the text, yet Hangul wins: the order of the script tests
    // decides, not the position.
    QTest::newRow("Hangul before ideographs") << "韓國 한국어"
                                              << "ko" << false;
    QTest::newRow("Russian") << "Привет, мир"
                             << "ru" << false;
    QTest::newRow("Arabic") << "مرحبا"
                            << "ar" << false;
    QTest::newRow("Hebrew") << "שלום"
                            << "he" << false;
    QTest::newRow("Hindi") << "नमस्ते"
                           << "hi" << false;
    // Latin letters, even with marks, say nothing about the language, so the result is empty.
    QTest::newRow("Polish") << "Zażółć gęślą jaźń"
                            << "" << false;
    // One letter of a known script is enough; there is no count or majority.
    QTest::newRow("English with a Cyrillic letter") << "hello д"
                                                    << "ru" << false;
    QTest::newRow("empty") << "   "
                           << "" << false;
}

void TstTranslationLanguages::scripts() {
    QFETCH(QString, text);
    QFETCH(QString, detected);
    QFETCH(bool, kana);
    // Both functions see the same text, and in these rows kana is true exactly where the language
    // is "ja".
    QCOMPARE(detectScriptLanguage(text), detected);
    QCOMPARE(hasJapaneseKana(text), kana);
}

void TstTranslationLanguages::autoTranslation_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("site");
    QTest::addColumn<bool>("expected");
    QTest::newRow("2chan kana, target en") << "ですよ"
                                           << "en"
                                           << "2chan" << true;
    QTest::newRow("2chan kana, target ja") << "ですよ"
                                           << "ja"
                                           << "2chan" << false;
    // The target is normalised before the comparison; taken literally, "ja-JP" would differ from
    // "ja" and translate Japanese into Japanese.
    QTest::newRow("2chan kana, target ja-JP") << "ですよ"
                                              << "ja-JP"
                                              << "2chan" << false;
    // The kana makes the text Japanese in spite of its kanji, so it differs from the target "zh"
    // and is translated.
    QTest::newRow("2chan kanji and kana, target zh") << "日本語ですよ"
                                                     << "zh"
                                                     << "2chan" << true;
    QTest::newRow("4chan kanji, target en") << "今天天气很好"
                                            << "en"
                                            << "4chan" << true;
    // The detected language equals the target, so there is nothing to translate.
    QTest::newRow("kanji, target zh") << "今天天气很好"
                                      << "zh"
                                      << "4chan" << false;
    QTest::newRow("Russian, target ru_RU") << "Привет"
                                           << "ru_RU"
                                           << "kohlchan" << false;
    // No language is detected from Latin script, and without one the answer is false even though
    // the text is not in the target language.
    QTest::newRow("Polish is never automatic") << "Zażółć gęślą jaźń"
                                               << "en"
                                               << "4chan" << false;
    QTest::newRow("German is never automatic") << "Guten Tag"
                                               << "en"
                                               << "kohlchan" << false;
    // The spaces do not count, and a single character is too little to act on. By script alone it
    // would be Chinese and would qualify.
    QTest::newRow("one character") << " 日 "
                                   << "en"
                                   << "4chan" << false;
    // An empty target stands for English, so Russian text differs from it and is translated.
    QTest::newRow("blank target means en") << "Привет"
                                           << ""
                                           << "4chan" << true;
}

void TstTranslationLanguages::autoTranslation() {
    QFETCH(QString, text);
    QFETCH(QString, target);
    QFETCH(QString, site);
    QFETCH(bool, expected);
    QCOMPARE(shouldAutoTranslate(text, target, site), expected);
}

void TstTranslationLanguages::displayNames_data() {
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("name");
    QTest::newRow("ja") << "ja"
                        << "Japanese";
    // The name is that of the language without its region, so "zh-CN" and "zh" share one name.
    QTest::newRow("zh-CN") << "zh-CN"
                           << "Chinese";
    QTest::newRow("pt_BR") << "pt_BR"
                           << "Portuguese";
    // A code that stands for no language gets "Unknown", as does a blank one.
    QTest::newRow("auto") << "auto"
                          << "Unknown";
    QTest::newRow("blank") << ""
                           << "Unknown";
    // A code without a known name is shown in upper case, so the reader still sees which code it
    // was.
    QTest::newRow("no such language") << "qqx"
                                      << "QQX";
}

void TstTranslationLanguages::displayNames() {
    QFETCH(QString, code);
    QFETCH(QString, name);
    QCOMPARE(languageDisplayName(code), name);
}

// QTEST_MAIN picks the application class by the Qt modules the test is built with, whereas the
// guiless variant creates a QCoreApplication.
QTEST_MAIN(TstTranslationLanguages)
#include "tst_translationlanguages.moc"
