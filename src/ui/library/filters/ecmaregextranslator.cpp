/*
 * Translates an ECMAScript pattern, read by Unicode-mode rules, into an equivalent PCRE pattern,
 * or reports the first syntax error with its offset. A recursive descent runs twice over the same
 * code points: the first pass collects group names and the group count, the second uses them to
 * check and number references, including those that point forward. The parse methods share the
 * read position, the output and the current "s" and "m" state. They return false as soon as
 * something fails, and callers pass that straight up. Characters and classes are written out in
 * explicit form, so PCRE's own defaults have little say in their meaning.
 */
#include "ui/library/filters/ecmaregextranslator.h"

#include <QChar>

#include <algorithm>
#include <cstring>

namespace {

// Lies above maxCodePoint, so it equals no character of a pattern. Comparisons against real
// characters simply fail at the end, and callers need no separate bounds check before peek().
constexpr char32_t endOfPattern = 0xFFFFFFFF;
constexpr char32_t maxCodePoint = 0x10FFFF;
constexpr int maxNesting = 256;
// Saturates well above PCRE's quantifier limit, which then refuses the count.
constexpr quint64 decimalCap = 1000000000;

// ECMAScript's \s: WhiteSpace and LineTerminator.
const std::vector<std::pair<char32_t, char32_t>>& whiteSpace() {
    // Kept sorted and free of overlaps, because complementOf() walks the list once from low to
    // high. Both ends of a pair are inclusive.
    static const std::vector<std::pair<char32_t, char32_t>> ranges = {
        {0x09, 0x0D},     {0x20, 0x20},     {0xA0, 0xA0},     {0x1680, 0x1680}, {0x2000, 0x200A},
        {0x2028, 0x2029}, {0x202F, 0x202F}, {0x205F, 0x205F}, {0x3000, 0x3000}, {0xFEFF, 0xFEFF}};
    return ranges;
}

// Returns the gaps between the given inclusive ranges, up to maxCodePoint. The input must be
// sorted and disjoint. For whiteSpace() the result starts 0-8, 0xE-0x1F, 0x21-0x9F.
std::vector<std::pair<char32_t, char32_t>>
complementOf(const std::vector<std::pair<char32_t, char32_t>>& sorted) {
    std::vector<std::pair<char32_t, char32_t>> out;
    char32_t next = 0;
    for (const auto& [first, last] : sorted) {
        // Skips the empty gap when a range starts right at next; this also keeps first - 1 from
        // wrapping when first is 0.
        if (first > next)
            out.emplace_back(next, first - 1);
        next = last + 1;
    }
    if (next <= maxCodePoint)
        out.emplace_back(next, maxCodePoint);
    return out;
}

// What "." matches while the "s" flag is off. Spelling out the four line terminators makes it
// independent of PCRE's newline setting.
constexpr auto notLineTerminator = u"[^\\n\\r\\x{2028}\\x{2029}]";
// The double negative reads "not preceded by a character other than a line terminator". It
// therefore holds both after a terminator and at the very start, where there is no preceding
// character. lineEnd mirrors it for the following character.
constexpr auto lineStart = u"(?<![^\\n\\r\\x{2028}\\x{2029}])";
constexpr auto lineEnd = u"(?![^\\n\\r\\x{2028}\\x{2029}])";

bool isSyntaxCharacter(char32_t c) {
    // strchr() also finds the terminating zero and narrows its argument to char, so both bounds
    // are needed. Without the second, 0x15E would be cut to 0x5E and pass as "^".
    return c != 0 && c < 128 && std::strchr("^$\\.*+?()[]{}|", int(c)) != nullptr;
}

bool isDecimalDigit(char32_t c) {
    return c >= '0' && c <= '9';
}

// Gives -1 for anything that is not a hex digit, endOfPattern included, which is what stops the
// digit loops.
int hexValue(char32_t c) {
    if (c >= '0' && c <= '9')
        return int(c - '0');
    if (c >= 'a' && c <= 'f')
        return int(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return int(c - 'A' + 10);
    return -1;
}

bool isIdentifierStart(char32_t c) {
    return c == '$' || c == '_' || QChar::isLetter(c) || QChar::category(c) == QChar::Number_Letter;
}

bool isIdentifierPart(char32_t c) {
    // U+200C and U+200D are the zero-width non-joiner and joiner, allowed in an identifier after
    // its first character.
    if (isIdentifierStart(c) || c == 0x200C || c == 0x200D)
        return true;
    switch (QChar::category(c)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Number_DecimalDigit:
    case QChar::Punctuation_Connector:
        return true;
    default:
        return false;
    }
}

// The braces end the number, so a literal digit that follows cannot be read as part of it: a space
// followed by "1" becomes \x{20}1.
QString hexEscape(char32_t c) {
    return QStringLiteral("\\x{%1}").arg(uint(c), 0, 16);
}

// General_Category values and aliases accepted by ECMAScript, as PCRE spells them.
QString generalCategory(const QString& name) {
    static const QHash<QString, QString> table = [] {
        const std::pair<const char*, const char*> pairs[] = {
            {"L", "L"},
            {"Letter", "L"},
            {"LC", "L&"},
            {"Cased_Letter", "L&"},
            {"Lu", "Lu"},
            {"Uppercase_Letter", "Lu"},
            {"Ll", "Ll"},
            {"Lowercase_Letter", "Ll"},
            {"Lt", "Lt"},
            {"Titlecase_Letter", "Lt"},
            {"Lm", "Lm"},
            {"Modifier_Letter", "Lm"},
            {"Lo", "Lo"},
            {"Other_Letter", "Lo"},
            {"M", "M"},
            {"Mark", "M"},
            {"Combining_Mark", "M"},
            {"Mn", "Mn"},
            {"Nonspacing_Mark", "Mn"},
            {"Mc", "Mc"},
            {"Spacing_Mark", "Mc"},
            {"Me", "Me"},
            {"Enclosing_Mark", "Me"},
            {"N", "N"},
            {"Number", "N"},
            {"Nd", "Nd"},
            {"Decimal_Number", "Nd"},
            {"digit", "Nd"},
            {"Nl", "Nl"},
            {"Letter_Number", "Nl"},
            {"No", "No"},
            {"Other_Number", "No"},
            {"P", "P"},
            {"Punctuation", "P"},
            {"punct", "P"},
            {"Pc", "Pc"},
            {"Connector_Punctuation", "Pc"},
            {"Pd", "Pd"},
            {"Dash_Punctuation", "Pd"},
            {"Ps", "Ps"},
            {"Open_Punctuation", "Ps"},
            {"Pe", "Pe"},
            {"Close_Punctuation", "Pe"},
            {"Pi", "Pi"},
            {"Initial_Punctuation", "Pi"},
            {"Pf", "Pf"},
            {"Final_Punctuation", "Pf"},
            {"Po", "Po"},
            {"Other_Punctuation", "Po"},
            {"S", "S"},
            {"Symbol", "S"},
            {"Sm", "Sm"},
            {"Math_Symbol", "Sm"},
            {"Sc", "Sc"},
            {"Currency_Symbol", "Sc"},
            {"Sk", "Sk"},
            {"Modifier_Symbol", "Sk"},
            {"So", "So"},
            {"Other_Symbol", "So"},
            {"Z", "Z"},
            {"Separator", "Z"},
            {"Zs", "Zs"},
            {"Space_Separator", "Zs"},
            {"Zl", "Zl"},
            {"Line_Separator", "Zl"},
            {"Zp", "Zp"},
            {"Paragraph_Separator", "Zp"},
            {"C", "C"},
            {"Other", "C"},
            {"Cc", "Cc"},
            {"Control", "Cc"},
            {"cntrl", "Cc"},
            {"Cf", "Cf"},
            {"Format", "Cf"},
            {"Cs", "Cs"},
            {"Surrogate", "Cs"},
            {"Co", "Co"},
            {"Private_Use", "Co"},
            {"Cn", "Cn"},
            {"Unassigned", "Cn"},
        };
        QHash<QString, QString> map;
        for (const auto& [es, pcre] : pairs)
            map.insert(QString::fromLatin1(es), QString::fromLatin1(pcre));
        return map;
    }();
    // An unknown name yields an empty string. parseProperty() relies on that to try
    // binaryProperty() next or to refuse the escape.
    return table.value(name);
}

// Binary properties of ECMAScript (long names and aliases), as PCRE spells them.
QString binaryProperty(const QString& name) {
    static const QHash<QString, QString> table = [] {
        const char* const names[][2] = {
            {"ASCII", nullptr},
            {"ASCII_Hex_Digit", "AHex"},
            {"Alphabetic", "Alpha"},
            {"Any", nullptr},
            {"Assigned", nullptr},
            {"Bidi_Control", "Bidi_C"},
            {"Bidi_Mirrored", "Bidi_M"},
            {"Case_Ignorable", "CI"},
            {"Cased", nullptr},
            {"Changes_When_Casefolded", "CWCF"},
            {"Changes_When_Casemapped", "CWCM"},
            {"Changes_When_Lowercased", "CWL"},
            {"Changes_When_NFKC_Casefolded", "CWKCF"},
            {"Changes_When_Titlecased", "CWT"},
            {"Changes_When_Uppercased", "CWU"},
            {"Dash", nullptr},
            {"Default_Ignorable_Code_Point", "DI"},
            {"Deprecated", "Dep"},
            {"Diacritic", "Dia"},
            {"Emoji", nullptr},
            {"Emoji_Component", "EComp"},
            {"Emoji_Modifier", "EMod"},
            {"Emoji_Modifier_Base", "EBase"},
            {"Emoji_Presentation", "EPres"},
            {"Extended_Pictographic", "ExtPict"},
            {"Extender", "Ext"},
            {"Grapheme_Base", "Gr_Base"},
            {"Grapheme_Extend", "Gr_Ext"},
            {"Hex_Digit", "Hex"},
            {"IDS_Binary_Operator", "IDSB"},
            {"IDS_Trinary_Operator", "IDST"},
            {"ID_Continue", "IDC"},
            {"ID_Start", "IDS"},
            {"Ideographic", "Ideo"},
            {"Join_Control", "Join_C"},
            {"Logical_Order_Exception", "LOE"},
            {"Lowercase", "Lower"},
            {"Math", nullptr},
            {"Noncharacter_Code_Point", "NChar"},
            {"Pattern_Syntax", "Pat_Syn"},
            {"Pattern_White_Space", "Pat_WS"},
            {"Quotation_Mark", "QMark"},
            {"Radical", nullptr},
            {"Regional_Indicator", "RI"},
            {"Sentence_Terminal", "STerm"},
            {"Soft_Dotted", "SD"},
            {"Terminal_Punctuation", "Term"},
            {"Unified_Ideograph", "UIdeo"},
            {"Uppercase", "Upper"},
            {"Variation_Selector", "VS"},
            {"White_Space", "space"},
            {"XID_Continue", "XIDC"},
            {"XID_Start", "XIDS"},
        };
        QHash<QString, QString> map;
        for (const auto& pair : names) {
            const QString name = QString::fromLatin1(pair[0]);
            // Both spellings lead to the long name: "Alphabetic" and "Alpha" each give
            // "Alphabetic". A null alias marks a property with a single spelling.
            map.insert(name, name);
            if (pair[1] != nullptr)
                map.insert(QString::fromLatin1(pair[1]), name);
        }
        return map;
    }();
    return table.value(name);
}

// Checks only the spelling, not whether such a script exists; an unknown script name is passed on
// for PCRE to judge.
bool isScriptName(const QString& value) {
    return !value.isEmpty() && std::all_of(value.begin(), value.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_';
    });
}

} // namespace

