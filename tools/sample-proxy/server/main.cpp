// ostrivane-sample-proxy: see ../README.md.

#include "mediastore.h"
#include "proxyoptions.h"
#include "sampleproxyconfig.h"
#include "sampleproxyserver.h"

#include "sampledata/samplemediahosts.h"

#include <boost/json/parse.hpp>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QSaveFile>

#include <cstdio>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>
#endif

namespace {

// The result is returned straight from main, so it becomes the exit status: 2 unless the caller
// passes another value, as the parent check does with 1.
int fail(const QString& message, int status = 2) {
    std::fprintf(stderr, "ostrivane-sample-proxy: %s\n", qUtf8Printable(message));
    return status;
}

// Maps each site to its referer URL. JSON that does not parse, or is not an object, yields an
// empty map and the start goes on, and an entry whose value is not a string is skipped.
QMap<QString, QString> refererUrls() {
    QMap<QString, QString> urls;
    boost::system::error_code code;
    const auto parsed = boost::json::parse(sampleproxyconfig::siteRefererUrlJson, code);
    if (code || !parsed.is_object())
        return urls;
    for (const auto& [site, url] : parsed.get_object())
        if (url.is_string())
            urls.insert(QString::fromUtf8(site.data(), qsizetype(site.size())),
                        QString::fromUtf8(url.get_string().data(), qsizetype(url.get_string().size())));
    return urls;
}

// The build's media folder, else "media" next to the executable (an installed or copied proxy).
QString defaultMediaDir() {
    const QString built = QString::fromUtf8(sampleproxyconfig::mediaDir);
    if (QFileInfo(built).isDir())
        return built;
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("media"));
}

// QSaveFile writes to a temporary file and replaces the target at commit, so a reader finds the
// old content or the whole new one. A failed or short write leaves an existing target untouched.
bool writeAtomically(const QString& path, const QByteArray& content, QString* error) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(content) != content.size() || !file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("ostrivane-sample-proxy"));

    QString message;
    // On return, message holds the usage error if there are no options, or the help text if
    // helpRequested is set.
    const auto options = ProxyOptions::parse(QCoreApplication::arguments(), &message);
    if (!options)
        return fail(message + QStringLiteral(" (see --help)"));
    if (options->helpRequested) {
        std::fputs(qUtf8Printable(message), stdout);
        return 0;
    }
    // The parser only bounds the number to 200 to 599. This refuses those in between that Qt has
    // no name for, such as 299; 0 means the option was not given.
    if (options->tokenStatus != 0 && !SampleProxyServer::isKnownStatus(options->tokenStatus))
        return fail(QStringLiteral("--token-status %1 is not an HTTP status this server can send")
                        .arg(options->tokenStatus));
    if (!options->verbose)
        QLoggingCategory::setFilterRules(QStringLiteral("ostrivane.sampleproxy.info=false"));
#ifdef Q_OS_LINUX
    if (options->exitWithParent) {
        // Compared around the call: the parent may have ended before the death signal was armed.
        const pid_t parent = ::getppid();
        ::prctl(PR_SET_PDEATHSIG, SIGTERM);
        if (::getppid() != parent)
            return fail(QStringLiteral("the starting process has already ended"), 1);
    }
#endif

    auto hosts = SampleMediaHosts::fromJson(QByteArray(sampleproxyconfig::siteMediaHostsJson), &message);
    if (!hosts)
        return fail(QStringLiteral("the build's OSTRIVANE_SITE_MEDIA_HOSTS: %1").arg(message));

    MediaStore media;
    const QString mediaDir = options->mediaDir.isEmpty() ? defaultMediaDir() : options->mediaDir;
    // A folder named on the command line has to be complete or the start fails. With the default
    // folder the server still runs, and its store is empty because load drops partial results.
    if (!media.load(mediaDir, &message)) {
        if (!options->mediaDir.isEmpty())
            return fail(QStringLiteral("--media-dir: %1").arg(message));
        std::fprintf(stderr, "ostrivane-sample-proxy: serving no media: %s\n", qUtf8Printable(message));
    }

    SampleProxyServer server(*options, std::move(*hosts), refererUrls(), std::move(media));
    // With port 0 requested, the result is the port the system picked, so the lines below use it
    // and not options->port.
    const quint16 port = server.listen(options->port);
    if (port == 0)
        return fail(QStringLiteral("cannot listen on 127.0.0.1:%1").arg(options->port));
    // The endpoints file is complete before the "listening" line, which launchers wait for.
    if (!options->endpointsFile.isEmpty() &&
        !writeAtomically(options->endpointsFile, server.endpointsJson(port), &message))
        return fail(QStringLiteral("cannot write %1: %2").arg(options->endpointsFile, message));
    std::printf("listening on http://127.0.0.1:%u\n", unsigned(port));
    // Output to a pipe is buffered, so without the flush a waiting launcher would not see the line
    // while the event loop runs.
    std::fflush(stdout);
    return QCoreApplication::exec();
}
