// Matching of the content filters: the ECMAScript expression syntax, the bound on backtracking, the
// filter text of a post, each rule type with its case rules, and whole verdicts.
#include "sites/records.h"
#include "ui/library/filters/ecmaregextranslator.h"
#include "ui/library/filters/filtermatching.h"
#include "ui/library/filters/filterregex.h"
#include "ui/library/filters/filterregexcache.h"

#include <QRegularExpression>
#include <QTest>

#include <boost/json/parse.hpp>

#include <optional>

namespace {

// Invalid means that the pattern does not compile, which is kept apart from a valid pattern that
// finds nothing.
enum class Result { Match, NoMatch, Invalid };

// A literal with embedded NULs kept.
template <size_t N>
QString s(const char16_t (&text)[N]) {
    // The size is passed explicitly, less one for the terminator. Without it the conversion would
    // stop at the first NUL and "a\000b" would shrink to "a".
    return QString::fromUtf16(text, qsizetype(N - 1));
}

// Parses a JSON object into a post; malformed text or another kind of value throws and fails the
// test.
Post postOf(const char* json) {
    return Post(boost::json::parse(json).as_object());
}

// Builds a rule with defaults for whatever a test does not care about. An absent caseSensitive
// stays absent and is not turned into false.
FilterRule rule(const QString& type, const QString& pattern, std::optional<bool> caseSensitive = std::nullopt,
                const QString& action = QStringLiteral("hide"), bool enabled = true,
                const QString& id = QString()) {
    // Rules without an id get "rule-1", "rule-2" and so on. The regex cache keys on the id, so a
    // new id keeps one test's expression, possibly switched off, from reaching another.
    static int counter = 0;
    const QString ruleId = id.isEmpty() ? QStringLiteral("rule-%1").arg(++counter) : id;
    return FilterRule(ruleId, enabled, type, action, pattern, caseSensitive);
}

// Keeps the order of the list, so comparing ids also checks the order of the matches.
QStringList idsOf(const QList<FilterRule>& rules) {
    QStringList ids;
    for (const FilterRule& each : rules)
        ids.append(each.id());
    return ids;
}

} // namespace

// Lets Result be used as a column type in the data tables.
Q_DECLARE_METATYPE(Result)

class TstFilterMatching : public QObject {
    Q_OBJECT

private slots:
    void regexSyntax_data();
    void regexSyntax();
    void truncatedRegexIsAnError_data();
    void truncatedRegexIsAnError();
    void pathologicalRegexIsNoMatch_data();
    void pathologicalRegexIsNoMatch();
    void invalidRegexIsRememberedInTheCache();
    void postFilterText_data();
    void postFilterText();
    void matchesFilter_data();
    void matchesFilter();
    void verdictCollectsEveryMatchInListOrder();
    void keywordsOverlapping();
    void lonePatternSurrogatesAndInvalidText();
};

