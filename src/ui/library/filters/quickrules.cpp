/*
 * Turns the values a post carries into ready-made filter rules, offered two by two as hide and
 * highlight. A value the post lacks adds nothing, so the list can be empty.
 */
#include "ui/library/filters/quickrules.h"

#include "sites/records.h"

#include <QStringList>

namespace {

void addPair(QList<QuickRule>& rules, const QString& label, const QString& type, const QString& pattern) {
    // Both rules share type and pattern and differ only in label and action: the ID "Ab1" gives
    // "Hide ID: Ab1" and "Highlight ID: Ab1".
    rules.append({QStringLiteral("Hide ") + label, type, QStringLiteral("hide"), pattern});
    rules.append({QStringLiteral("Highlight ") + label, type, QStringLiteral("highlight"), pattern});
}

} // namespace

QList<QuickRule> quickRulesFor(const Post& post, bool idPairOnly) {
    QList<QuickRule> rules;
    if (const QString id = post.posterId(); !id.isEmpty())
        addPair(rules, QStringLiteral("ID: ") + id, QStringLiteral("userId"), id);
    if (idPairOnly)
        return rules;
    if (const QString trip = post.trip(); !trip.isEmpty())
        addPair(rules, QStringLiteral("Trip: ") + trip, QStringLiteral("tripcode"), trip);
    // Country and board flag feed the same rule type, so both are normalized before they are
    // compared: " us" and "US" give one pair, not two.
    QStringList codes;
    for (const QString& value : {post.country(), post.boardFlag()}) {
        const QString code = value.trimmed().toUpper();
        if (!code.isEmpty() && !codes.contains(code))
            codes.append(code);
    }
    for (const QString& code : std::as_const(codes))
        addPair(rules, QStringLiteral("Country: ") + code, QStringLiteral("country"), code);
    if (const QString md5 = post.md5(); !md5.isEmpty())
        addPair(rules, QStringLiteral("Image Hash (md5)"), QStringLiteral("imageHash"), md5);
    return rules;
}
