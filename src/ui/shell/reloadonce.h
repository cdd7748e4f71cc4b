#pragma once

#include <QString>

class SessionStorage;

// Recovery from a view whose file failed to load: reload the UI layer once, and only once in a row.
class ReloadOnce {
public:
    static constexpr const char* flagKey = "__ostrivane_chunk_reload_once__";

    explicit ReloadOnce(SessionStorage& storage)
        : m_storage(storage) {}

    // After a failed load: the location to reload at (with "__os_reload" set), or empty when the
    // previous failure already reloaded (the flag is then cleared and nothing else happens).
    [[nodiscard]] QString handleLoadFailure(const QString& location, qint64 nowMs);

private:
    SessionStorage& m_storage;
};
