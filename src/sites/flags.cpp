/*
 * Derives the flags of a post in two forms: badges for display and plain codes for filtering.
 * Display codes are reduced to the letters A-Z before they are looked up or turned into an emoji,
 * while filter codes are only trimmed and upper-cased. The two forms can therefore differ for the
 * same post: a country "us-1" has the badge code "US" but the filter code "US-1".
 */
#include "sites/flags.h"

#include "sites/records.h"

#include <QHash>

namespace {

const QString& whiteFlag() {
    static const QString flag = QStringLiteral("\U0001F3F3\uFE0F");
    return flag;
}

// Trimmed, upper-cased, A-Z only.
QString flagLetters(const QString& code) {
    QString letters;
    for (QChar c : code.trimmed().toUpper())
        if (c >= u'A' && c <= u'Z')
            letters.append(c);
    return letters;
}

// Gives exactly two letters or nothing: "usa" becomes "US", while "x1" leaves only "X" and gives
// an empty string, which callers take as no usable country.
QString countryCodeOf(const QString& code) {
    const QString letters = flagLetters(code);
    return letters.size() >= 2 ? letters.left(2) : QString();
}

// Keys must be upper-case letters only, because boardFlagEmoji looks them up with the output of
// flagLetters; a key with a digit or a hyphen would not be found.
const QHash<QString, QString>& boardFlagTable() {
    static const QHash<QString, QString> table = {
        {QStringLiteral("AC"), QStringLiteral("\U0001F4B0")},
        {QStringLiteral("AN"), QStringLiteral("\U0001F170\uFE0F")},
        {QStringLiteral("BL"), QStringLiteral("\u270A")},
        {QStringLiteral("CF"), QStringLiteral("\U0001F3F4")},
        {QStringLiteral("CM"), QStringLiteral("\U0001F6A9")},
        {QStringLiteral("CT"), QStringLiteral("\U0001F3F4")},
        {QStringLiteral("DM"), QStringLiteral("\U0001FACF")},
        {QStringLiteral("EU"), QStringLiteral("\U0001F1EA\U0001F1FA")},
        {QStringLiteral("FC"), QStringLiteral("\u26A1")},
        {QStringLiteral("GN"), QStringLiteral("\U0001F40D")},
        {QStringLiteral("GY"), QStringLiteral("\U0001F3F3\uFE0F\u200D\U0001F308")},
        {QStringLiteral("JH"), QStringLiteral("\u262A\uFE0F")},
        {QStringLiteral("KN"), QStringLiteral("\U0001F438")},
        {QStringLiteral("MF"), QStringLiteral("\u262A\uFE0F")},
        {QStringLiteral("NB"), QStringLiteral("\U0001F528")},
        {QStringLiteral("NZ"), QStringLiteral("\u26A1")},
        {QStringLiteral("PC"), QStringLiteral("\U0001F3F4\u200D\u2620\uFE0F")},
        {QStringLiteral("PR"), QStringLiteral("\u270C\uFE0F")},
        {QStringLiteral("RE"), QStringLiteral("\U0001F418")},
        {QStringLiteral("TM"), QStringLiteral("\u2694\uFE0F")},
        {QStringLiteral("TP"), QStringLiteral("\U0001F375")},
        {QStringLiteral("TR"), QStringLiteral("\U0001F333")},
        {QStringLiteral("UN"), QStringLiteral("\U0001F1FA\U0001F1F3")},
        {QStringLiteral("WP"), QStringLiteral("\U0001F44C")},
    };
    return table;
}

// Two badges count as the same when kind and code agree, whatever their name, emoji or image; the
// first one stays.
void addBadge(QList<FlagBadge>& badges, FlagBadge badge) {
    for (const FlagBadge& existing : badges)
        if (existing.kind == badge.kind && existing.code == badge.code)
            return;
    badges.append(std::move(badge));
}

} // namespace

QList<FlagBadge> flagBadgesOf(const Post& post, const QString& staticBaseUrl) {
    QList<FlagBadge> badges;
    if (const QString country = post.country().trimmed(); !country.isEmpty()) {
        const QString code = countryCodeOf(country);
        // A country with fewer than two letters keeps its raw text in upper case as the code. It
        // then gets the white flag, since countryEmoji receives the empty code, and no image URL.
        FlagBadge badge{QStringLiteral("country"), code.isEmpty() ? country.toUpper() : code};
        badge.name = post.countryName().isEmpty() ? badge.code : post.countryName();
        badge.emoji = countryEmoji(code);
        if (!code.isEmpty())
            badge.imageUrl =
                staticBaseUrl + QStringLiteral("/image/country/") + code.toLower() + QStringLiteral(".gif");
        addBadge(badges, std::move(badge));
    }
    if (const QString boardFlag = post.boardFlag().trimmed(); !boardFlag.isEmpty()) {
        // All letters are kept here, unlike the two of a country, so a longer board flag keeps its
        // full code on the badge.
        const QString letters = flagLetters(boardFlag);
        FlagBadge badge{QStringLiteral("boardFlag"), letters.isEmpty() ? boardFlag.toUpper() : letters};
        badge.name = post.flagName().isEmpty() ? badge.code : post.flagName();
        badge.emoji = boardFlagEmoji(boardFlag);
        addBadge(badges, std::move(badge));
    }
    return badges;
}

// The country comes first. Comparison follows trimming and upper-casing, so "US" and " us" give
// one entry.
QStringList flagCodesOf(const Post& post) {
    QStringList codes;
    for (const QString& raw : {post.country(), post.boardFlag()}) {
        const QString code = raw.trimmed().toUpper();
        if (!code.isEmpty() && !codes.contains(code))
            codes.append(code);
    }
    return codes;
}

QString countryEmoji(const QString& code) {
    const QString country = countryCodeOf(code);
    if (country.isEmpty())
        return whiteFlag();
    QString emoji;
    for (QChar letter : country) {
        // Regional indicators run from U+1F1E6 for A, and countryCodeOf lets only A-Z through, so
        // the offset is 0 to 25. "DE" gives U+1F1E9 and U+1F1EA. Both lie above U+FFFF, so each
        // needs a surrogate pair in a QString: two letters become four QChars.
        const char32_t indicator = 0x1F1E6 + (letter.unicode() - u'A');
        emoji.append(QChar(QChar::highSurrogate(indicator))).append(QChar(QChar::lowSurrogate(indicator)));
    }
    return emoji;
}

QString boardFlagEmoji(const QString& code) {
    const QString letters = flagLetters(code);
    if (letters.isEmpty())
        return whiteFlag();
    // The table goes before the country fallback because its keys can also be country codes: "TR"
    // must give the board's symbol. A code outside the table, such as "ABC", falls back to the
    // pair for "AB".
    if (auto it = boardFlagTable().constFind(letters); it != boardFlagTable().constEnd())
        return *it;
    return countryEmoji(letters);
}
