/*
 * Turns a picture's address into the search page address of one of four reverse image search
 * services, chosen by position in the menu.
 */
#include "ui/reading/viewer/reversesearch.h"

#include "ui/reading/viewer/reversesearchhosts.h"

#include <QUrl>

ReverseSearch::Hosts ReverseSearch::buildHosts() {
    return {QString::fromUtf8(reversesearchhosts::googleLens),
            QString::fromUtf8(reversesearchhosts::sauceNao),
            QString::fromUtf8(reversesearchhosts::yandexImages), QString::fromUtf8(reversesearchhosts::iqdb)};
}

// The order is a contract: a position in this list is the number searchUrl switches on, so the two
// must change together.
QStringList ReverseSearch::serviceNames() {
    return {QStringLiteral("Google Lens"), QStringLiteral("SauceNAO"), QStringLiteral("Yandex Images"),
            QStringLiteral("IQDB")};
}

QString ReverseSearch::searchUrl(int service, const QString& mediaUrl) const {
    if (mediaUrl.isEmpty())
        return {};
    // Every character outside the unreserved set is encoded, so the media URL can never end the
    // value or add parameters of its own.
    const QString value = QString::fromLatin1(QUrl::toPercentEncoding(mediaUrl));
    // A media URL ending in "a.jpg?x=1" arrives here as "a.jpg%3Fx%3D1", and service 3 puts it
    // after "/?url=".
    switch (service) {
    case 0:
        return m_hosts.googleLens + QStringLiteral("/uploadbyurl?url=") + value;
    case 1:
        return m_hosts.sauceNao + QStringLiteral("/search.php?url=") + value;
    case 2:
        return m_hosts.yandex + QStringLiteral("/images/search?rpt=imageview&url=") + value;
    case 3:
        return m_hosts.iqdb + QStringLiteral("/?url=") + value;
    default:
        return {};
    }
}