// The second pass runs only if the first succeeded, since it depends on the names and the count
// gathered there. On failure the pattern part of the result stays empty.
EcmaRegexTranslator::Result EcmaRegexTranslator::translate(QStringView source) {
    EcmaRegexTranslator translator(source);
    if (!translator.run(false) || !translator.run(true))
        return {{}, translator.m_error};
    return {translator.m_out, {}};
}

EcmaRegexTranslator::EcmaRegexTranslator(QStringView source) {
    // Unicode mode reads the pattern by code points.
    m_source.reserve(size_t(source.size()));
    for (qsizetype i = 0; i < source.size(); ++i) {
        const QChar c = source[i];
        // A valid pair becomes one entry, so a quantifier or a class range applies to the whole
        // character. An unpaired surrogate is kept as its own entry and dealt with when output is
        // written.
        if (c.isHighSurrogate() && i + 1 < source.size() && source[i + 1].isLowSurrogate()) {
            m_source.push_back(QChar::surrogateToUcs4(c, source[i + 1]));
            ++i;
        } else {
            m_source.push_back(c.unicode());
        }
    }
}

// Resets what belongs to one pass but leaves m_groupNames and m_groupCount alone, because they
// carry the first pass's findings into the second. Clearing the output discards the first pass's
// text, in which named references are still absent.
bool EcmaRegexTranslator::run(bool resolving) {
    m_resolving = resolving;
    m_pos = 0;
    m_depth = 0;
    m_out.clear();
    m_dotAll = false;
    m_multiline = false;
    m_groupsSeen = 0;
    if (!parseDisjunction())
        return false;
    // parseDisjunction() stops at a ")" it did not open, so at the top level any input left over
    // begins with an unmatched one.
    if (!atEnd())
        return fail(QStringLiteral("unmatched )"));
    // Set only after the whole pattern is read, which lets the resolving pass accept a reference
    // to a later group, as in \2(a)(b).
    m_groupCount = m_groupsSeen;
    return true;
}

