/*
 * Adds the key at the end of the address: "a.png?s=1" with n = 2 becomes "a.png?s=1&os_retry=2".
 */
#include "ui/viewstate/retryparam.h"

QString withRetryParam(const QString& url, int n) {
    if (url.isEmpty() || n <= 0)
        return url;
    return url + (url.contains(QLatin1Char('?')) ? QLatin1Char('&') : QLatin1Char('?')) +
           QStringLiteral("os_retry=") + QString::number(n);
}