// Many rows pick syntax that PCRE, the engine behind QRegularExpression, reads differently from
// ECMAScript, so that a pattern passed on untranslated would give the wrong result.
void TstFilterMatching::regexSyntax_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<Result>("expected");
    // Expected results as a JavaScript engine gives for new RegExp(pattern, caseSensitive ? "u" : "iu").
    QTest::newRow("plain text, any case") << s(u"foo") << false << s(u"Some FOO here") << Result::Match;
    QTest::newRow("case-sensitive") << s(u"foo") << true << s(u"Some FOO here") << Result::NoMatch;
    QTest::newRow("lone open parenthesis") << s(u"(") << false << s(u"(") << Result::Invalid;
    // Without the m flag, a line feed inside the text does not create a new start or end for the
    // anchors.
    QTest::newRow("^ is the start of the text") << s(u"^def") << false << s(u"abc\ndef") << Result::NoMatch;
    QTest::newRow("$ is the end of the text") << s(u"abc$") << false << s(u"abc\ndef") << Result::NoMatch;
    // PCRE's default $ also matches just before a final newline, while the ECMAScript one does
    // not.
    QTest::newRow("$ not before a final newline") << s(u"abc$") << false << s(u"abc\n") << Result::NoMatch;
    QTest::newRow("$ at the very end") << s(u"def$") << false << s(u"abc\ndef") << Result::Match;
    QTest::newRow("dot stops at line feed") << s(u"a.c") << false << s(u"a\nc") << Result::NoMatch;
    // ECMAScript counts U+2028 as a line terminator, so the dot must stop there as it does at a
    // line feed.
    QTest::newRow("dot stops at line separator") << s(u"a.c") << false << s(u"a\u2028c") << Result::NoMatch;
    QTest::newRow("dot takes a carriage-return-free char")
        << s(u"a.c") << false << s(u"a\u0085c") << Result::Match;
    // The emoji takes two UTF-16 units, yet in Unicode mode one dot has to consume both.
    QTest::newRow("dot is one code point") << s(u"^.$") << false << s(u"\U0001F600") << Result::Match;
    QTest::newRow("\\s takes no-break space") << s(u"a\\sb") << false << s(u"a\u00A0b") << Result::Match;
    QTest::newRow("\\s takes ideographic space") << s(u"\\s") << false << s(u"\u3000") << Result::Match;
    QTest::newRow("\\S refuses line separator") << s(u"\\S") << false << s(u"\u2028") << Result::NoMatch;
    // U+0663 is an Arabic digit. \d stands for 0 to 9 only, whatever Unicode properties the engine
    // uses.
    QTest::newRow("\\d is ASCII") << s(u"\\d") << false << s(u"\u0663") << Result::NoMatch;
    QTest::newRow("\\w is ASCII") << s(u"\\w") << false << s(u"\u00E9") << Result::NoMatch;
    // The accented letter is not a word character under the ASCII rule, so there is a boundary
    // between it and the c.
    QTest::newRow("\\b around non-ASCII") << s(u"\\bcat\\b") << false << s(u"\u00E9cat") << Result::Match;
    // In PCRE \v is a class of vertical white space that includes the line feed; here it is the
    // single character U+000B.
    QTest::newRow("\\v is vertical tab only") << s(u"\\v") << false << s(u"\n") << Result::NoMatch;
    QTest::newRow("\\v matches vertical tab") << s(u"\\v") << false << s(u"\013") << Result::Match;
    QTest::newRow("\\u{...} escape") << s(u"\\u{1F600}") << false << s(u"x\U0001F600") << Result::Match;
    // Two escapes that form a surrogate pair must be joined into the one code point U+1F600.
    QTest::newRow("escaped surrogate pair")
        << s(u"\\uD83D\\uDE00") << false << s(u"\U0001F600") << Result::Match;
    QTest::newRow("astral range") << s(u"[\U0001F600-\U0001F602]") << false << s(u"\U0001F601")
                                  << Result::Match;
    // PCRE takes a ] directly after [ as a literal member. Here [] is complete and matches
    // nothing, and [^] matches any character, line feeds included.
    QTest::newRow("empty class") << s(u"[]") << false << s(u"abc") << Result::NoMatch;
    QTest::newRow("negated empty class") << s(u"[^]") << false << s(u"\n") << Result::Match;
    QTest::newRow("\\cJ") << s(u"\\cJ") << false << s(u"\n") << Result::Match;
    QTest::newRow("\\x41") << s(u"\\x41") << false << s(u"A") << Result::Match;
    // The subject holds a real NUL, which is why the helper passes lengths.
    QTest::newRow("\\0") << s(u"a\\0b") << false << s(u"a\000b") << Result::Match;
    // Inside a class \b means the backspace character, octal 010, and not a word boundary.
    QTest::newRow("[\\b] is backspace") << s(u"[\\b]") << false << s(u"\010") << Result::Match;
    QTest::newRow("[\\-] in a class") << s(u"[\\-]") << false << s(u"-") << Result::Match;
    QTest::newRow("escaped slash") << s(u"a\\/b") << false << s(u"a/b") << Result::Match;
    QTest::newRow("named group backreference")
        << s(u"(?<year>\\d{4})-\\k<year>") << false << s(u"2020-2020") << Result::Match;
    QTest::newRow("named group backreference differs")
        << s(u"(?<year>\\d{4})-\\k<year>") << false << s(u"2020-2021") << Result::NoMatch;
    // The name is one letter made of two UTF-16 units, and it must be read alike in the definition
    // and in the reference.
    QTest::newRow("astral group name")
        << s(u"(?<\U0001D465>a)\\k<\U0001D465>") << false << s(u"aa") << Result::Match;
    // Group 1 has captured nothing when \1 is reached, so the reference matches the empty string
    // and (a) then takes the a. PCRE by default fails on such a reference.
    QTest::newRow("forward reference is empty") << s(u"\\1(a)") << false << s(u"a") << Result::Match;
    // The second branch runs with group 1 unset, so \1b comes down to b.
    QTest::newRow("unset group reference is empty") << s(u"(a)|\\1b") << false << s(u"b") << Result::Match;
    QTest::newRow("lookbehind") << s(u"(?<=\\$)\\d+") << false << s(u"$42") << Result::Match;
    // At the 4 there is a word boundary, but a dollar sign precedes it. At the 2 nothing forbids
    // the match except that there is no boundary, so both starts fail.
    QTest::newRow("negative lookbehind") << s(u"(?<!\\$)\\b\\d+") << false << s(u"$42") << Result::NoMatch;
    QTest::newRow("lookahead") << s(u"foo(?=bar)") << false << s(u"foobar") << Result::Match;
    QTest::newRow("general category") << s(u"\\p{Lu}") << false << s(u"\u00C9") << Result::Match;
    // Long and short property names are both accepted, but only in their exact spelling; "letter"
    // in lower case is an error further down.
    QTest::newRow("long category name") << s(u"^\\p{Letter}+$") << false << s(u"abc\u00E9") << Result::Match;
    QTest::newRow("negated category") << s(u"\\P{L}") << false << s(u"abc") << Result::NoMatch;
    QTest::newRow("script") << s(u"\\p{Script=Greek}") << false << s(u"\u03B1") << Result::Match;
    QTest::newRow("binary property") << s(u"\\p{Emoji_Presentation}") << false << s(u"\U0001F600")
                                     << Result::Match;
    QTest::newRow("Assigned") << s(u"^\\p{Assigned}$") << false << s(u"a") << Result::Match;
    // Unicode case folding maps U+017F to s and the Kelvin sign to k, beyond what an ASCII
    // comparison would find.
    QTest::newRow("long s folds to s") << s(u"s") << false << s(u"\u017F") << Result::Match;
    QTest::newRow("Kelvin sign folds to k") << s(u"k") << false << s(u"\u212A") << Result::Match;
    // Only folding of one character to one character applies, so the sharp s never expands to two
    // letters.
    QTest::newRow("sharp s is not ss") << s(u"stra\u00DFe") << false << s(u"STRASSE") << Result::NoMatch;
    QTest::newRow("case-insensitive class") << s(u"[a-c]x") << false << s(u"BX") << Result::Match;
    QTest::newRow("empty group") << s(u"(?:)") << false << s(u"abc") << Result::Match;
    QTest::newRow("\\S\\s class") << s(u"[\\S\\s]") << false << s(u"\n") << Result::Match;
    // The class excludes white space and everything else, so no character is left to match.
    QTest::newRow("nothing-class") << s(u"[^\\s\\S]") << false << s(u"a") << Result::NoMatch;
    QTest::newRow("money") << s(u"\\$\\d+(?:\\.\\d\\d)?") << false << s(u"cost $4.99") << Result::Match;
    QTest::newRow("lazy quantifier") << s(u"a+?b") << false << s(u"aaab") << Result::Match;
    QTest::newRow("counted quantifier") << s(u"^a{2,3}$") << false << s(u"aaa") << Result::Match;
    QTest::newRow("alternation") << s(u"cat|dog") << false << s(u"hotdog") << Result::Match;
    // Unicode mode has no lenient reading of stray brackets: a brace or ] that stands for itself
    // must be escaped.
    QTest::newRow("lone {") << s(u"a{") << false << s(u"a{") << Result::Invalid;
    QTest::newRow("lone }") << s(u"a}") << false << s(u"a}") << Result::Invalid;
    QTest::newRow("lone ]") << s(u"a]") << false << s(u"a]") << Result::Invalid;
    // In Unicode mode a backslash may precede only a known escape or a syntax character. PCRE
    // would read \a as the bell character.
    QTest::newRow("unknown escape") << s(u"\\a") << false << s(u"a") << Result::Invalid;
    // The same escape is valid inside a class, as the row for [\-] shows.
    QTest::newRow("\\- outside a class") << s(u"\\-") << false << s(u"-") << Result::Invalid;
    QTest::newRow("double quantifier") << s(u"a**") << false << s(u"aa") << Result::Invalid;
    // PCRE would take the added + as a possessive quantifier; here it is a second quantifier with
    // nothing to repeat.
    QTest::newRow("possessive quantifier") << s(u"a*+") << false << s(u"aa") << Result::Invalid;
    QTest::newRow("quantified quantifier") << s(u"a{2}{3}") << false << s(u"aaaaaa") << Result::Invalid;
    QTest::newRow("quantified lookahead") << s(u"(?=a)*") << false << s(u"a") << Result::Invalid;
    QTest::newRow("quantified anchor") << s(u"^*") << false << s(u"a") << Result::Invalid;
    QTest::newRow("class escape in a range") << s(u"[a-\\d]") << false << s(u"a") << Result::Invalid;
    QTest::newRow("range out of order") << s(u"[z-a]") << false << s(u"a") << Result::Invalid;
    QTest::newRow("counts out of order") << s(u"x{2,1}") << false << s(u"xx") << Result::Invalid;
    QTest::newRow("short \\x") << s(u"\\x4") << false << s(u"x4") << Result::Invalid;
    QTest::newRow("short \\u") << s(u"\\u004") << false << s(u"u004") << Result::Invalid;
    // \0 stands for NUL only if no digit follows it.
    QTest::newRow("octal escape") << s(u"\\01") << false << s(u"\001") << Result::Invalid;
    // The pattern has a single group, so number 2 can never be set. \1 before its group, by
    // contrast, is allowed.
    QTest::newRow("backreference to no group") << s(u"\\2(a)") << false << s(u"a") << Result::Invalid;
    QTest::newRow("unknown property") << s(u"\\p{Foo}") << false << s(u"a") << Result::Invalid;
    QTest::newRow("loose property name") << s(u"\\p{letter}") << false << s(u"a") << Result::Invalid;
    QTest::newRow("unterminated property") << s(u"\\p{L") << false << s(u"a") << Result::Invalid;
    // Syntax that only PCRE knows must be refused by the translator and not slip through to the
    // engine, where it would take effect.
    QTest::newRow("PCRE verb") << s(u"(*ACCEPT)a") << false << s(u"a") << Result::Invalid;
    QTest::newRow("PCRE quoting") << s(u"\\Qa.b\\E") << false << s(u"a.b") << Result::Invalid;
    QTest::newRow("PCRE anchor") << s(u"\\Aa") << false << s(u"a") << Result::Invalid;
    QTest::newRow("PCRE comment") << s(u"(?#note)a") << false << s(u"a") << Result::Invalid;
    QTest::newRow("duplicate group names") << s(u"(?<n>a)(?<n>b)") << false << s(u"ab") << Result::Invalid;
    QTest::newRow("unknown group name") << s(u"\\k<n>") << false << s(u"k<n>") << Result::Invalid;
    QTest::newRow("unclosed class") << s(u"[abc") << false << s(u"a") << Result::Invalid;
    QTest::newRow("unmatched )") << s(u"a)") << false << s(u"a)") << Result::Invalid;
    // Modifiers of ES2025.
    QTest::newRow("(?i:) modifier") << s(u"(?i:foo)bar") << true << s(u"FOObar") << Result::Match;
    // FOO matches within the group, but the remaining "bar" is case-sensitive again and does not
    // match BAR.
    QTest::newRow("(?i:) ends with its group")
        << s(u"(?i:foo)bar") << true << s(u"FOOBAR") << Result::NoMatch;
    QTest::newRow("(?-i:) modifier") << s(u"(?-i:foo)") << false << s(u"FOO") << Result::NoMatch;
    QTest::newRow("(?s:) modifier") << s(u"(?s:a.c)") << false << s(u"a\nc") << Result::Match;
    QTest::newRow("(?m:) start of line") << s(u"(?m:^def)") << false << s(u"abc\ndef") << Result::Match;
    // The line ends before the carriage return, which is a line terminator in its own right.
    QTest::newRow("(?m:) end of line") << s(u"(?m:abc$)") << false << s(u"abc\r\ndef") << Result::Match;
    QTest::newRow("repeated modifier") << s(u"(?ii:a)") << false << s(u"a") << Result::Invalid;
    // A minus sign with no flag on either side is an error, although either side may be empty on
    // its own.
    QTest::newRow("empty modifiers") << s(u"(?-:a)") << false << s(u"a") << Result::Invalid;
    QTest::newRow("unknown modifier") << s(u"(?x:a)") << false << s(u"a") << Result::Invalid;
}

