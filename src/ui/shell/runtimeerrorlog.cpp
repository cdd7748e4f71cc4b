/*
 * Turns an error report into JSON, a variant map or clipboard text, and keeps a bounded log of
 * reports as one JSON array in local storage. Each record call reads the whole array, puts the new
 * report in front, cuts the end and writes everything back.
 */
#include "ui/shell/runtimeerrorlog.h"

#include "host/appinfo.h"
#include "host/json.h"
#include "host/localstorage.h"

#include <boost/json/array.hpp>

boost::json::object RuntimeErrorReport::toJson() const {
    return {{"version", appinfo::version},
            {"name", json::fromQString(name)},
            {"message", json::fromQString(message)},
            {"stack", json::fromQString(stack)},
            {"componentStack", json::fromQString(componentStack)},
            {"pathname", json::fromQString(pathname)},
            {"userAgent", json::fromQString(userAgent)},
            {"occurredAt", json::fromQString(occurredAt)}};
}

QVariantMap RuntimeErrorReport::toVariantMap() const {
    return {{QStringLiteral("version"), QString::fromLatin1(appinfo::version)},
            {QStringLiteral("name"), name},
            {QStringLiteral("message"), message},
            {QStringLiteral("stack"), stack},
            {QStringLiteral("componentStack"), componentStack},
            {QStringLiteral("pathname"), pathname},
            {QStringLiteral("userAgent"), userAgent},
            {QStringLiteral("occurredAt"), occurredAt}};
}

QString RuntimeErrorReport::clipboardText() const {
    // The two-argument arg fills both places in one pass, so a "%2" inside name stays as it is.
    QStringList lines{QStringLiteral("Ostrivane Desktop %1").arg(QLatin1String(appinfo::version)),
                      QStringLiteral("Error: %1: %2").arg(name, message)};
    if (!componentStack.isEmpty())
        lines << QStringLiteral("Component stack:") << componentStack;
    lines.removeAll(QString());
    return lines.join(QLatin1Char('\n'));
}

void RuntimeErrorLog::record(const RuntimeErrorReport& report) {
    const QString key = QString::fromLatin1(storageKey);
    boost::json::array log;
    // A missing, unparsable or non-array value leaves log empty, and the write below then replaces
    // it.
    if (const auto stored = m_storage.getItem(key)) {
        const QByteArray utf8 = stored->toUtf8();
        if (auto parsed = json::parse(std::string_view(utf8.constData(), size_t(utf8.size())));
            parsed && parsed->is_array())
            log = std::move(parsed->get_array());
    }
    log.insert(log.begin(), report.toJson());
    // The newest is in front, so cutting the end drops the oldest: with 20 stored, the 21st entry
    // goes.
    if (log.size() > capacity)
        log.resize(capacity);
    m_storage.setItem(key, QString::fromUtf8(json::serialize(log)));
}
