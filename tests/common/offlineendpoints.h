#pragma once

#include "host/endpointconfig.h"

// Endpoints for views tested without a server: the proxy sits on a loopback port where nothing
// listens, so the requests the shell makes on its own (the board list) fail at once and nothing
// leaves the machine.
inline EndpointConfig offlineEndpoints() {
    EndpointConfig config = EndpointConfig::buildDefaults();
    const auto error = config.applyJson(R"({"proxyOrigin":"http://127.0.0.1:9"})");
    Q_ASSERT(!error);
    return config;
}