// Compiles each pattern and runs the subject against it; for invalid patterns the subject plays no
// part.
void TstFilterMatching::regexSyntax() {
    QFETCH(QString, pattern);
    QFETCH(bool, caseSensitive);
    QFETCH(QString, subject);
    QFETCH(Result, expected);
    QString error;
    const auto regex = FilterRegex::compile(pattern, caseSensitive, &error);
    // Checks both directions at once: an invalid pattern must give null and a valid one must not.
    QCOMPARE(regex == nullptr, expected == Result::Invalid);
    if (regex == nullptr) {
        // A failed compile must also say why.
        QVERIFY(!error.isEmpty());
        return;
    }
    QCOMPARE(regex->matches(subject), expected == Result::Match);
}

void TstFilterMatching::truncatedRegexIsAnError_data() {
    QTest::addColumn<QString>("pattern");
    // Patterns cut short inside an escape, a group, a class or a quantifier.
    const char16_t* const patterns[] = {
        u"\\",
        u"\\k",
        u"\\k<",
        u"\\k<a",
        u"\\p",
        u"\\P",
        u"\\p{",
        u"\\p{L",
        u"\\P{Script=",
        u"\\u",
        u"\\u{",
        u"\\u{1F",
        u"\\u00",
        u"\\uD83D\\u",
        u"\\uD83D\\uDE0",
        u"\\x",
        u"\\x4",
        u"\\c",
        u"[",
        u"[^",
        u"[a-",
        u"[\\",
        u"[\\p",
        u"[\\P{",
        u"[\\u",
        u"[\\x4",
        u"[\\c",
        u"(",
        u"(a|",
        u"(?",
        u"(?<",
        u"(?<a",
        u"(?<a\\",
        u"(?<a\\u",
        u"(?<a\\u{",
        u"(?<a>",
        u"(?<\U0001D465\\",
        u"(?i",
        u"(?i-",
        u"(?-",
        u"(?i:",
        u"(?=",
        u"(?<=",
        u"(?<!",
        u"a{",
        u"a{1",
        u"a{1,",
        u"a{1,2",
    };
    // The patterns contain no NUL, so the conversion may rely on the terminator. The pattern
    // itself names its row.
    for (const char16_t* pattern : patterns)
        QTest::addRow("%s", qUtf8Printable(QString::fromUtf16(pattern))) << QString::fromUtf16(pattern);
}

