#pragma once

#include <QColor>
#include <QList>
#include <QString>

class Post;

// Display rules of a post card's header and body: pure functions over the record.
namespace postdisplay {

// "none", "dubs", "trips", "quads", "quints" or "sexts": how many trailing digits of the post
// number repeat. Numbers below 11 are never a GET.
[[nodiscard]] QString detectGet(qint64 postNo);

// How the "No." of a GET class is drawn: colour "" (muted grey), "accent" or a hex colour.
struct NumberStyle {
    QString color;
    bool bold = false;
};
[[nodiscard]] NumberStyle numberStyleOf(const QString& getClass);

// The name shown, "Anonymous" when the post has none.
[[nodiscard]] QString displayName(const Post& post);
// Red for admins, purple for mods, "" (muted grey) for "Anonymous", green for other names.
[[nodiscard]] QString nameColorOf(const Post& post);

// The poster-ID chip: the ID's first six characters as the text colour and, at alpha 0x22, as the
// background. Both invalid (the default chip colours) when those are not six hex digits.
struct IdChipColors {
    QColor text;
    QColor background;
};
[[nodiscard]] IdChipColors idChipColorsOf(const QString& posterId);

// "Keyword", "Regex", "ID", "Trip", "Country", "MD5", else "Filter".
[[nodiscard]] QString filterTypeLabel(const QString& type);

// A highlight rule that matched the post, as the card shows it.
struct ReasonChip {
    QString text;  // "Keyword: pattern" or "+2"
    QString title; // "Highlight match: pattern"; empty for the overflow chip
};
struct FilterReason {
    QString type;
    QString pattern;
};
// At most three chips, the pattern trimmed and cut to 18 characters (15 and "..."), then "+n".
[[nodiscard]] QList<ReasonChip> reasonChipsOf(const QList<FilterReason>& reasons);

// The line under a thumbnail: "name.ext (1.2 KB, 800x600)"; without a size only the dimensions
// "(800x600)" when both are known.
[[nodiscard]] QString fileLineOf(const Post& post);
// "1.2 KB" and "800x600", each empty when unknown: the parts of the text-only file button.
[[nodiscard]] QString dimensionsOf(const Post& post);

// "1 reply" / "5 replies", "1 image" / "3 images" for an opening post's footer.
[[nodiscard]] QString countText(qint64 count, const QString& singular, const QString& plural);

} // namespace postdisplay
