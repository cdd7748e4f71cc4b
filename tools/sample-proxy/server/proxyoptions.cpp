/*
 * Turns the command line into a ProxyOptions value or a message for the user. Syntax is checked
 * first, then stray arguments, then --help, and the numeric ranges last, so each stage can rely on
 * the ones before it. The caller prints the message and decides the exit status.
 */
#include "proxyoptions.h"

#include <QCommandLineParser>

namespace {

// Text that is not a number, an empty value and a number outside low to high, both inclusive, all
// give the same message. For port, 65535 passes and 65536 does not.
std::optional<int> integerOption(const QCommandLineParser& parser, const QString& name, int low, int high,
                                 QString* message) {
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < low || value > high) {
        *message = QStringLiteral("--%1 takes a whole number from %2 to %3").arg(name).arg(low).arg(high);
        return std::nullopt;
    }
    return value;
}

} // namespace

std::optional<ProxyOptions> ProxyOptions::parse(const QStringList& arguments, QString* message) {
    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Loopback server speaking the proxy service's API with a generated sample data set."));
    parser.addHelpOption();
    parser.addOptions({
        {QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0: any free port)."), QStringLiteral("N"),
         QStringLiteral("0")},
        {QStringLiteral("write-endpoints"),
         QStringLiteral("Write an OSTRIVANE_ENDPOINTS file pointing at this server."),
         QStringLiteral("FILE")},
        {QStringLiteral("media-dir"), QStringLiteral("Folder of the generated media files."),
         QStringLiteral("DIR")},
        {QStringLiteral("token-ttl"), QStringLiteral("Lifetime of access tokens in seconds."),
         QStringLiteral("SECONDS"), QStringLiteral("3600")},
        {QStringLiteral("token-status"), QStringLiteral("Answer token requests with this HTTP status."),
         QStringLiteral("CODE")},
        {QStringLiteral("delay-ms"), QStringLiteral("Delay every /api answer."), QStringLiteral("N"),
         QStringLiteral("0")},
        {QStringLiteral("exit-with-parent"), QStringLiteral("Stop when the starting process ends.")},
        {QStringLiteral("verbose"), QStringLiteral("Log one line per request to standard error.")},
    });
    // parse() reports errors back, whereas process() would print them and end the program itself.
    if (!parser.parse(arguments)) {
        *message = parser.errorText();
        return std::nullopt;
    }
    if (!parser.positionalArguments().isEmpty()) {
        *message = QStringLiteral("unexpected argument %1").arg(parser.positionalArguments().first());
        return std::nullopt;
    }
    ProxyOptions options;
    // Help comes before the number checks, so "--help --port abc" still shows the help text. A
    // stray argument has already been refused above.
    if (parser.isSet(QStringLiteral("help"))) {
        options.helpRequested = true;
        *message = parser.helpText();
        return options;
    }
    // All three are evaluated before the test below, so with several bad values the message names
    // the last of them.
    const auto port = integerOption(parser, QStringLiteral("port"), 0, 65535, message);
    const auto ttl = integerOption(parser, QStringLiteral("token-ttl"), 0, 365 * 24 * 3600, message);
    const auto delay = integerOption(parser, QStringLiteral("delay-ms"), 0, 600000, message);
    if (!port || !ttl || !delay)
        return std::nullopt;
    // Only checked when given: the option has no default, and its empty value would fail as a
    // number. Leaving it out keeps tokenStatus at 0.
    if (parser.isSet(QStringLiteral("token-status"))) {
        const auto status = integerOption(parser, QStringLiteral("token-status"), 200, 599, message);
        if (!status)
            return std::nullopt;
        options.tokenStatus = *status;
    }
    // The range check above keeps the value within 65535, so the narrowing loses nothing.
    options.port = quint16(*port);
    options.tokenTtlSeconds = *ttl;
    options.delayMs = *delay;
    options.endpointsFile = parser.value(QStringLiteral("write-endpoints"));
    options.mediaDir = parser.value(QStringLiteral("media-dir"));
    options.verbose = parser.isSet(QStringLiteral("verbose"));
    options.exitWithParent = parser.isSet(QStringLiteral("exit-with-parent"));
    return options;
}
