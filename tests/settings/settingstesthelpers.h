#pragma once
// Shared pieces of the settings tests: a real Host + HostBridge + adapter over a temporary data
// directory, and helpers to write and read app-data.json.

#include "host/endpointconfig.h"
#include "host/host.h"
#include "host/hostbridge.h"
#include "host/keyvaluefile.h"
#include "ui/settings/settingsstore.h"
#include "ui/storage/persistenceadapter.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <memory>

namespace settingstest {

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

inline bool writeAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

inline boost::json::value parse(const QByteArray& bytes)
{
    boost::system::error_code ec;
    auto value = boost::json::parse(boost::json::string_view(bytes.constData(), size_t(bytes.size())), ec);
    return ec ? boost::json::value() : value;
}

inline std::string dump(const boost::json::value& value)
{
    return boost::json::serialize(value);
}

// An app-data file with the settings entry holding the given text.
inline QByteArray appDataWithSettings(const QString& entryText)
{
    boost::json::object object;
    object["ostrivane-settings-v1"] = entryText.toStdString();
    const std::string text = boost::json::serialize(object);
    return QByteArray(text.data(), qsizetype(text.size()));
}

inline QString envelope(const QString& stateJson, int version = 0)
{
    return QStringLiteral(R"({"state":%1,"version":%2})").arg(stateJson).arg(version);
}

struct Run {
    explicit Run(const QString& dataDir)
        : host(std::make_unique<Host>(EndpointConfig::buildDefaults(), dataDir))
        , bridge(std::make_unique<HostBridge>(*host))
        , adapter(std::make_unique<PersistenceAdapter>(bridge.get()))
    {
    }
    ~Run()
    {
        adapter.reset();
        bridge.reset();
        host.reset();
    }
    KeyValueFile* appDataFile() { return host->keyValueFile(PersistenceAdapter::appDataFileName); }
    QString appDataPath() const { return QDir(host->dataDirectory()).filePath(PersistenceAdapter::appDataFileName); }
    // The settings entry as written in the file (flushes first), or null.
    boost::json::value storedEntry()
    {
        appDataFile()->flush();
        const auto file = parse(readAll(appDataPath()));
        const auto* entry = file.is_object() ? file.get_object().if_contains("ostrivane-settings-v1") : nullptr;
        if (entry == nullptr || !entry->is_string())
            return nullptr;
        const auto& text = entry->get_string();
        return parse(QByteArray(text.data(), qsizetype(text.size())));
    }

    std::unique_ptr<Host> host;
    std::unique_ptr<HostBridge> bridge;
    std::unique_ptr<PersistenceAdapter> adapter;
};

inline bool waitHydrated(SettingsStore& store)
{
    return QTest::qWaitFor([&] { return store.hasHydrated(); }, 5000);
}

} // namespace settingstest
