#pragma once
// Shared pieces of the library tests: runs of the program over a temporary data directory (the
// real app-data file), a settable clock, and readers of what a store saved.

#include "../storage/filetesthelpers.h"
#include "../storage/hostrun.h"

#include "storage/persistedstore.h"

#include <QTemporaryDir>
#include <QTest>

#include <boost/json/serialize.hpp>

namespace librarytest {

using namespace filetest;

// Epoch milliseconds of a fixed day; tests move it by hand.
struct FakeClock {
    qint64 now = 1'700'000'000'000;
    [[nodiscard]] auto function() {
        return [this] { return now; };
    }
};

inline QString envelope(const QString& stateJson) {
    return QStringLiteral(R"({"state":%1,"version":0})").arg(stateJson);
}

inline bool waitLoaded(const PersistedStore& store) {
    return QTest::qWaitFor([&] { return store.isLoadFinished(); }, 5000);
}

inline std::string dump(const boost::json::value& value) {
    return boost::json::serialize(value);
}

struct Run : HostRun {
    using HostRun::HostRun;

    // The stored envelope of a store as written in the file (flushes first), or null.
    boost::json::value storedEntry(const QString& storeName) {
        appDataFile()->flush();
        const auto file = parseJson(readAll(appDataPath()));
        const auto* entry =
            file.is_object() ? file.get_object().if_contains(storeName.toStdString()) : nullptr;
        if (entry == nullptr || !entry->is_string())
            return nullptr;
        const auto& text = entry->get_string();
        return parseJson(QByteArray(text.data(), qsizetype(text.size())));
    }
    // The saved list `field` of a store's stored state, or null.
    boost::json::value storedList(const QString& storeName, const char* field) {
        const auto entry = storedEntry(storeName);
        const auto* state = entry.is_object() ? entry.get_object().if_contains("state") : nullptr;
        const auto* list =
            state != nullptr && state->is_object() ? state->get_object().if_contains(field) : nullptr;
        return list != nullptr ? *list : boost::json::value();
    }
};

// Writes an app-data file holding one store entry into a data directory.
inline bool seed(const QTemporaryDir& dir, const QString& storeName, const QString& stateJson) {
    return writeAll(QDir(dir.path()).filePath(QStringLiteral("app-data.json")),
                    appData({{storeName, envelope(stateJson)}}));
}

// A store of type Store over its own run of the program in `dir`, loaded.
template <typename Store>
struct Loaded {
    Loaded(const QTemporaryDir& dir, FakeClock* clock = nullptr)
        : run(std::make_unique<Run>(dir.path())) {
        if (clock != nullptr)
            store = std::make_unique<Store>(run->adapter.get(), nullptr, clock->function());
        else
            store = std::make_unique<Store>(run->adapter.get());
        if (!waitLoaded(*store))
            qFatal("the store did not load");
    }
    ~Loaded() {
        store.reset();
        run.reset(); // flushes the file
    }
    Store* operator->() const { return store.get(); }
    Store& operator*() const { return *store; }

    std::unique_ptr<Run> run;
    std::unique_ptr<Store> store;
};

} // namespace librarytest
