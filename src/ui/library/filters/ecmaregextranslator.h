#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

#include <vector>

// Translates a regular expression written in ECMAScript syntax, Unicode mode (the "u" flag; no "g",
// "m", "s", "y", "v"), into a PCRE2 pattern with the same meaning, for PCRE2 compiled with PCRE2_UTF
// and PCRE2_MATCH_UNSET_BACKREF, without PCRE2_UCP (CASELESS stands for the "i" flag).
//
// The source is parsed by the ECMAScript grammar, so everything that grammar rejects in Unicode mode is
// an error here too (lone "{", "}" or "]", "\a", quantified assertions, "a**", PCRE-only forms such as
// "(*VERB)", "\Q", "\A", possessive quantifiers, "(?#", "(?|"). The output spells out what differs:
// - "." excludes exactly \n \r U+2028 U+2029; "^" / "$" are the very start / end of the text (PCRE's
//   "$" would also match before a final newline); with the "m" modifier they follow those terminators;
// - "\s" / "\S" are ECMAScript's white space and line terminators (PCRE's "\s" is ASCII only);
// - "\d", "\w", "\b" stay ASCII, as in ECMAScript; "\v" is U+000B (PCRE: any vertical space);
// - "\uXXXX" (surrogate pairs joined), "\u{...}", "\xHH", "\cX", "\0" become "\x{...}";
// - "[]" never matches, "[^]" matches any character;
// - group names become numbers, so any Unicode identifier works as a name;
// - "\p{...}" takes ECMAScript's property names (General_Category values long or short, binary
//   properties, Script= / Script_Extensions=), mapped to PCRE's spelling;
// - ES2025 modifiers "(?i:...)", "(?-i:...)", "(?m:...)", "(?s:...)" are understood.
// Lone surrogates in the pattern match nothing: subjects are valid UTF-16.
//
// Left as PCRE2 10.42 has it: a lookbehind must have a bounded length ("(?<=a+)" does not compile);
// captures inside a repeated group keep the previous iteration's value; with "i", "\w" and "\b" do not
// take in U+017F and U+212A; quantifier counts above 65535 and \p{Changes_When_NFKC_Casefolded} do not
// compile.
class EcmaRegexTranslator {
public:
    struct Result {
        QString pattern; // in PCRE2 syntax; empty when the source is invalid
        QString error;   // empty on success
        [[nodiscard]] bool ok() const { return error.isEmpty(); }
    };

    [[nodiscard]] static Result translate(QStringView source);

private:
    using Ranges = std::vector<std::pair<char32_t, char32_t>>;
    struct ClassItem {
        bool isSet = false;
        char32_t codePoint = 0;
        Ranges ranges;  // a set: its code point ranges
        QString escape; // a set: a PCRE escape that keeps its meaning inside brackets ("\d", "\p{L}")
    };

    explicit EcmaRegexTranslator(QStringView source);

    // The first pass collects the groups; the second resolves references to them.
    bool run(bool resolving);
    bool fail(const QString& message);
    // The reader never goes past the end: there peek() and take() yield a value no rule of the grammar
    // accepts, so a pattern cut short fails like any other invalid one.
    [[nodiscard]] bool atEnd() const { return m_pos >= m_source.size(); }
    [[nodiscard]] char32_t peek(size_t ahead = 0) const;
    [[nodiscard]] bool lookingAt(const char* text) const;
    char32_t take();
    void skip(size_t count);

    bool parseDisjunction();
    bool parseAlternative();
    bool parseTerm();
    bool parseGroup();
    bool parseModifierGroup();
    bool parseAtomEscape();
    bool parseClass();
    bool parseClassAtom(ClassItem& item);
    bool parseQuantifier(bool quantifiable);
    bool parseCharacterEscape(char32_t letter, char32_t& codePoint);
    bool parseHexDigits(int count, char32_t& value);
    bool parseUnicodeEscape(char32_t& codePoint);
    bool parseProperty(bool negated, QString& escape);
    bool parseGroupName(QString& name);
    bool parseDecimal(quint64& value);

    void put(QStringView text) { m_out += text; }
    void emitLiteral(char32_t codePoint);
    void emitClass(const Ranges& ranges, const QString& escapes, bool negated);

    std::vector<char32_t> m_source;
    size_t m_pos = 0;
    int m_depth = 0;
    QString m_out;
    QString m_error;
    bool m_dotAll = false;
    bool m_multiline = false;
    bool m_resolving = false;
    // Collected by the first pass: capturing groups in order of their "(", and the named ones.
    int m_groupCount = 0;
    QHash<QString, int> m_groupNames;
    int m_groupsSeen = 0;
};
