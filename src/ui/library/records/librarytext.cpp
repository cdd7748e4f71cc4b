/*
 * Turns stored record values into the text used in keys, labels, paths and dates. Values from JSON
 * and from QVariant end in the same scalar text, so an id compares equal whichever way it arrived.
 * Record lookups feed that text into the key builders, where the site decides whether a prefix is
 * needed. Times are epoch milliseconds, shown in the local zone and the default locale.
 */
#include "ui/library/records/librarytext.h"

#include "host/json.h"
#include "sites/siteregistry.h"

#include <QDateTime>
#include <QLocale>
#include <cmath>

QString scalarText(const boost::json::value* value) {
    if (value != nullptr && value->is_bool())
        return value->get_bool() ? QStringLiteral("true") : QStringLiteral("false");
    return json::textOf(value);
}

QString scalarText(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        // Floating-point values take the JSON path, so a number coming from QML yields the same
        // key text as the stored one: 123.0 reads "123" in both.
        const boost::json::value number(value.toDouble());
        return scalarText(&number);
    }
    case QMetaType::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QMetaType::UnknownType:
    case QMetaType::Nullptr:
        return {};
    default:
        return value.toString();
    }
}

QString scalarTextAt(const boost::json::object& record, std::string_view key) {
    return scalarText(record.if_contains(key));
}

QString recordKey(const QString& boardId, const QString& number) {
    return boardId + QLatin1Char('/') + number;
}

QString siteOf(const boost::json::object& record) {
    const QString site = scalarTextAt(record, "site");
    return site.isEmpty() ? defaultSiteId() : site;
}

QString siteRecordKey(const QString& site, const QString& boardId, const QString& number) {
    const QString key = recordKey(boardId, number);
    // An empty site counts as the default one. Board "g" and number "5" give "g/5" there, and
    // "x:g/5" on another site "x".
    return site.isEmpty() || site == defaultSiteId() ? key : site + QLatin1Char(':') + key;
}

QString boardLabel(const QString& boardId) {
    return QLatin1Char('/') + boardId + QLatin1Char('/');
}

QString threadPath(const QString& boardId, const QString& threadNo) {
    return QStringLiteral("/board/") + boardId + QStringLiteral("/thread/") + threadNo;
}

QString localDateText(qint64 epochMs) {
    const QLocale locale;
    QString format = locale.dateFormat(QLocale::ShortFormat);
    // Short formats often carry a two-digit year; dates of past years read better whole.
    if (!format.contains(QLatin1String("yyyy")))
        format.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return locale.toString(QDateTime::fromMSecsSinceEpoch(epochMs).date(), format);
}

QString localDateTimeText(qint64 epochMs) {
    return QLocale().toString(QDateTime::fromMSecsSinceEpoch(epochMs), QLocale::ShortFormat);
}

qint64 timeAt(const boost::json::object& record, std::string_view key) {
    const auto number = json::numberOf(record.if_contains(key));
    // NaN and infinity have no integer value, so they count as unreadable; a fraction of a
    // millisecond is cut off.
    return number && std::isfinite(*number) ? qint64(*number) : 0;
}
