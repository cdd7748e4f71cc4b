/*
 * Turns a post record's raw fields into the strings and colours its card draws, without keeping
 * any state. The functions build on each other: the class detectGet returns is the input of
 * numberStyleOf, nameColorOf compares the result of displayName, and fileLineOf takes its
 * dimensions from dimensionsOf. Missing or unusable values mostly come back as empty strings or
 * invalid colours, which the caller reads as its default look.
 */
#include "ui/reading/post/postdisplay.h"

#include "sites/records.h"
#include "sites/textformat.h"

#include <cctype>

namespace postdisplay {

QString detectGet(qint64 postNo) {
    if (postNo < 11)
        return QStringLiteral("none");
    // The last digit is compared with the digits to its left until one differs. For 12333 the
    // digit is 3, rest goes 1233, 123, 12, and count ends at 3: trips.
    const qint64 digit = postNo % 10;
    int count = 1;
    for (qint64 rest = postNo / 10; rest > 0 && rest % 10 == digit; rest /= 10)
        ++count;
    switch (count) {
    case 1:
        return QStringLiteral("none");
    case 2:
        return QStringLiteral("dubs");
    case 3:
        return QStringLiteral("trips");
    case 4:
        return QStringLiteral("quads");
    case 5:
        return QStringLiteral("quints");
    // Six or more equal digits share the top class, so seven in a row is still "sexts".
    default:
        return QStringLiteral("sexts");
    }
}

NumberStyle numberStyleOf(const QString& getClass) {
    if (getClass == QLatin1String("dubs"))
        return {QStringLiteral("accent"), false};
    if (getClass == QLatin1String("trips"))
        return {QStringLiteral("accent"), true};
    if (getClass == QLatin1String("quads"))
        return {QStringLiteral("#ff9f0a"), true};
    if (getClass == QLatin1String("quints") || getClass == QLatin1String("sexts"))
        return {QStringLiteral("#ff453a"), true};
    // "none" and unknown classes end here, with an empty colour and no bold.
    return {};
}

QString displayName(const Post& post) {
    // Sites send names HTML-escaped, like subjects.
    const QString name = decodeEntities(post.name());
    return name.isEmpty() ? QStringLiteral("Anonymous") : name;
}

QString nameColorOf(const Post& post) {
    // The capcode is tested before the name, so an admin posting as Anonymous still gets red.
    const QString capcode = post.capcode();
    if (capcode == QLatin1String("admin"))
        return QStringLiteral("#ff3b30");
    if (capcode == QLatin1String("mod"))
        return QStringLiteral("#af52de");
    if (displayName(post) == QLatin1String("Anonymous"))
        return {};
    return QStringLiteral("#34c759");
}

IdChipColors idChipColorsOf(const QString& posterId) {
    // left() returns the whole string when it is shorter than six, so the size test rejects short
    // IDs.
    const QString six = posterId.left(6);
    if (six.size() != 6)
        return {};
    // The range test must come first: std::isxdigit is undefined for the negative values a signed
    // char can hold above 0x7f.
    for (const QChar c : six)
        if (c.unicode() > 0x7f || std::isxdigit(c.toLatin1()) == 0)
            return {};
    QColor text(QLatin1Char('#') + six);
    QColor background = text;
    background.setAlpha(0x22);
    return {text, background};
}

QString filterTypeLabel(const QString& type) {
    if (type == QLatin1String("keyword"))
        return QStringLiteral("Keyword");
    if (type == QLatin1String("regex"))
        return QStringLiteral("Regex");
    if (type == QLatin1String("userId"))
        return QStringLiteral("ID");
    if (type == QLatin1String("tripcode"))
        return QStringLiteral("Trip");
    if (type == QLatin1String("country"))
        return QStringLiteral("Country");
    if (type == QLatin1String("imageHash"))
        return QStringLiteral("MD5");
    return QStringLiteral("Filter");
}

QList<ReasonChip> reasonChipsOf(const QList<FilterReason>& reasons) {
    QList<ReasonChip> chips;
    for (qsizetype i = 0; i < reasons.size() && i < 3; ++i) {
        const FilterReason& reason = reasons.at(i);
        const QString trimmed = reason.pattern.trimmed();
        // A pattern of 18 characters stays whole; one of 19 becomes 15 plus "...", again 18 long.
        // The title keeps the full pattern.
        const QString shortPattern = trimmed.size() > 18 ? trimmed.left(15) + QStringLiteral("...") : trimmed;
        chips.append({filterTypeLabel(reason.type) + QStringLiteral(": ") + shortPattern,
                      QStringLiteral("Highlight match: ") + reason.pattern});
    }
    // Five reasons give three chips and then "+2".
    if (reasons.size() > 3)
        chips.append({QStringLiteral("+%1").arg(reasons.size() - 3), {}});
    return chips;
}

QString dimensionsOf(const Post& post) {
    if (post.width() > 0 && post.height() > 0)
        return QStringLiteral("%1x%2").arg(post.width()).arg(post.height());
    return {};
}

QString fileLineOf(const Post& post) {
    QString line = post.filename() + post.ext();
    const QString dimensions = dimensionsOf(post);
    // The presence of the field decides, not its value, so a recorded size of zero is still
    // printed.
    if (post.has("fsize")) {
        line += QStringLiteral(" (") + formatFileSize(post.fsize());
        if (!dimensions.isEmpty())
            line += QStringLiteral(", ") + dimensions;
        line += QLatin1Char(')');
    } else if (!dimensions.isEmpty()) {
        line += QStringLiteral(" (") + dimensions + QLatin1Char(')');
    }
    return line;
}

// The words bring their own leading space. Zero takes the plural: "0 replies", "1 reply".
QString countText(qint64 count, const QString& singular, const QString& plural) {
    return QString::number(count) + (count == 1 ? singular : plural);
}

} // namespace postdisplay
