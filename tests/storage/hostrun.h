#pragma once
// One run of the program for tests: a host over a data directory, a bridge and an adapter.

#include "host/endpointconfig.h"
#include "host/host.h"
#include "host/hostbridge.h"
#include "host/keyvaluefile.h"
#include "storage/persistenceadapter.h"

#include <QDir>
#include <QString>

#include <memory>

struct HostRun {
    explicit HostRun(const QString& dataDir, EndpointConfig config = EndpointConfig::buildDefaults())
        : host(std::make_unique<Host>(std::move(config), dataDir))
        , bridge(std::make_unique<HostBridge>(*host))
        , adapter(std::make_unique<PersistenceAdapter>(bridge.get())) {}
    ~HostRun() {
        adapter.reset();
        bridge.reset();
        host.reset(); // flushes pending writes
    }

    [[nodiscard]] KeyValueFile* appDataFile() {
        return host->keyValueFile(PersistenceAdapter::appDataFileName);
    }
    [[nodiscard]] QString appDataPath() const {
        return QDir(host->dataDirectory()).filePath(PersistenceAdapter::appDataFileName);
    }

    std::unique_ptr<Host> host;
    std::unique_ptr<HostBridge> bridge;
    std::unique_ptr<PersistenceAdapter> adapter;
};