// Tests the translator directly first and then through FilterRegex, which must report the
// identical message.
void TstFilterMatching::truncatedRegexIsAnError() {
    QFETCH(QString, pattern);
    const EcmaRegexTranslator::Result result = EcmaRegexTranslator::translate(pattern);
    QVERIFY(!result.ok());
    // A failed translation leaves no partial pattern that a caller could run by mistake.
    QVERIFY(result.pattern.isEmpty());
    // The error points at the end, where the pattern was cut short (offsets count code points).
    const QString atEnd = QStringLiteral(" at offset %1").arg(pattern.toUcs4().size());
    // With the astral group name cut off after its backslash, the pattern is five code points but
    // six UTF-16 units, so the message must end in offset 5.
    QVERIFY2(result.error.endsWith(atEnd), qUtf8Printable(result.error));
    QString error;
    QVERIFY(FilterRegex::compile(pattern, false, &error) == nullptr);
    QCOMPARE(error, result.error);
}

// Each subject nearly matches and fails at its last character, which makes a backtracking engine
// try every way of splitting the text.
void TstFilterMatching::pathologicalRegexIsNoMatch_data() {
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("subject");
    QTest::addColumn<QString>("matchingText"); // matches while the expression is still in force
    // Each further a can join the current group or start a new one, so the number of splits
    // doubles with every letter.
    QTest::newRow("nested plus") << "(a+)+$"
                                 << "aaaaaaaaaaaaaaaaaaaaaaaaaaaa!"
                                 << "aaa";
    QTest::newRow("words to the end") << "(\\w+\\s?)+$"
                                      << "this is a sentence of words that ends with punctuation!"
                                      << "words";
    // Forty letters can be split into ones and twos in 165580141 ways, so this grows fast even
    // without a nested plus.
    QTest::newRow("alternation of equals") << "(a|aa)+$" << QString(40, u'a') + u'!' << "aa";
}

