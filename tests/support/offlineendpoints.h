#pragma once

#include "host/endpointconfig.h"

// Endpoints for views tested without a server: the proxy and the picture hosts sit on a loopback
// port where nothing listens, so the requests the shell makes on its own (the board list, pictures)
// fail at once and nothing leaves the machine.
inline EndpointConfig offlineEndpoints() {
    EndpointConfig config = EndpointConfig::buildDefaults();
    const auto error =
        config.applyJson(R"({"proxyOrigin":"http://127.0.0.1:9","imageBaseUrl":"http://127.0.0.1:9/media",)"
                         R"("staticBaseUrl":"http://127.0.0.1:9/static",)"
                         R"("youtubeThumbnailBaseUrl":"http://127.0.0.1:9/yt"})");
    Q_ASSERT(!error);
    return config;
}
