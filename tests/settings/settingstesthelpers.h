#pragma once
// Shared pieces of the settings tests, on top of the storage test helpers: a run that reads back
// the stored settings entry, and builders of app-data.json content.

#include "ui/settings/settingsstore.h"

#include "../storage/filetesthelpers.h"
#include "../storage/hostrun.h"

#include <QTest>

#include <boost/json/serialize.hpp>

namespace settingstest {

using namespace filetest;

inline std::string dump(const boost::json::value& value) {
    return boost::json::serialize(value);
}

// An app-data file with the settings entry holding the given text.
inline QByteArray appDataWithSettings(const QString& entryText) {
    return appData({{QStringLiteral("ostrivane-settings-v1"), entryText}});
}

inline QString envelope(const QString& stateJson, int version = 0) {
    return QStringLiteral(R"({"state":%1,"version":%2})").arg(stateJson).arg(version);
}

struct Run : HostRun {
    using HostRun::HostRun;

    // The settings entry as written in the file (flushes first), or null.
    boost::json::value storedEntry() {
        appDataFile()->flush();
        const auto file = parseJson(readAll(appDataPath()));
        const auto* entry =
            file.is_object() ? file.get_object().if_contains("ostrivane-settings-v1") : nullptr;
        if (entry == nullptr || !entry->is_string())
            return nullptr;
        const auto& text = entry->get_string();
        return parseJson(QByteArray(text.data(), qsizetype(text.size())));
    }
};

inline bool waitHydrated(SettingsStore& store) {
    return QTest::qWaitFor([&] { return store.hasHydrated(); }, 5000);
}

} // namespace settingstest