// Keeps the first message, so an inner, more specific error survives when a caller also fails on
// the way out. The offset counts code points, not UTF-16 units: a character stored as a surrogate
// pair adds one. Returning false lets callers write "return fail(...)".
bool EcmaRegexTranslator::fail(const QString& message) {
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1 at offset %2").arg(message).arg(m_pos);
    return false;
}

char32_t EcmaRegexTranslator::peek(size_t ahead) const {
    return m_pos + ahead < m_source.size() ? m_source[m_pos + ahead] : endOfPattern;
}

// Does not advance at the end, so repeated calls there keep returning endOfPattern.
char32_t EcmaRegexTranslator::take() {
    return atEnd() ? endOfPattern : m_source[m_pos++];
}

void EcmaRegexTranslator::skip(size_t count) {
    m_pos = std::min(m_pos + count, m_source.size());
}

// Compares without consuming anything. The text must be ASCII, since each char is widened on its
// own.
bool EcmaRegexTranslator::lookingAt(const char* text) const {
    for (size_t i = 0; text[i] != '\0'; ++i)
        if (peek(i) != char32_t(text[i]))
            return false;
    return true;
}

bool EcmaRegexTranslator::parseDisjunction() {
    // Bounds the recursion, because every group or assertion comes back here. The top level counts
    // as 1, so 255 nested groups pass and the 256th fails. A failure skips the decrement, which
    // does no harm as the whole run ends then.
    if (++m_depth > maxNesting)
        return fail(QStringLiteral("groups nested too deeply"));
    bool ok = parseAlternative();
    while (ok && peek() == '|') {
        take();
        put(u"|");
        ok = parseAlternative();
    }
    --m_depth;
    return ok;
}

