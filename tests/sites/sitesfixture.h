/*
 * Gives the sites tests a fixed endpoint configuration and turns JSON text into Post records. A
 * malformed fixture aborts the run at once, so a test never continues with half-read data.
 */
#pragma once

#include "host/endpointconfig.h"
#include "host/json.h"
#include "sites/records.h"

#include <QList>

// Endpoint settings of the sites tests: fixed values, independent of the build's defaults.
inline EndpointConfig testEndpoints() {
    EndpointConfig config;
    // The .test domain is reserved and never resolves publicly, so a URL built from these bases
    // cannot reach a real server by accident.
    config.proxyOrigin = QStringLiteral("https://proxy.test");
    config.imageBaseUrl = QStringLiteral("https://i.media.test");
    config.staticBaseUrl = QStringLiteral("https://s.static.test");
    config.boardPagesBaseUrl = QStringLiteral("https://boards.pages.test");
    config.youtubeThumbnailBaseUrl = QStringLiteral("https://i.ytimg.com");
    // Maps a site to the hosts of its media; one site may have several. Unlike the bases above,
    // these are bare host names without a scheme.
    config.siteMediaHosts = {
        {QStringLiteral("8kun"), {QStringLiteral("media.128ducks.com"), QStringLiteral("8kun.top")}},
        {QStringLiteral("lainchan"), {QStringLiteral("lainchan.org")}},
        {QStringLiteral("endchan"), {QStringLiteral("endchan.org")}},
        {QStringLiteral("kohlchan"), {QStringLiteral("kohlchan.net")}},
        {QStringLiteral("2chan"),
         {QStringLiteral("may.2chan.net"), QStringLiteral("img.2chan.net"), QStringLiteral("dat.2chan.net")}},
    };
    config.videoSiteHosts = {QStringLiteral("youtube.com"), QStringLiteral("youtu.be")};
    config.microblogHosts = {QStringLiteral("twitter.com"), QStringLiteral("x.com"),
                             QStringLiteral("nitter.net"), QStringLiteral("fxtwitter.com"),
                             QStringLiteral("vxtwitter.com")};
    // Pairs a display name with the domains that belong to it, so discord.gg and discord.com both
    // lead to "Discord".
    config.serviceLinkTable = {
        {QStringLiteral("Instagram"), {QStringLiteral("instagram.com")}},
        {QStringLiteral("Reddit"), {QStringLiteral("reddit.com")}},
        {QStringLiteral("Discord"), {QStringLiteral("discord.gg"), QStringLiteral("discord.com")}},
        {QStringLiteral("Telegram"), {QStringLiteral("t.me"), QStringLiteral("telegram.org")}},
    };
    return config;
}

// Expects one JSON object. The text must be null-terminated, as a literal is, because the failure
// message prints it as a C string.
inline Post postFromJson(std::string_view text) {
    auto value = json::parse(text);
    if (!value || !value->is_object())
        qFatal("fixture is not a JSON object: %s", text.data());
    return Post(value->get_object());
}

// Expects a JSON list whose items are all objects, and keeps their order; an empty list gives no
// posts.
inline QList<Post> postsFromJson(std::string_view text) {
    QList<Post> posts;
    auto value = json::parse(text);
    if (!value || !value->is_array())
        qFatal("fixture is not a JSON list: %s", text.data());
    for (const auto& item : value->get_array())
        posts.append(Post(item.get_object()));
    return posts;
}
