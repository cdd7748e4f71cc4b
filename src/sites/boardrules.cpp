#include "sites/boardrules.h"

#include "host/json.h"
#include "sites/records.h"

#include <QSet>

namespace {

QStringList words(const char* spaced) {
    return QString::fromLatin1(spaced).split(u' ', Qt::SkipEmptyParts);
}

const QSet<QString>& nsfwBoardSet() {
    static const QSet<QString> set(nsfwBoardIds().cbegin(), nsfwBoardIds().cend());
    return set;
}

// ws_board: 0 or "0" is not work-safe, 1 or "1" is; anything else says nothing.
std::optional<bool> nsfwFromWorkSafe(const boost::json::value* value) {
    if (value == nullptr)
        return std::nullopt;
    if (value->is_string()) {
        const auto& text = value->get_string();
        if (text == "0")
            return true;
        if (text == "1")
            return false;
        return std::nullopt;
    }
    if (value->is_number()) {
        const auto number = json::numberOf(value);
        if (number == 0.0)
            return true;
        if (number == 1.0)
            return false;
    }
    return std::nullopt;
}

std::optional<bool> nsfwFromCategory(const boost::json::value* value) {
    const QString category = json::stringOf(value).trimmed().toLower();
    if (category == u"adult" || category == u"nsfw")
        return true;
    if (category == u"safe" || category == u"sfw" || category == u"worksafe")
        return false;
    return std::nullopt;
}

} // namespace

const QList<BoardCategory>& boardCategories() {
    static const QList<BoardCategory> categories = {
        {QStringLiteral("Anime & Manga"), words("a c w m cgl")},
        {QStringLiteral("Otaku Culture"), words("jp f n")},
        {QStringLiteral("Virtual YouTubers"), words("vt")},
        {QStringLiteral("Video Games"), words("v vg vm vmg vp")},
        {QStringLiteral("Gaming Genres"), words("vr vrpg vst")},
        {QStringLiteral("Technology"), words("g sci")},
        {QStringLiteral("Entertainment"), words("co tv")},
        {QStringLiteral("Sports"), words("sp xs pw fit")},
        {QStringLiteral("Hobbies"), words("k o an tg out toy")},
        {QStringLiteral("Academics"), words("his int lit")},
        {QStringLiteral("Art & Design"), words("i po ic 3 gd diy wg")},
        {QStringLiteral("Media"), words("p mu wsg qst")},
        {QStringLiteral("Lifestyle"), words("ck fa")},
        {QStringLiteral("Community"), words("adv lgbt mlp wsr vip")},
        {QStringLiteral("Discussion"), words("biz trv x news")},
        {QStringLiteral("Misc (NSFW)"), words("b r9k pol bant soc s4s")},
        {QStringLiteral("Adult (NSFW)"), words("s hc hm h e u d y t hr gif aco r cm")},
    };
    return categories;
}

const QStringList& nsfwBoardIds() {
    static const QStringList ids = words("b r9k pol bant soc s4s s hc hm h e u d y t hr gif aco r cm");
    return ids;
}

const QStringList& videoBoardIds() {
    static const QStringList ids = words("wsg gif v vg sp ck wg");
    return ids;
}

QString normalizeBoardId(const QString& id) {
    QString normalized = id;
    normalized.remove(u'/');
    return normalized.trimmed().toLower();
}

std::optional<bool> parseNsfwFlag(const boost::json::value* value) {
    if (value == nullptr)
        return std::nullopt;
    if (value->is_bool())
        return value->get_bool();
    if (value->is_number()) {
        const auto number = json::numberOf(value);
        if (number == 1.0)
            return true;
        if (number == 0.0)
            return false;
        return std::nullopt;
    }
    if (!value->is_string())
        return std::nullopt;
    static const QSet<QString> yes = {"1", "true", "yes", "y", "on", "nsfw", "adult"};
    static const QSet<QString> no = {"0", "false", "no", "n", "off", "sfw", "worksafe"};
    const QString text = json::toQString(value->get_string()).trimmed().toLower();
    if (yes.contains(text))
        return true;
    if (no.contains(text))
        return false;
    return std::nullopt;
}

bool isNsfwBoard(const QString& id, const Board* record) {
    if (id.isEmpty())
        return false;
    if (record != nullptr) {
        const auto& object = record->json();
        if (auto verdict = nsfwFromWorkSafe(object.if_contains("ws_board")))
            return *verdict;
        auto flag = parseNsfwFlag(object.if_contains("is_nsfw"));
        if (!flag)
            flag = parseNsfwFlag(object.if_contains("nsfw"));
        if (flag)
            return *flag;
        if (auto verdict = nsfwFromCategory(object.if_contains("category")))
            return *verdict;
    }
    return nsfwBoardSet().contains(normalizeBoardId(id));
}

QStringList filterSafeBoards(const QStringList& ids, bool showNsfw) {
    if (showNsfw)
        return ids;
    QStringList safe;
    for (const QString& id : ids)
        if (!isNsfwBoard(id))
            safe.append(id);
    return safe;
}

QList<BoardCategory> categoriesFor(bool showNsfw) {
    QList<BoardCategory> categories;
    for (const BoardCategory& category : boardCategories()) {
        QStringList ids = filterSafeBoards(category.boardIds, showNsfw);
        if (!ids.isEmpty())
            categories.append({category.name, ids});
    }
    return categories;
}