// Checks the bound first on a compiled expression and then through a rule, where it must last.
void TstFilterMatching::pathologicalRegexIsNoMatch() {
    QFETCH(QString, pattern);
    QFETCH(QString, subject);
    QFETCH(QString, matchingText);
    const auto regex = FilterRegex::compile(pattern, false);
    QVERIFY(regex);
    // Comes before the long subject, because the expression no longer matches once it has exceeded
    // the bound.
    QVERIFY(regex->matches(matchingText));
    // Has to be announced before the search that logs it. The test also fails if the warning never
    // comes.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("exceeded the matching bound"));
    // search() tells an exceeded bound apart from an ordinary miss, which matches() could not show
    // as a plain bool.
    QCOMPARE(regex->search(subject), FilterRegex::Outcome::Exceeded);

    // Through a rule: no match, and the expression stays off for the run.
    const FilterRule pathological = rule("regex", pattern);
    const Post post(boost::json::object{{"no", 1}, {"com", subject.toStdString()}});
    // The leading :: is needed because this class has a test slot of the same name, which would
    // hide the function.
    QVERIFY(!::matchesFilter(post, pathological));
    QVERIFY(pathological.regex()->exceeded());
    const Post plain(boost::json::object{{"no", 2}, {"com", matchingText.toStdString()}});
    // This text matched above. It fails here only because the rule's expression has been switched
    // off by the post before it.
    QVERIFY(!::matchesFilter(plain, pathological));
    // The evaluation over a list of rules must respect the switched-off expression too.
    QVERIFY(!evaluateFilters(post, QList<FilterRule>{pathological}).hide);
}

void TstFilterMatching::invalidRegexIsRememberedInTheCache() {
    // The cache is one instance for the process, so this test uses ids of its own that no other
    // test could have entered.
    FilterRegexCache& cache = FilterRegexCache::instance();
    const QString key = FilterRegexCache::keyOf("lone-paren", "(", false);
    QVERIFY(!cache.contains(key));
    const FilterRule invalid = rule("regex", "(", std::nullopt, "hide", true, "lone-paren");
    // Building the rule is enough to fill the cache; no post has been matched yet.
    QVERIFY(cache.contains(key));
    QVERIFY(invalid.regex() == nullptr);
    const qsizetype entries = cache.size();
    // The null result alone could also mean an unknown key, so the unchanged size shows that the
    // remembered entry was used and none added.
    QVERIFY(cache.lookup("lone-paren", "(", false) == nullptr);
    QCOMPARE(cache.size(), entries);
    const Post post(boost::json::object{{"no", 1}, {"com", "("}});
    // The comment holds the very character of the pattern, but an invalid expression is not used
    // as literal text instead.
    QVERIFY(!::matchesFilter(post, invalid));

    // The key is rule id, trimmed pattern and case.
    const FilterRule sensitive = rule("regex", "  a+  ", true, "hide", true, "case-key");
    QVERIFY(cache.contains(FilterRegexCache::keyOf("case-key", "a+", true)));
    // The same id and pattern with the other case setting is a separate entry, so switching case
    // cannot return the old expression.
    QVERIFY(!cache.contains(FilterRegexCache::keyOf("case-key", "a+", false)));
    QVERIFY(sensitive.regex() != nullptr);
}