// May consume nothing, which makes empty alternatives valid: "a||b" and "()" both parse. It leaves
// "|" and ")" for the caller to handle.
bool EcmaRegexTranslator::parseAlternative() {
    while (!atEnd() && peek() != '|' && peek() != ')')
        if (!parseTerm())
            return false;
    return true;
}

// Reads one assertion or one atom together with its quantifier. Assertions pass false to
// parseQuantifier(), which then rejects any quantifier that follows them.
bool EcmaRegexTranslator::parseTerm() {
    const char32_t c = peek();
    switch (c) {
    case '^':
        take();
        // Without "m" the anchors must mean the absolute ends of the subject. PCRE's "$" would by
        // default also match before a final newline, hence \z.
        put(m_multiline ? lineStart : u"\\A");
        return parseQuantifier(false);
    case '$':
        take();
        put(m_multiline ? lineEnd : u"\\z");
        return parseQuantifier(false);
    case '\\':
        // Handled ahead of parseAtomEscape() because a word boundary is an assertion, not an atom.
        // Inside brackets \b is a backspace instead, see parseClassAtom().
        if (const char32_t letter = peek(1); letter == 'b' || letter == 'B') {
            skip(2);
            put(letter == 'b' ? u"\\b" : u"\\B");
            return parseQuantifier(false);
        }
        return parseAtomEscape() && parseQuantifier(true);
    case '(':
        // PCRE spells these four openers the same way, so they are copied as they are. They must
        // be tested before parseGroup(), which would take "(?<=" for the start of a group name.
        if (lookingAt("(?=") || lookingAt("(?!") || lookingAt("(?<=") || lookingAt("(?<!")) {
            const size_t length = peek(2) == '<' ? 4 : 3;
            for (size_t i = 0; i < length; ++i)
                m_out += QChar(char16_t(take()));
            if (!parseDisjunction())
                return false;
            if (peek() != ')')
                return fail(QStringLiteral("missing )"));
            take();
            put(u")");
            return parseQuantifier(false); // assertions cannot be repeated in Unicode mode
        }
        return parseGroup() && parseQuantifier(true);
    case '[':
        return parseClass() && parseQuantifier(true);
    case '.':
        take();
        put(m_dotAll ? u"(?s:.)" : notLineTerminator);
        return parseQuantifier(true);
    // A quantifier that belongs to an atom has already been consumed by parseQuantifier(), so one
    // met here has nothing in front of it. This covers a leading "*" as well as the second sign in
    // "a**".
    case '*':
    case '+':
    case '?':
    case '{':
        return fail(QStringLiteral("nothing to repeat"));
    // Unicode mode does not allow these as literals; they have to be escaped.
    case '}':
    case ']':
        return fail(QStringLiteral("lone quantifier bracket"));
    default:
        take();
        emitLiteral(c);
        return parseQuantifier(true);
    }
}

