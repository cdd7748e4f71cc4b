#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// Command-line options of the sample proxy.
class ProxyOptions {
public:
    quint16 port = 0; // 0: any free port
    QString endpointsFile;
    QString mediaDir; // empty: the build's media folder, else "media" next to the executable
    int tokenTtlSeconds = 3600;
    int tokenStatus = 0; // non-zero: the token endpoint answers only this status
    int delayMs = 0;
    bool verbose = false;
    bool exitWithParent = false;
    bool helpRequested = false;

    // Nothing on a usage error (message holds it); with --help, helpRequested and the text in message.
    [[nodiscard]] static std::optional<ProxyOptions> parse(const QStringList& arguments, QString* message);
};
