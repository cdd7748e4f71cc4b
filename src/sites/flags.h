#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class Post;

// A poster's flag as shown next to the name: kind "country" or "boardFlag".
struct FlagBadge {
    QString kind;
    QString code;
    QString name;
    QString emoji;
    QString imageUrl; // country badges with a two-letter code only

    bool operator==(const FlagBadge&) const = default;
};

// The country badge, then the board-flag badge, each when the post carries it.
[[nodiscard]] QList<FlagBadge> flagBadgesOf(const Post& post, const QString& staticBaseUrl);

// Upper-case country and board-flag codes, trimmed, without repeats; what country filters match.
[[nodiscard]] QStringList flagCodesOf(const Post& post);

// Regional-indicator pair of a two-letter code (longer codes are cut); the white flag otherwise.
[[nodiscard]] QString countryEmoji(const QString& code);

// The board's own flag symbol, else the country emoji of its letters; the white flag when empty.
[[nodiscard]] QString boardFlagEmoji(const QString& code);