// Having no quantifier is a success and consumes nothing. When one is present, it is checked in
// full before being written out, so "{" is never taken as a literal.
bool EcmaRegexTranslator::parseQuantifier(bool quantifiable) {
    const char32_t c = peek();
    if (c != '*' && c != '+' && c != '?' && c != '{')
        return true;
    if (!quantifiable)
        return fail(QStringLiteral("nothing to repeat"));
    take();
    if (c == '{') {
        quint64 min = 0;
        quint64 max = 0;
        bool unbounded = false;
        if (!parseDecimal(min))
            return fail(QStringLiteral("incomplete quantifier"));
        // "{3}" means exactly three, so the upper bound starts out equal to the lower one. "{3,}"
        // sets unbounded and "{3,5}" replaces max.
        max = min;
        if (peek() == ',') {
            take();
            if (peek() == '}')
                unbounded = true;
            else if (!parseDecimal(max))
                return fail(QStringLiteral("incomplete quantifier"));
        }
        if (peek() != '}')
            return fail(QStringLiteral("incomplete quantifier"));
        take();
        if (!unbounded && max < min)
            return fail(QStringLiteral("numbers out of order in {} quantifier"));
        if (unbounded)
            m_out += QStringLiteral("{%1,}").arg(min);
        else if (max == min)
            m_out += QStringLiteral("{%1}").arg(min);
        else
            m_out += QStringLiteral("{%1,%2}").arg(min).arg(max);
    } else {
        m_out += QChar(char16_t(c));
    }
    // Only the lazy "?" is accepted as a suffix. A "+" is left for parseTerm(), which refuses it,
    // so "a*+" cannot turn into PCRE's possessive form.
    if (peek() == '?') {
        take();
        put(u"?");
    }
    return true;
}

// Consumes all digits even after the value has reached decimalCap, so the position ends up behind
// the number. The cap is applied at every step, which keeps the multiplication far below the
// 64-bit limit.
bool EcmaRegexTranslator::parseDecimal(quint64& value) {
    if (!isDecimalDigit(peek()))
        return false;
    value = 0;
    while (isDecimalDigit(peek()))
        value = std::min(decimalCap, value * 10 + (take() - '0'));
    return true;
}

// Handles capturing, non-capturing and named groups, and passes every other "(?" on to
// parseModifierGroup(). Lookarounds do not get here, as parseTerm() takes them first.
bool EcmaRegexTranslator::parseGroup() {
    take(); // (
    if (peek() != '?') {
        // Counted at the opening parenthesis, before the body is parsed, which gives the usual
        // numbering: in "((a)(b))" the outer group is 1, the inner ones 2 and 3.
        ++m_groupsSeen;
        put(u"(");
    } else if (peek(1) == ':') {
        skip(2);
        put(u"(?:");
    } else if (peek(1) == '<') {
        skip(2);
        QString name;
        if (!parseGroupName(name))
            return false;
        ++m_groupsSeen;
        // Names are recorded in the first pass only. In the second they are all present already,
        // so the same check would report each of them as a duplicate.
        if (!m_resolving) {
            if (m_groupNames.contains(name))
                return fail(QStringLiteral("duplicate capture group name"));
            m_groupNames.insert(name, m_groupsSeen);
        }
        // The name is dropped from the output. References by name are rewritten to numbers, so
        // PCRE has no need to know it.
        put(u"(");
    } else {
        return parseModifierGroup();
    }
    if (!parseDisjunction())
        return false;
    if (peek() != ')')
        return fail(QStringLiteral("missing )"));
    take();
    put(u")");
    return true;
}

// Reads "(?ims-ims:...)", with the flags to switch on in flags[0] and those to switch off in
// flags[1]. For "(?s-m:" these are "s" and "m".
bool EcmaRegexTranslator::parseModifierGroup() {
    take(); // ?
    QString flags[2];
    for (int side = 0; side < 2; ++side) {
        while (peek() == 'i' || peek() == 'm' || peek() == 's') {
            const QChar flag{char16_t(take())};
            // Looks at both sides, so "(?ii:" and "(?i-i:" are both refused.
            if (flags[0].contains(flag) || flags[1].contains(flag))
                return fail(QStringLiteral("repeated flag in modifiers"));
            flags[side] += flag;
        }
        if (side == 0 && peek() == '-')
            take();
        else
            break;
    }
    if (peek() != ':')
        return fail(QStringLiteral("invalid group"));
    take();
    // Catches "(?-:", which names no flag on either side. A plain "(?:" does not reach this
    // method.
    if (flags[0].isEmpty() && flags[1].isEmpty())
        return fail(QStringLiteral("empty modifiers"));

    // The new flags apply only inside this group, so the old values are restored after the body,
    // before its result is looked at. Nested groups unwind correctly because each call holds its
    // own copies.
    const bool savedDotAll = m_dotAll;
    const bool savedMultiline = m_multiline;
    if (flags[0].contains(u's'))
        m_dotAll = true;
    if (flags[1].contains(u's'))
        m_dotAll = false;
    if (flags[0].contains(u'm'))
        m_multiline = true;
    if (flags[1].contains(u'm'))
        m_multiline = false;
    // "i" is PCRE's own option; "m" and "s" are spelled out by "^", "$" and "." inside.
    put(flags[0].contains(u'i') ? u"(?i:" : flags[1].contains(u'i') ? u"(?-i:" : u"(?:");
    const bool ok = parseDisjunction();
    m_dotAll = savedDotAll;
    m_multiline = savedMultiline;
    if (!ok)
        return false;
    if (peek() != ')')
        return fail(QStringLiteral("missing )"));
    take();
    put(u")");
    return true;
}

