/*
 * Subscribes to a bridge's four download channels and keeps the events in arrival order in one
 * list, which the query methods filter by transfer id. The subscriptions capture this object's
 * address, so copying is deleted and the destructor unsubscribes. A test starts a transfer, lets
 * the event loop run, then asks for that id's progress or ending.
 */
#pragma once

// Records the download service's host events as a listener of the UI layer receives them.

#include "host/hostbridge.h"
#include "host/json.h"

#include <QList>
#include <QString>
#include <boost/json/object.hpp>
#include <functional>
#include <optional>
#include <vector>

class DownloadEvents {
public:
    struct Event {
        QString name; // "progress", "completed", "failed" or "cancelled"
        boost::json::object payload;
    };

    explicit DownloadEvents(HostBridge& bridge) {
        for (const char* name : {"progress", "completed", "failed", "cancelled"}) {
            const QString shortName = QString::fromLatin1(name);
            m_unlisten.push_back(bridge.listen(QStringLiteral("downloads://") + shortName,
                                               [this, shortName](const boost::json::value& payload) {
                                                   m_events.append({shortName, payload.as_object()});
                                               }));
        }
    }
    ~DownloadEvents() {
        for (const auto& unlisten : m_unlisten)
            unlisten();
    }
    DownloadEvents(const DownloadEvents&) = delete;
    DownloadEvents& operator=(const DownloadEvents&) = delete;

    [[nodiscard]] QList<Event> of(const QString& id) const {
        QList<Event> found;
        for (const Event& event : m_events)
            if (json::stringAt(event.payload, "id") == id)
                found << event;
        return found;
    }
    [[nodiscard]] QList<Event> named(const QString& id, const QString& name) const {
        QList<Event> found;
        for (const Event& event : of(id))
            if (event.name == name)
                found << event;
        return found;
    }
    // The attempt's final event, once it came.
    [[nodiscard]] std::optional<Event> final(const QString& id) const {
        // Whatever is not progress ends an attempt, and the first such event wins. If an id is
        // used again after an ending, this keeps returning the earlier one.
        for (const Event& event : of(id))
            if (event.name != QLatin1String("progress"))
                return event;
        return std::nullopt;
    }
    // Goes on past the first ending, unlike final(), so a test can prove that an id ended exactly
    // once.
    [[nodiscard]] int finals(const QString& id) const {
        int count = 0;
        for (const Event& event : of(id))
            count += event.name != QLatin1String("progress") ? 1 : 0;
        return count;
    }

private:
    QList<Event> m_events;
    std::vector<std::function<void()>> m_unlisten;
};
