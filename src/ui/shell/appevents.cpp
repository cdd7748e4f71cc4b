/*
 * Decides by plain string comparison which views react to a dispatched event.
 */
#include "ui/shell/appevents.h"

bool AppEvents::accepts(const QString& view, const QString& target) {
    if (view == QLatin1String("home"))
        return true;
    return target.isEmpty() || target == QLatin1String("global") || target == view;
}