// The text consists of subject, comment, name and file name, joined by line feeds and trimmed as a
// whole.
void TstFilterMatching::postFilterText_data() {
    QTest::addColumn<QByteArray>("post");
    QTest::addColumn<QString>("text");
    // In the comment <br> becomes a line feed, other tags vanish and entities are decoded, so
    // "&gt;&gt;1" reads ">>1".
    QTest::newRow("every part")
        << QByteArray(
               R"({"no":1,"sub":"Tom &amp; Jerry","com":"a<br>b &gt;&gt;1 <b>bold</b>","name":"Anon","filename":"cat","ext":".jpg"})")
        << "Tom & Jerry\na\nb >>1 bold\nAnon\ncat.jpg";
    QTest::newRow("no file name, extension ignored")
        << QByteArray(R"({"no":1,"sub":"S","com":"C","name":"N","ext":".png"})") << "S\nC\nN";
    // The missing comment and name keep their places, which gives three line feeds in a row
    // between S and the file name.
    QTest::newRow("missing parts are empty lines")
        << QByteArray(R"({"no":1,"sub":"S","filename":"f","ext":".gif"})") << "S\n\n\nf.gif";
    // The empty parts around the name would leave line feeds at both ends; trimming removes them.
    QTest::newRow("trimmed at both ends") << QByteArray(R"({"no":1,"name":"Anonymous"})") << "Anonymous";
    // Unlike the subject and the comment, the name keeps its entities as sent.
    QTest::newRow("name is not decoded") << QByteArray(R"({"no":1,"name":"a &amp; b"})") << "a &amp; b";
    QTest::newRow("nothing") << QByteArray(R"({"no":1})") << "";
}

void TstFilterMatching::postFilterText() {
    QFETCH(QByteArray, post);
    QFETCH(QString, text);
    QCOMPARE(::postFilterText(postOf(post.constData())), text);
}

