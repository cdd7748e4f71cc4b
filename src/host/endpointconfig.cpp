/*
 * Builds the endpoint settings in two layers: the values compiled in, then the members of an
 * optional JSON file named by an environment variable. A member that is present replaces the whole
 * value beneath it, and an absent one leaves it as it was. Unknown keys only give warnings, while
 * a wrong type or a bad URL ends the reading with an error text. Settings are changed in place as
 * the document is read, so after an error the object may be half updated and has to be dropped, as
 * fromEnvironment does.
 */
#include "host/endpointconfig.h"

#include "host/buildconfig.h"
#include "host/json.h"

#include <QFile>
#include <QUrl>

namespace {

// Every key an endpoint file may hold; any other key is most likely a misspelt one.
constexpr const char* knownKeys[] = {
    "proxyOrigin",     "imageBaseUrl",   "staticBaseUrl",     "boardPagesBaseUrl",       "fourchanApiHost",
    "siteMediaHosts",  "siteRefererUrl", "translateEndpoint", "youtubeThumbnailBaseUrl", "updateEndpoint",
    "updatePublicKey", "videoSiteHosts", "microblogHosts",    "serviceLinkTable",
};

// Keys whose text is a URL (the rest are host names, lists or keys).
constexpr const char* urlKeys[] = {
    "proxyOrigin",       "imageBaseUrl",      "staticBaseUrl",
    "boardPagesBaseUrl", "translateEndpoint", "youtubeThumbnailBaseUrl",
    "updateEndpoint",
};

bool isHttpUrl(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// Both texts go in through one arg call, so a "%1" inside the value, possible in a percent-encoded
// URL, is not taken for a placeholder.
QString notHttpUrl(const QString& key, const QString& value) {
    return QStringLiteral("%1 must be an absolute http or https URL, not \"%2\"").arg(key, value);
}

// Compares names with their case, so "imageBaseURL" is reported although "imageBaseUrl" is known.
// Only top-level members are looked at; site ids inside the nested objects are free text.
QStringList unknownKeyWarnings(const boost::json::object& object) {
    QStringList known;
    for (const char* key : knownKeys)
        known.append(QLatin1String(key));
    QStringList warnings;
    for (const auto& member : object) {
        const QString key = json::toQString(member.key());
        if (!known.contains(key))
            warnings.append(QStringLiteral("unknown key \"%1\" is ignored (known keys: %2)")
                                .arg(key, known.join(QLatin1String(", "))));
    }
    return warnings;
}

// Stops at the first bad member, writes error and returns an empty map, so a partly read map never
// gets out. On success error is not touched, which lets a caller tell a refused object from an
// empty one.
QMap<QString, QStringList> hostListsOf(const boost::json::object& object, QString* error) {
    QMap<QString, QStringList> map;
    for (const auto& [key, value] : object) {
        if (!value.is_array()) {
            *error =
                QStringLiteral("siteMediaHosts.%1 must be a list of host names").arg(json::toQString(key));
            return {};
        }
        QStringList hosts;
        for (const auto& host : value.get_array()) {
            if (!host.is_string()) {
                *error = QStringLiteral("siteMediaHosts.%1 must hold only text").arg(json::toQString(key));
                return {};
            }
            // Host names are stored in lower case, "CDN.Example.org" as "cdn.example.org"; the
            // site id used as the map key keeps its case.
            hosts.append(json::toQString(host.get_string()).toLower());
        }
        map.insert(json::toQString(key), hosts);
    }
    return map;
}

// Follows the same pattern as hostListsOf, with one URL for each site instead of a list. The URL
// is kept as written, with its final "/", because trimTrailingSlash is not applied to this map.
QMap<QString, QString> textMapOf(const boost::json::object& object, QString* error) {
    QMap<QString, QString> map;
    for (const auto& [key, value] : object) {
        if (!value.is_string()) {
            *error = QStringLiteral("siteRefererUrl.%1 must be text").arg(json::toQString(key));
            return {};
        }
        const QString url = json::toQString(value.get_string());
        if (!isHttpUrl(url)) {
            *error = notHttpUrl(QStringLiteral("siteRefererUrl.") + json::toQString(key), url);
            return {};
        }
        map.insert(json::toQString(key), url);
    }
    return map;
}

QString trimTrailingSlash(QString url) {
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    return url;
}

} // namespace

EndpointConfig EndpointConfig::buildDefaults() {
    EndpointConfig config;
    config.proxyOrigin = QString::fromUtf8(buildconfig::proxyOrigin);
    config.imageBaseUrl = QString::fromUtf8(buildconfig::imageBaseUrl);
    config.staticBaseUrl = QString::fromUtf8(buildconfig::staticBaseUrl);
    config.boardPagesBaseUrl = QString::fromUtf8(buildconfig::boardPagesBaseUrl);
    config.fourchanApiHost = QString::fromUtf8(buildconfig::fourchanApiHost);
    config.translateEndpoint = QString::fromUtf8(buildconfig::translateEndpoint);
    config.youtubeThumbnailBaseUrl = QString::fromUtf8(buildconfig::youtubeThumbnailBaseUrl);
    config.updateEndpoint = QString::fromUtf8(buildconfig::updateEndpoint);
    config.updatePublicKey = QString::fromUtf8(buildconfig::updatePublicKey);
    config.videoSiteHosts = {QStringLiteral("youtube.com"), QStringLiteral("youtu.be")};
    config.microblogHosts = {QStringLiteral("twitter.com"), QStringLiteral("x.com"),
                             QStringLiteral("nitter.net"), QStringLiteral("fxtwitter.com"),
                             QStringLiteral("vxtwitter.com")};
    config.serviceLinkTable = {
        {QStringLiteral("Instagram"), {QStringLiteral("instagram.com")}},
        {QStringLiteral("TikTok"), {QStringLiteral("tiktok.com")}},
        {QStringLiteral("Reddit"), {QStringLiteral("reddit.com")}},
        {QStringLiteral("Twitch"), {QStringLiteral("twitch.tv")}},
        {QStringLiteral("Spotify"), {QStringLiteral("spotify.com")}},
        {QStringLiteral("SoundCloud"), {QStringLiteral("soundcloud.com")}},
        {QStringLiteral("Vimeo"), {QStringLiteral("vimeo.com")}},
        {QStringLiteral("GitHub"), {QStringLiteral("github.com")}},
        {QStringLiteral("Discord"), {QStringLiteral("discord.gg"), QStringLiteral("discord.com")}},
        {QStringLiteral("Bluesky"), {QStringLiteral("bsky.app")}},
        {QStringLiteral("Rumble"), {QStringLiteral("rumble.com")}},
        {QStringLiteral("Kick"), {QStringLiteral("kick.com")}},
        {QStringLiteral("Telegram"), {QStringLiteral("t.me"), QStringLiteral("telegram.org")}},
    };
    // Errors in the two built-in JSON texts are not reported: a text that does not parse, is not
    // an object or holds a bad member leaves its map empty, and the other settings are still
    // filled in.
    QString ignored;
    if (auto hosts = json::parse(buildconfig::siteMediaHostsJson); hosts && hosts->is_object())
        config.siteMediaHosts = hostListsOf(hosts->get_object(), &ignored);
    if (auto referers = json::parse(buildconfig::siteRefererUrlJson); referers && referers->is_object())
        config.siteRefererUrl = textMapOf(referers->get_object(), &ignored);
    // Every user of these URLs appends paths to them, and the proxy prefix must be one text.
    for (QString* url : {&config.proxyOrigin, &config.imageBaseUrl, &config.staticBaseUrl,
                         &config.boardPagesBaseUrl, &config.youtubeThumbnailBaseUrl})
        *url = trimTrailingSlash(*url);
    return config;
}

// Checks and assigns in stages: plain texts, URL form, slashes, lists, then the nested tables. A
// failure in a late stage does not undo the earlier ones; for example, a bad serviceLinkTable row
// is reported after proxyOrigin has already been replaced.
std::optional<QString> EndpointConfig::applyJson(const QByteArray& document, QStringList* warnings) {
    QString error;
    auto parsed = json::parse(std::string_view(document.constData(), size_t(document.size())), &error);
    if (!parsed)
        return QStringLiteral("not valid JSON (%1)").arg(error);
    if (!parsed->is_object())
        return QStringLiteral("the document must be a JSON object");
    const auto& object = parsed->get_object();
    if (warnings != nullptr)
        *warnings += unknownKeyWarnings(object);

    // Pairs each JSON key with the member it fills, so one loop does the type check and the
    // assignment. A new text setting needs a row here and an entry in knownKeys, or it would be
    // reported as unknown.
    const std::pair<const char*, QString*> textKeys[] = {
        {"proxyOrigin", &proxyOrigin},
        {"imageBaseUrl", &imageBaseUrl},
        {"staticBaseUrl", &staticBaseUrl},
        {"boardPagesBaseUrl", &boardPagesBaseUrl},
        {"fourchanApiHost", &fourchanApiHost},
        {"translateEndpoint", &translateEndpoint},
        {"youtubeThumbnailBaseUrl", &youtubeThumbnailBaseUrl},
        {"updateEndpoint", &updateEndpoint},
        {"updatePublicKey", &updatePublicKey},
    };
    for (const auto& [key, target] : textKeys) {
        // A missing key and an explicit null differ: the first keeps the current value, the second
        // is refused as not being text.
        const auto* value = object.if_contains(key);
        if (value == nullptr)
            continue;
        if (!value->is_string())
            return QStringLiteral("%1 must be text").arg(QLatin1String(key));
        *target = json::toQString(value->get_string());
    }
    // get_string needs a value that is text, and the loop above has already refused anything else.
    // This holds because every entry of urlKeys is also in textKeys, and a key added to one must
    // keep that true. Only keys in the document are checked, so build values pass through
    // unexamined.
    for (const char* key : urlKeys) {
        const auto* value = object.if_contains(key);
        if (value != nullptr && !isHttpUrl(json::toQString(value->get_string())))
            return notHttpUrl(QLatin1String(key), json::toQString(value->get_string()));
    }
    // Runs over all five base URLs whether or not the document named them; trimming one that is
    // already trimmed changes nothing. The translate and update endpoints keep their slashes.
    for (QString* url :
         {&proxyOrigin, &imageBaseUrl, &staticBaseUrl, &boardPagesBaseUrl, &youtubeThumbnailBaseUrl})
        *url = trimTrailingSlash(*url);

    const std::pair<const char*, QStringList*> listKeys[] = {
        {"videoSiteHosts", &videoSiteHosts},
        {"microblogHosts", &microblogHosts},
    };
    // A list in the document replaces the built-in one and is not added to it, so a file that
    // wants one more host has to repeat the others.
    for (const auto& [key, target] : listKeys) {
        const auto* value = object.if_contains(key);
        if (value == nullptr)
            continue;
        if (!value->is_array())
            return QStringLiteral("%1 must be a list of text").arg(QLatin1String(key));
        *target = json::stringListAt(object, key);
    }
    // The whole map is replaced: a document naming one site drops the hosts of all the other sites
    // from the build values.
    if (const auto* hosts = object.if_contains("siteMediaHosts")) {
        if (!hosts->is_object())
            return QStringLiteral("siteMediaHosts must be an object");
        // On failure the member has already become an empty map by the time the error is returned.
        siteMediaHosts = hostListsOf(hosts->get_object(), &error);
        if (!error.isEmpty())
            return error;
    }
    if (const auto* referers = object.if_contains("siteRefererUrl")) {
        if (!referers->is_object())
            return QStringLiteral("siteRefererUrl must be an object");
        siteRefererUrl = textMapOf(referers->get_object(), &error);
        if (!error.isEmpty())
            return error;
    }
    if (const auto* services = object.if_contains("serviceLinkTable")) {
        if (!services->is_array())
            return QStringLiteral("serviceLinkTable must be a list");
        // Rows are collected aside and assigned after the last one, so a row that is not an object
        // leaves the present table as it was. An empty list clears the table.
        QList<ServiceLink> table;
        for (const auto& row : services->get_array()) {
            if (!row.is_object())
                return QStringLiteral("serviceLinkTable rows must be objects with label and domains");
            table.append(
                {json::stringAt(row.get_object(), "label"), json::stringListAt(row.get_object(), "domains")});
        }
        serviceLinkTable = table;
    }
    return std::nullopt;
}

// An unset or empty variable gives the build values. Once it names a file, a missing, unreadable
// or malformed one is an error and not a reason to fall back, so a mistyped path does not go
// unnoticed. The error pointer is written without a check and must not be null.
std::optional<EndpointConfig> EndpointConfig::fromEnvironment(QString* error, QStringList* warnings) {
    EndpointConfig config = buildDefaults();
    const QString path = qEnvironmentVariable("OSTRIVANE_ENDPOINTS");
    if (path.isEmpty())
        return config;
    QFile file(path);
    if (!file.exists()) {
        *error = QStringLiteral("OSTRIVANE_ENDPOINTS names %1, which does not exist").arg(path);
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("OSTRIVANE_ENDPOINTS names %1, which cannot be read: %2")
                     .arg(path, file.errorString());
        return std::nullopt;
    }
    QStringList fileWarnings;
    const auto problem = config.applyJson(file.readAll(), &fileWarnings);
    // Warnings are passed on before the problem is looked at, so a misspelt key is still reported
    // when another member makes the file fail.
    if (warnings != nullptr)
        for (const QString& warning : std::as_const(fileWarnings))
            warnings->append(QStringLiteral("OSTRIVANE_ENDPOINTS file %1: %2").arg(path, warning));
    if (problem) {
        *error = QStringLiteral("OSTRIVANE_ENDPOINTS file %1 is malformed: %2").arg(path, *problem);
        return std::nullopt;
    }
    return config;
}