bool EcmaRegexTranslator::parseGroupName(QString& name) {
    for (bool first = true;; first = false) {
        if (atEnd())
            return fail(QStringLiteral("invalid capture group name"));
        char32_t c = take();
        // Tested before escapes are decoded. An escaped ">" therefore does not end the name but
        // fails the identifier check below.
        if (c == '>') {
            if (first)
                return fail(QStringLiteral("invalid capture group name"));
            return true;
        }
        if (c == '\\') {
            if (take() != 'u' || !parseUnicodeEscape(c))
                return fail(QStringLiteral("invalid capture group name"));
        }
        if (!(first ? isIdentifierStart(c) : isIdentifierPart(c)))
            return fail(QStringLiteral("invalid capture group name"));
        name += QString::fromUcs4(&c, 1);
    }
}

bool EcmaRegexTranslator::parseAtomEscape() {
    take(); // backslash
    if (atEnd())
        return fail(QStringLiteral("\\ at end of pattern"));
    const char32_t c = take();
    switch (c) {
    case 'd':
        put(u"\\d");
        return true;
    case 'D':
        put(u"\\D");
        return true;
    case 'w':
        put(u"\\w");
        return true;
    case 'W':
        put(u"\\W");
        return true;
    case 's':
    case 'S':
        emitClass(whiteSpace(), {}, c == 'S');
        return true;
    case 'p':
    case 'P': {
        QString escape;
        if (!parseProperty(c == 'P', escape))
            return false;
        put(escape);
        return true;
    }
    case 'k': {
        if (take() != '<')
            return fail(QStringLiteral("invalid named reference"));
        QString name;
        if (!parseGroupName(name))
            return false;
        // The name may belong to a group further on, so the first pass only checks the syntax and
        // writes nothing. The lookup waits until all names are known.
        if (m_resolving) {
            const auto group = m_groupNames.constFind(name);
            if (group == m_groupNames.constEnd())
                return fail(QStringLiteral("invalid named capture referenced"));
            // The braces matter when a digit follows: with "a" as group 1, \k<a>0 becomes \g{1}0
            // and is not read as group 10.
            m_out += QStringLiteral("\\g{%1}").arg(*group);
        }
        return true;
    }
    default:
        break;
    }
    if (c >= '1' && c <= '9') {
        // Steps back so that parseDecimal() sees the first digit too, and \12 is read as 12. Zero
        // is excluded above, because \0 is a character escape.
        --m_pos;
        quint64 group = 0;
        parseDecimal(group);
        if (m_resolving && group > quint64(m_groupCount))
            return fail(QStringLiteral("invalid escape"));
        m_out += QStringLiteral("\\g{%1}").arg(group);
        return true;
    }
    char32_t codePoint = 0;
    if (!parseCharacterEscape(c, codePoint))
        return false;
    emitLiteral(codePoint);
    return true;
}

// Decodes the escapes that stand for a single character, both inside and outside of brackets. The
// letter is already consumed. Letters without a meaning are errors, as Unicode mode permits
// identity escapes only for syntax characters and "/".
bool EcmaRegexTranslator::parseCharacterEscape(char32_t letter, char32_t& codePoint) {
    switch (letter) {
    case 'f':
        codePoint = 0x0C;
        return true;
    case 'n':
        codePoint = 0x0A;
        return true;
    case 'r':
        codePoint = 0x0D;
        return true;
    case 't':
        codePoint = 0x09;
        return true;
    case 'v':
        codePoint = 0x0B;
        return true;
    case 'c': {
        const char32_t control = peek();
        if ((control >= 'a' && control <= 'z') || (control >= 'A' && control <= 'Z')) {
            take();
            // Takes the low five bits, which makes upper and lower case agree: "J" is 74 and "j"
            // is 106, and both give 10.
            codePoint = control % 32;
            return true;
        }
        return fail(QStringLiteral("invalid unicode escape"));
    }
    case '0':
        // Refuses \01 and the like, so that an old-style octal escape is not quietly read as a
        // zero character plus digits.
        if (isDecimalDigit(peek()))
            return fail(QStringLiteral("invalid decimal escape"));
        codePoint = 0;
        return true;
    case 'x':
        if (!parseHexDigits(2, codePoint))
            return fail(QStringLiteral("invalid escape"));
        return true;
    case 'u':
        return parseUnicodeEscape(codePoint);
    default:
        if (isSyntaxCharacter(letter) || letter == '/') {
            codePoint = letter;
            return true;
        }
        return fail(QStringLiteral("invalid escape"));
    }
}