// Each row is one rule against one post, with the expected answer last. The int column can express
// an absent flag, which a bool could not.
void TstFilterMatching::matchesFilter_data() {
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("caseSensitive"); // -1 absent, 0 false, 1 true
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QByteArray>("post");
    QTest::addColumn<bool>("matches");

    const QByteArray file = R"({"no":1,"com":"nothing","filename":"FOO","ext":".jpg"})";
    QTest::newRow("keyword finds the file name") << "keyword"
                                                 << "foo" << -1 << true << file << true;
    // File name and extension are joined without a separator, so a keyword may run across the dot.
    QTest::newRow("keyword finds name and extension together") << "keyword"
                                                               << "foo.jpg" << -1 << true << file << true;
    QTest::newRow("case-sensitive keyword")
        << "keyword"
        << "Foo" << 1 << true << QByteArray(R"({"no":1,"com":"foo"})") << false;
    QTest::newRow("case-sensitive keyword, same case")
        << "keyword"
        << "Foo" << 1 << true << QByteArray(R"({"no":1,"com":"a Foo"})") << true;
    QTest::newRow("keyword caseSensitive false")
        << "keyword"
        << "Foo" << 0 << true << QByteArray(R"({"no":1,"com":"foo"})") << true;
    // The post stores entities, but the keyword is written as a reader sees the text.
    QTest::newRow("keyword sees decoded text")
        << "keyword"
        << ">>123" << -1 << true << QByteArray(R"({"no":1,"com":"&gt;&gt;123"})") << true;
    QTest::newRow("keyword does not see tags")
        << "keyword"
        << "<b>" << -1 << true << QByteArray(R"({"no":1,"com":"<b>x</b>"})") << false;
    // Subject and comment are adjacent lines of the filter text, so a keyword containing a line
    // feed can match across them.
    QTest::newRow("keyword spans the parts")
        << "keyword"
        << "subject\ncomment" << -1 << true << QByteArray(R"({"no":1,"sub":"Subject","com":"Comment"})")
        << true;
    QTest::newRow("pattern is trimmed")
        << "keyword"
        << "  foo  " << -1 << true << QByteArray(R"({"no":1,"com":"xfoox"})") << true;
    // Trimming leaves an empty pattern, which must match nothing; as a plain substring it would be
    // found in every post.
    QTest::newRow("blank pattern") << "keyword"
                                   << "   " << -1 << true << QByteArray(R"({"no":1,"com":"   "})") << false;
    QTest::newRow("disabled rule") << "keyword"
                                   << "foo" << -1 << false << QByteArray(R"({"no":1,"com":"foo"})") << false;
    QTest::newRow("regex, any case") << "regex"
                                     << "^hello\\s+WORLD" << -1 << true
                                     << QByteArray(R"({"no":1,"sub":"Hello world"})") << true;
    QTest::newRow("regex, case-sensitive")
        << "regex"
        << "^hello" << 1 << true << QByteArray(R"({"no":1,"sub":"Hello world"})") << false;
    // The text must reach the expression in its original case. Had it been lowered as for a
    // keyword, [A-Z]{3} would find nothing.
    QTest::newRow("regex keeps the text's case")
        << "regex"
        << "[A-Z]{3}" << 1 << true << QByteArray(R"({"no":1,"com":"say ABC"})") << true;
    QTest::newRow("lone parenthesis") << "regex"
                                      << "(" << -1 << true << QByteArray("{\"no\":1,\"com\":\"(\"}") << false;
    // The rule asks for case sensitivity and still matches, so the flag has no effect on poster
    // IDs.
    QTest::newRow("poster ID ignores case")
        << "userId"
        << "abcd1234" << 1 << true << QByteArray(R"({"no":1,"id":"ABCD1234"})") << true;
    QTest::newRow("poster ID is whole")
        << "userId"
        << "abcd" << -1 << true << QByteArray(R"({"no":1,"id":"abcd1234"})") << false;
    QTest::newRow("poster ID absent") << "userId"
                                      << "abcd" << -1 << true << QByteArray(R"({"no":1})") << false;
    // A numeric id is compared through its decimal text.
    QTest::newRow("poster ID sent as a number")
        << "userId"
        << "1234" << -1 << true << QByteArray(R"({"no":1,"id":1234})") << true;
    // The pattern may occur anywhere in the tripcode: here it matches from the second exclamation
    // mark.
    QTest::newRow("tripcode part, any case")
        << "tripcode"
        << "!Abc" << -1 << true << QByteArray(R"({"no":1,"trip":"!!abcdef"})") << true;
    QTest::newRow("tripcode, case-sensitive")
        << "tripcode"
        << "!ABC" << 1 << true << QByteArray(R"({"no":1,"trip":"!abcdef"})") << false;
    QTest::newRow("tripcode absent") << "tripcode"
                                     << "!a" << -1 << true << QByteArray(R"({"no":1})") << false;
    // A post without a country field can still match through its board flag.
    QTest::newRow("country from the board flag")
        << "country"
        << "us" << -1 << true << QByteArray(R"({"no":1,"board_flag":"US"})") << true;
    QTest::newRow("country is an exact code")
        << "country"
        << "U" << -1 << true << QByteArray(R"({"no":1,"country":"US"})") << false;
    QTest::newRow("country values are trimmed")
        << "country"
        << "de" << -1 << true << QByteArray(R"({"no":1,"country":" de "})") << true;
    QTest::newRow("country, none") << "country"
                                   << "US" << -1 << true << QByteArray(R"({"no":1,"country":""})") << false;
    QTest::newRow("image hash exact")
        << "imageHash"
        << "abc123==" << -1 << true << QByteArray(R"({"no":1,"md5":"abc123=="})") << true;
    // Hashes differ by letter case even when the rule has no case flag, so case is always
    // significant for this type.
    QTest::newRow("image hash letter case")
        << "imageHash"
        << "ABC123==" << -1 << true << QByteArray(R"({"no":1,"md5":"abc123=="})") << false;
    // The rule's pattern is trimmed but the post's hash is not, so the trailing space makes them
    // unequal.
    QTest::newRow("image hash of the post is not trimmed")
        << "imageHash"
        << "abc123==" << -1 << true << QByteArray(R"({"no":1,"md5":"abc123== "})") << false;
    // A type the matcher does not know matches nothing, even though the text is present in the
    // subject.
    QTest::newRow("unknown type") << "subject"
                                  << "foo" << -1 << true << QByteArray(R"({"no":1,"sub":"foo"})") << false;
}

// Asks the same question twice, through the single-rule function and through the list evaluation,
// and expects the same answer.
void TstFilterMatching::matchesFilter() {
    QFETCH(QString, type);
    QFETCH(QString, pattern);
    QFETCH(int, caseSensitive);
    QFETCH(bool, enabled);
    QFETCH(QByteArray, post);
    QFETCH(bool, matches);
    const std::optional<bool> flag =
        caseSensitive < 0 ? std::nullopt : std::optional<bool>(caseSensitive == 1);
    // The action is highlight, so a match must set that flag alone and leave hide false.
    const FilterRule filter = rule(type, pattern, flag, "highlight", enabled);
    const Post record = postOf(post.constData());
    QCOMPARE(::matchesFilter(record, filter), matches);
    // The prepared matcher of many posts agrees (keywords are searched together there).
    const FilterVerdict verdict = evaluateFilters(record, QList<FilterRule>{filter});
    QCOMPARE(verdict.matches.size(), matches ? 1 : 0);
    QCOMPARE(verdict.highlight, matches);
    QVERIFY(!verdict.hide);
}

