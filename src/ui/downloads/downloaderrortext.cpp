/*
 * Turns a host error text into a sentence for the user by testing known beginnings and whole texts
 * in order, the first match winning. HTTP failures go on to httpMessage, which chooses by status
 * code. Texts that match nothing are passed through unchanged, so the order of the tests and their
 * exact spelling decide what the user reads.
 */
#include "ui/downloads/downloaderrortext.h"

#include <QRegularExpression>

namespace downloaderrortext {

namespace {

QString httpMessage(const QString& hostText) {
    static const QRegularExpression status(QStringLiteral(R"(^download failed: HTTP (\d+))"));
    // "download failed: HTTP 404 Not Found" gives 404. Without digits in that place the capture is
    // empty and toInt answers 0, which ends at the last sentence below.
    const int code = status.match(hostText).captured(1).toInt();
    switch (code) {
    case 404:
    case 410:
        return QStringLiteral("The file is no longer on the server.");
    case 401:
    case 403:
        return QStringLiteral("The server refused to send the file.");
    case 429:
        return QStringLiteral("The server is busy with too many requests. Try again later.");
    default:
        break;
    }
    // 503 is reported here as a server problem; 418 falls through to the general sentence with its
    // number.
    if (code >= 500)
        return QStringLiteral("The server had a problem (error %1). Try again later.").arg(code);
    return QStringLiteral("The server did not send the file (error %1).").arg(code);
}

} // namespace

QString message(const QString& hostText, bool resumable) {
    // Starts with a space because it is appended directly to a finished sentence; it is empty when
    // nothing can be continued.
    const QString carryOn = resumable ? QStringLiteral(" Retry continues where it stopped.") : QString();
    if (hostText == interrupted)
        return QStringLiteral("Stopped when the program closed.") + carryOn;
    // HTTP answers leave out the retry hint, even for a resumable item.
    if (hostText.startsWith(QLatin1String("download failed: HTTP")))
        return httpMessage(hostText);
    if (hostText.startsWith(QLatin1String("stream error:")))
        return QStringLiteral("The connection broke off before the file was complete.") + carryOn;
    // Has to stand before the general "request failed:" test, which would also match two of these
    // texts and blame the connection for a bad address.
    if (hostText == QLatin1String("request failed: URL scheme is not allowed") ||
        hostText == QLatin1String("url is required") ||
        hostText.startsWith(QLatin1String("request failed: relative URL")))
        return QStringLiteral("This address cannot be downloaded.");
    if (hostText.startsWith(QLatin1String("request failed:")))
        return QStringLiteral("The server could not be reached. Check the connection and try again.") +
               carryOn;
    if (hostText.startsWith(QLatin1String("failed to create directory:")))
        return QStringLiteral("The download folder could not be created.");
    if (hostText.startsWith(QLatin1String("failed to create file:")) ||
        hostText == QLatin1String("dest_path is required"))
        return QStringLiteral("The file could not be created in the download folder.");
    if (hostText.startsWith(QLatin1String("write failed:")) ||
        hostText.startsWith(QLatin1String("flush failed:")))
        return QStringLiteral("The file could not be written. Is the disk full?") + carryOn;
    if (hostText.startsWith(QLatin1String("rename failed:")))
        return QStringLiteral("The finished file could not be given its name in the download folder.");
    // Tested last, just before the pass-through, so that an empty text does not leave the user
    // with a blank message.
    if (hostText.isEmpty())
        return QStringLiteral("The download failed.");
    // A start the host refused (a permission text): already its own sentence.
    return hostText;
}

} // namespace downloaderrortext
