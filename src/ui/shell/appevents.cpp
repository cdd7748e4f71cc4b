#include "ui/shell/appevents.h"

QString AppEvents::targetForPath(const QString& path) {
    if (path.contains(QLatin1String("/thread/")))
        return QStringLiteral("thread");
    if (path.contains(QLatin1String("/board/")))
        return QStringLiteral("catalog");
    return QStringLiteral("global");
}

bool AppEvents::accepts(const QString& view, const QString& target) {
    if (view == QLatin1String("home"))
        return true;
    return target.isEmpty() || target == QLatin1String("global") || target == view;
}