bool EcmaRegexTranslator::parseHexDigits(int count, char32_t& value) {
    // Digits are taken as they are read, so an error points at the first missing one.
    value = 0;
    for (int i = 0; i < count; ++i) {
        const int digit = hexValue(peek());
        if (digit < 0)
            return false;
        take();
        value = value * 16 + char32_t(digit);
    }
    return true;
}

bool EcmaRegexTranslator::parseUnicodeEscape(char32_t& codePoint) {
    if (peek() == '{') {
        take();
        char32_t value = 0;
        int digits = 0;
        for (int digit = hexValue(peek()); digit >= 0; digit = hexValue(peek())) {
            value = value * 16 + char32_t(digit);
            if (value > maxCodePoint)
                return fail(QStringLiteral("invalid unicode escape"));
            take();
            ++digits;
        }
        if (digits == 0 || peek() != '}')
            return fail(QStringLiteral("invalid unicode escape"));
        take();
        codePoint = value;
        return true;
    }
    char32_t unit = 0;
    if (!parseHexDigits(4, unit))
        return fail(QStringLiteral("invalid unicode escape"));
    codePoint = unit;
    // An escaped surrogate pair is one code point.
    if (QChar::isHighSurrogate(unit) && peek() == '\\' && peek(1) == 'u') {
        const size_t saved = m_pos;
        skip(2);
        char32_t trail = 0;
        if (parseHexDigits(4, trail) && QChar::isLowSurrogate(trail)) {
            codePoint = QChar::surrogateToUcs4(char16_t(unit), char16_t(trail));
            return true;
        }
        m_pos = saved;
    }
    return true;
}

