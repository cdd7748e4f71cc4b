/*
 * A flag in session storage makes the answers alternate: the first failure sets it and returns a
 * location, the next clears it and returns nothing.
 */
#include "ui/shell/reloadonce.h"

#include "host/localstorage.h"

#include <QUrlQuery>

QString ReloadOnce::handleLoadFailure(const QString& location, qint64 nowMs) {
    const QString key = QString::fromLatin1(flagKey);
    if (m_storage.getItem(key).has_value()) {
        m_storage.removeItem(key);
        return {};
    }
    m_storage.setItem(key, QStringLiteral("1"));

    const qsizetype queryStart = location.indexOf(QLatin1Char('?'));
    const QString path = queryStart < 0 ? location : location.left(queryStart);
    QUrlQuery query(queryStart < 0 ? QString() : location.mid(queryStart + 1));
    // An earlier marker is removed so that it is replaced, not repeated. At nowMs 1000, "/a?x=1"
    // becomes "/a?x=1&__os_reload=rs", the time being in base 36.
    query.removeAllQueryItems(QStringLiteral("__os_reload"));
    query.addQueryItem(QStringLiteral("__os_reload"), QString::number(nowMs, 36));
    return path + QLatin1Char('?') + query.toString(QUrl::FullyEncoded);
}
