#include "ui/shell/reloadonce.h"

#include "host/localstorage.h"

#include <QUrlQuery>
#include <QVariantMap>

QString ReloadOnce::messageOf(const QVariant& error) {
    if (error.typeId() == QMetaType::QString)
        return error.toString();
    const QVariantMap object = error.toMap();
    const auto textAt = [](const QVariantMap& map, const char* key) {
        const QVariant value = map.value(QLatin1String(key));
        return value.typeId() == QMetaType::QString ? value.toString() : QString();
    };
    for (const QString& candidate :
         {textAt(object, "message"), textAt(object, "reason"),
          textAt(object.value(QStringLiteral("reason")).toMap(), "message"), textAt(object, "payload")})
        if (!candidate.isEmpty())
            return candidate;
    return {};
}

bool ReloadOnce::isLazyLoadFailure(const QString& message) {
    return message.toLower().contains(QLatin1String("dynamically imported module"));
}

QString ReloadOnce::handleFailure(const QVariant& error, const QString& location, qint64 nowMs) {
    if (!isLazyLoadFailure(messageOf(error)))
        return {};
    const QString key = QString::fromLatin1(flagKey);
    if (m_storage.getItem(key).has_value()) {
        m_storage.removeItem(key);
        return {};
    }
    m_storage.setItem(key, QStringLiteral("1"));

    const qsizetype queryStart = location.indexOf(QLatin1Char('?'));
    const QString path = queryStart < 0 ? location : location.left(queryStart);
    QUrlQuery query(queryStart < 0 ? QString() : location.mid(queryStart + 1));
    query.removeAllQueryItems(QStringLiteral("__os_reload"));
    query.addQueryItem(QStringLiteral("__os_reload"), QString::number(nowMs, 36));
    return path + QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
}
