#pragma once

#include <QByteArray>
#include <QNetworkRequest>
#include <QPointer>
#include <QString>
#include <qcoro/qcorotask.h>

class QIODevice;
class QNetworkAccessManager;

// A media URL fetched by C++ through the media policy's network access manager (QML's own). That
// manager follows no redirect itself: each hop is asked for anew, up to HttpService::maxRedirects,
// so the policy decides on every address, and the byte cap of the request ends a longer body.
class MediaFetch {
public:
    struct Result {
        QByteArray body; // empty when the body went to an output device
        QString error;   // why nothing usable arrived: the policy's refusal, "HTTP <status>" ...
        [[nodiscard]] bool ok() const { return error.isEmpty(); }
    };

    // With an output, a successful body is written there piece by piece as it arrives; closing the
    // output cancels the fetch at its next piece.
    [[nodiscard]] static QCoro::Task<Result> get(QPointer<QNetworkAccessManager> network,
                                                 QNetworkRequest request, QIODevice* output = nullptr);
};