// Mixes rule types, actions and a disabled rule in one list to check which rules are reported and
// in what order.
void TstFilterMatching::verdictCollectsEveryMatchInListOrder() {
    const Post post = postOf(R"({"no":7,"com":"buy cheap watches","id":"Xy12","country":"US"})");
    const QList<FilterRule> rules = {
        rule("keyword", "watches", std::nullopt, "highlight", true, "h1"),
        rule("keyword", "cheap", std::nullopt, "hide", false, "off"),
        rule("userId", "xy12", std::nullopt, "hide", true, "d1"),
        rule("keyword", "nothing", std::nullopt, "hide", true, "miss"),
        rule("regex", "b.y", std::nullopt, "hide", true, "d2"),
        rule("country", "US", std::nullopt, "highlight", true, "h2"),
        rule("keyword", "cheap", std::nullopt, "mark", true, "other"),
    };
    const FilterVerdict verdict = evaluateFilters(post, rules);
    QVERIFY(verdict.hide);
    QVERIFY(verdict.highlight); // both set; consumers let hide win
    // The order is that of the rules and not of the text, where "cheap" comes before "watches".
    // "off" is disabled and "miss" finds nothing, so neither appears.
    QCOMPARE(idsOf(verdict.matches), QStringList({"h1", "d1", "d2", "h2", "other"}));
    // "other" has an action that is neither hide nor highlight: it counts as a match but is in
    // neither of the two narrower lists.
    QCOMPARE(idsOf(verdict.hideMatches), QStringList({"d1", "d2"}));
    QCOMPARE(idsOf(verdict.highlightMatches), QStringList({"h1", "h2"}));
    QCOMPARE(filterVerdict(post, rules), (FilterFlags{true, true}));
    // With only the first rule left, hide is false and highlight true, which also fixes the order
    // of the two flags.
    QCOMPARE(filterVerdict(post, rules.mid(0, 1)), (FilterFlags{false, true}));
    // This post has no text, ID or country, so none of the rules finds anything to match.
    QCOMPARE(filterVerdict(postOf(R"({"no":8})"), rules), (FilterFlags{false, false}));
}

void TstFilterMatching::keywordsOverlapping() {
    // Keywords sharing prefixes and suffixes are all found in one pass.
    const QList<FilterRule> rules = {
        rule("keyword", "he", std::nullopt, "hide", true, "he"),
        rule("keyword", "she", std::nullopt, "hide", true, "she"),
        rule("keyword", "his", std::nullopt, "hide", true, "his"),
        rule("keyword", "hers", std::nullopt, "hide", true, "hers"),
        rule("keyword", "USH", true, "hide", true, "USH"),
        rule("keyword", "ush", true, "hide", true, "ush"),
        rule("keyword", "hers", std::nullopt, "hide", true, "hers again"),
        rule("keyword", "é", std::nullopt, "hide", true, "accent"),
    };
    // In "USHERS" the words she, he and hers overlap, and "his" does not occur.
    const FilterVerdict verdict = evaluateFilters(postOf(R"({"no":1,"com":"USHERS café"})"), rules);
    // "USH" and "ush" are both case-sensitive, so only the first is found. Two rules with the same
    // keyword are both reported, and the accented letter shows that keywords are not limited to
    // ASCII.
    QCOMPARE(idsOf(verdict.matches), QStringList({"he", "she", "hers", "USH", "hers again", "accent"}));
}

void TstFilterMatching::lonePatternSurrogatesAndInvalidText() {
    // A post with a broken surrogate still reaches the expressions (as U+FFFD) and keywords.
    QString comment = QStringLiteral("broken ");
    // A high surrogate without its partner, which UTF-8 cannot represent, so the conversion to
    // std::string below has to replace it.
    comment.append(QChar(0xD800));
    comment.append(QStringLiteral(" text"));
    const Post post(boost::json::object{{"no", 1}, {"com", boost::json::string(comment.toStdString())}});
    // The single dot shows that the replacement counts as exactly one character and that the text
    // after it is kept.
    QVERIFY(::matchesFilter(post, rule("regex", "broken . text")));
    QVERIFY(::matchesFilter(post, rule("keyword", "text")));
    // The lone surrogate no longer exists in the stored text, so a pattern naming it finds
    // nothing.
    QVERIFY(!::matchesFilter(post, rule("regex", "\\uD800")));
}

// Matching needs no window, so a core application without GUI support is enough.
QTEST_GUILESS_MAIN(TstFilterMatching)
#include "tst_filtermatching.moc"
