#pragma once

#include <QString>
#include <QVariant>

class SessionStorage;

// Recovery from a view that failed to load: reload the UI layer once, and only once in a row.
class ReloadOnce {
public:
    static constexpr const char* flagKey = "__ostrivane_chunk_reload_once__";

    explicit ReloadOnce(SessionStorage& storage)
        : m_storage(storage) {}

    // The message of an error value: a text, or an object's message/reason/reason.message/payload.
    [[nodiscard]] static QString messageOf(const QVariant& error);
    [[nodiscard]] static bool isLazyLoadFailure(const QString& message);
    // The location to reload at (with "__os_reload" set), or empty when nothing should happen.
    [[nodiscard]] QString handleFailure(const QVariant& error, const QString& location, qint64 nowMs);

private:
    SessionStorage& m_storage;
};