// Reads from "{" through "}" and builds the whole PCRE escape, which the caller may place inside
// or outside of brackets. The end of the pattern is not an allowed character, so an unclosed name
// ends the loop with an error.
bool EcmaRegexTranslator::parseProperty(bool negated, QString& escape) {
    if (take() != '{')
        return fail(QStringLiteral("invalid property name"));
    QString text;
    for (;;) {
        const char32_t c = take();
        if (c == '}')
            break;
        const bool allowed =
            (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || isDecimalDigit(c) || c == '_' || c == '=';
        if (!allowed)
            return fail(QStringLiteral("invalid property name"));
        text += QChar(char16_t(c));
    }
    QString property;
    const qsizetype equals = text.indexOf(u'=');
    if (equals >= 0) {
        const QString name = text.left(equals);
        const QString value = text.mid(equals + 1);
        // A value that no branch accepts leaves property empty, and the check below then reports
        // it. This also covers a second "=", as in "sc=a=b".
        if (name == u"General_Category" || name == u"gc")
            property = generalCategory(value);
        else if ((name == u"Script" || name == u"sc") && isScriptName(value))
            property = QStringLiteral("sc:") + value;
        else if ((name == u"Script_Extensions" || name == u"scx") && isScriptName(value))
            property = QStringLiteral("scx:") + value;
    } else {
        property = generalCategory(text);
        if (property.isEmpty()) {
            property = binaryProperty(text);
            // Expressed as the opposite of "Unassigned": \p{Assigned} becomes \P{Cn}, and
            // \P{Assigned} becomes \p{Cn}.
            if (property == u"Assigned") {
                property = QStringLiteral("Cn");
                negated = !negated;
            }
        }
    }
    if (property.isEmpty())
        return fail(QStringLiteral("invalid property name"));
    escape = QStringLiteral("\\%1{%2}").arg(QChar(negated ? u'P' : u'p'), property);
    return true;
}

// Collects the members as code point ranges plus ready-made escapes, and leaves the writing to
// emitClass(). A "]" right after the opening closes the class, so "[]" and "[^]" are valid here,
// whereas PCRE by default would take that bracket as a literal.
bool EcmaRegexTranslator::parseClass() {
    take(); // [
    const bool negated = peek() == '^';
    if (negated)
        take();
    Ranges ranges;
    QString escapes;
    const auto add = [&](const ClassItem& item) {
        if (!item.isSet) {
            ranges.emplace_back(item.codePoint, item.codePoint);
            return;
        }
        ranges.insert(ranges.end(), item.ranges.begin(), item.ranges.end());
        escapes += item.escape;
    };
    for (;;) {
        if (atEnd())
            return fail(QStringLiteral("missing terminating ] for character class"));
        if (peek() == ']') {
            take();
            break;
        }
        ClassItem first;
        if (!parseClassAtom(first))
            return false;
        // A hyphen forms a range only with something after it: in "[a-]" it is a literal. At the
        // end of the pattern it is left alone too, so the error reported is the missing bracket.
        if (peek() == '-' && peek(1) != ']' && peek(1) != endOfPattern) {
            take();
            ClassItem last;
            if (!parseClassAtom(last))
                return false;
            // A set has no single end point, so "[\d-x]" is refused instead of treating the hyphen
            // as a literal.
            if (first.isSet || last.isSet)
                return fail(QStringLiteral("invalid character class"));
            if (first.codePoint > last.codePoint)
                return fail(QStringLiteral("range out of order in character class"));
            ranges.emplace_back(first.codePoint, last.codePoint);
            continue;
        }
        add(first);
    }
    emitClass(ranges, escapes, negated);
    return true;
}

// Reads one member, either a single code point or a set. isSet tells parseClass() which fields
// count and whether the member may bound a range.
bool EcmaRegexTranslator::parseClassAtom(ClassItem& item) {
    const char32_t c = take();
    if (c == endOfPattern)
        return fail(QStringLiteral("missing terminating ] for character class"));
    if (c != '\\') {
        item.codePoint = c;
        return true;
    }
    if (atEnd())
        return fail(QStringLiteral("\\ at end of pattern"));
    const char32_t letter = take();
    switch (letter) {
    case 'b':
        item.codePoint = 0x08;
        return true;
    case '-':
        item.codePoint = '-';
        return true;
    case 'd':
    case 'D':
    case 'w':
    case 'W':
        // Without PCRE2_UCP these are ASCII, as in ECMAScript, and keep their meaning in brackets.
        item.isSet = true;
        item.escape = QStringLiteral("\\") + QChar(char16_t(letter));
        return true;
    case 's':
        item.isSet = true;
        item.ranges = whiteSpace();
        return true;
    case 'S':
        item.isSet = true;
        // Expanded to positive ranges, because a class can negate only as a whole. This way
        // "[\Sx]" can merge it with its other members.
        item.ranges = complementOf(whiteSpace());
        return true;
    case 'p':
    case 'P':
        item.isSet = true;
        return parseProperty(letter == 'P', item.escape);
    default:
        return parseCharacterEscape(letter, item.codePoint);
    }
}

void EcmaRegexTranslator::emitLiteral(char32_t codePoint) {
    if (codePoint >= 0xD800 && codePoint <= 0xDFFF) {
        put(u"(?!)"); // a lone surrogate: subjects hold none
        return;
    }
    // Only ASCII letters and digits go out as they are. Everything else is hex-escaped, so no
    // character can take on a special meaning in PCRE: "-" becomes \x{2d}.
    const bool plain = (codePoint >= '0' && codePoint <= '9') || (codePoint >= 'a' && codePoint <= 'z') ||
                       (codePoint >= 'A' && codePoint <= 'Z');
    if (plain)
        m_out += QChar(char16_t(codePoint));
    else
        m_out += hexEscape(codePoint);
}

// Writes the union of the ranges and escapes as one bracket expression. The ranges may come in any
// order and may overlap.
void EcmaRegexTranslator::emitClass(const Ranges& ranges, const QString& escapes, bool negated) {
    Ranges sorted = ranges;
    std::sort(sorted.begin(), sorted.end());
    Ranges merged;
    for (const auto& range : sorted) {
        // The + 1 also joins neighbours that merely touch: 0x30-0x39 and 0x3A become 0x30-0x3A.
        // Sorting first means that only the last merged range needs comparing.
        if (!merged.empty() && range.first <= merged.back().second + 1)
            merged.back().second = std::max(merged.back().second, range.second);
        else
            merged.push_back(range);
    }
    // Surrogate code points never occur in a subject, and PCRE refuses them as class ends.
    Ranges clipped;
    // A range across the surrogate block is split in two: 0-0x10FFFF becomes 0-0xD7FF and
    // 0xE000-0x10FFFF. One that lies entirely inside the block disappears.
    for (const auto& [first, last] : merged) {
        if (first < 0xD800)
            clipped.emplace_back(first, std::min<char32_t>(last, 0xD7FF));
        if (last > 0xDFFF)
            clipped.emplace_back(std::max<char32_t>(first, 0xE000), last);
    }
    // PCRE has no plain spelling for an empty class, so "[]" becomes an assertion that fails
    // everywhere and "[^]" becomes any character, line terminators included. Classes holding
    // nothing but surrogates end up here as well.
    if (clipped.empty() && escapes.isEmpty()) {
        put(negated ? u"(?s:.)" : u"(?!)");
        return;
    }
    m_out += negated ? QStringLiteral("[^") : QStringLiteral("[");
    for (const auto& [first, last] : clipped) {
        m_out += hexEscape(first);
        if (last != first)
            m_out += u'-' + hexEscape(last);
    }
    m_out += escapes + u']';
}
