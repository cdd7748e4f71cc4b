#pragma once

#include <QString>
#include <QVariantMap>
#include <boost/json/object.hpp>

class LocalStorage;

// What the error boundary records about a rendering error.
struct RuntimeErrorReport {
    QString name;
    QString message;
    QString stack;
    QString componentStack;
    QString pathname;
    QString userAgent;
    QString occurredAt; // ISO 8601

    [[nodiscard]] boost::json::object toJson() const; // fields in report order, "version" first
    [[nodiscard]] QVariantMap toVariantMap() const;
    // The diagnostics "Copy Error" puts on the clipboard.
    [[nodiscard]] QString clipboardText() const;
};

// The newest 20 reports, newest first, under "ostrivane-runtime-errors-v1" in local storage.
// Nothing reads the log back; failures of reading or writing it are ignored.
class RuntimeErrorLog {
public:
    static constexpr int capacity = 20;
    static constexpr const char* storageKey = "ostrivane-runtime-errors-v1";

    explicit RuntimeErrorLog(LocalStorage& storage)
        : m_storage(storage) {}
    void record(const RuntimeErrorReport& report);

private:
    LocalStorage& m_storage;
};
