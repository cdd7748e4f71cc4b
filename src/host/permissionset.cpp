/*
 * Decides what the UI layer may reach. The constructor turns the configured hosts and URLs into
 * two sets of origins, and contains() brings a requested URL into the same form of scheme, host
 * and port before looking it up. Commands are matched against a set of names, and links for the
 * opener by scheme alone. Files are judged without any configuration, by name, extension,
 * permission bits and first bytes. httpRefusal, commandRefusal and dataFileNameRefusal only build
 * texts and decide nothing.
 */
#include "host/permissionset.h"

#include "host/endpointconfig.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <algorithm>

PermissionSet::PermissionSet(const EndpointConfig& config) {
    QStringList siteHosts;
    for (const auto& hosts : config.siteMediaHosts)
        siteHosts += hosts;

    // This set is wider than the media set below: the API host and the translation endpoint may be
    // fetched from, but QML may not load pictures or videos from them. Settings left empty are
    // skipped by addHost.
    for (const QString& entry :
         QStringList{config.fourchanApiHost, config.imageBaseUrl, config.staticBaseUrl, config.proxyOrigin,
                     config.youtubeThumbnailBaseUrl, config.translateEndpoint} +
             siteHosts)
        addHost(m_httpOrigins, entry);

    // img-src and media-src: 4chan media and static hosts, the sites' hosts, the proxy, video thumbnails.
    for (const QString& entry : QStringList{config.imageBaseUrl, config.staticBaseUrl, config.proxyOrigin,
                                            config.youtubeThumbnailBaseUrl} +
                                    siteHosts)
        addHost(m_mediaOrigins, entry);

    // The default list. A command missing here is refused by allowsCommand, which compares names
    // exactly, including case.
    m_commands = {QStringLiteral("http_fetch"),       QStringLiteral("clipboard_write_text"),
                  QStringLiteral("opener_open_url"),  QStringLiteral("kv_load"),
                  QStringLiteral("kv_get"),           QStringLiteral("kv_set"),
                  QStringLiteral("kv_delete"),        QStringLiteral("kv_save"),
                  QStringLiteral("downloads_start"),  QStringLiteral("downloads_cancel"),
                  QStringLiteral("app_info"),         QStringLiteral("opener_reveal_item"),
                  QStringLiteral("opener_open_path"), QStringLiteral("downloads_save_file"),
                  QStringLiteral("kv_remove_file"),   QStringLiteral("kv_list")};
}

PermissionSet::PermissionSet(const EndpointConfig& config, QSet<QString> commands)
    : PermissionSet(config) {
    // The delegated constructor has already filled in the default list. It is replaced, not
    // intersected, so the names passed in are the whole list.
    m_commands = std::move(commands);
}

void PermissionSet::addHost(QSet<Origin>& set, const QString& hostOrUrl) {
    if (hostOrUrl.isEmpty())
        return;
    // A bare host parsed by itself would be read as a path and leave host() empty, so it gets a
    // scheme first. "example.org:8443" thus becomes an https URL with port 8443.
    const QUrl url = hostOrUrl.contains(QLatin1String("://")) ? QUrl(hostOrUrl)
                                                              : QUrl(QStringLiteral("https://") + hostOrUrl);
    const QString host = url.host().toLower();
    if (host.isEmpty())
        return;
    if (url.scheme() == QLatin1String("http") && isLoopbackHost(host)) {
        set.insert({QStringLiteral("http"), host, url.port(80)});
        return;
    }
    set.insert({QStringLiteral("https"), host, url.scheme() == QLatin1String("https") ? url.port(443) : 443});
}

bool PermissionSet::contains(const QSet<Origin>& set, const QUrl& url) {
    if (!url.isValid())
        return false;
    const QString scheme = url.scheme().toLower();
    const int defaultPort = scheme == QLatin1String("https") ? 443 : 80;
    return set.contains({scheme, url.host().toLower(), url.port(defaultPort)});
}

bool PermissionSet::allowsHttp(const QUrl& url) const {
    return contains(m_httpOrigins, url);
}

bool PermissionSet::allowsOpenUrl(const QUrl& url) const {
    static const QSet<QString> schemes = {QStringLiteral("http"), QStringLiteral("https"),
                                          QStringLiteral("mailto"), QStringLiteral("tel")};
    return url.isValid() && schemes.contains(url.scheme().toLower());
}

bool PermissionSet::allowsMedia(const QUrl& url) const {
    // qrc reads built-in resources, data carries its bytes in the URL, and image asks a QML image
    // provider, so there is no configured host to compare.
    static const QSet<QString> localSchemes = {QStringLiteral("qrc"), QStringLiteral("data"),
                                               QStringLiteral("image")};
    if (localSchemes.contains(url.scheme().toLower()) || url.scheme().isEmpty())
        return true;
    return contains(m_mediaOrigins, url);
}

bool PermissionSet::allowsCommand(const QString& command) const {
    return m_commands.contains(command);
}

bool PermissionSet::allowsDataFileName(const QString& fileName) {
    if (fileName.isEmpty() || fileName == QLatin1String(".") || fileName == QLatin1String(".."))
        return false;
    // Backslashes too: a name must mean the same file on every platform.
    return std::none_of(fileName.cbegin(), fileName.cend(), [](QChar c) {
        return c == u'/' || c == u'\\' || c.category() == QChar::Other_Control;
    });
}

namespace {

// Works on whole code points. The format category holds characters that draw nothing but change
// how text reads, such as U+202E, which reverses the direction of what follows it.
bool isHiddenCharacter(char32_t code) {
    const auto category = QChar::category(code);
    return category == QChar::Other_Control || category == QChar::Other_Format ||
           category == QChar::Other_Surrogate;
}

// The first bytes of programs and launchers that a desktop opener may run whatever the name says:
// a script's "#!", ELF and PE executables, desktop entries.
bool startsLikeProgram(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QByteArray head = file.read(64);
    // The byte order mark goes first, then white space, since either could stand before the marker
    // and make startsWith miss it. A file that begins with blank lines and then "[Desktop Entry]"
    // is still recognised.
    if (head.startsWith("\xEF\xBB\xBF"))
        head.remove(0, 3);
    head = head.trimmed();
    return head.startsWith("#!") || head.startsWith("\177ELF") || head.startsWith("MZ") ||
           head.startsWith("[Desktop Entry]");
}

} // namespace

std::optional<QString> PermissionSet::openFileRefusal(const QString& path) {
    const QFileInfo info(path);
    const QString name = info.fileName();
    // Code points rather than UTF-16 units: a character such as an emoji is stored as two
    // surrogates, and each half would otherwise count as hidden.
    const QList<uint> codes = name.toUcs4();
    if (std::any_of(codes.cbegin(), codes.cend(), isHiddenCharacter)) {
        // The name is shown with those characters spelled out, so the notice itself cannot mislead.
        QString shown;
        // A right-to-left override comes out as "<U+202E>" and a tab as "<U+0009>"; all other
        // characters stay as they are.
        for (const char32_t code : codes)
            shown += isHiddenCharacter(code)
                         ? QStringLiteral("<U+%1>").arg(uint(code), 4, 16, QLatin1Char('0')).toUpper()
                         : QString::fromUcs4(&code, 1);
        return QStringLiteral("Not opened: \u201c%1\u201d has hidden characters in its name. Shown in its "
                              "folder instead.")
            .arg(shown);
    }
    // What this program saves, and nothing else: an allow-list, because no list of the kinds that
    // run code (scripts, launchers, installers, packages, documents with macros ...) is ever whole.
    static const QSet<QString> openable = {
        QStringLiteral("jpg"),  QStringLiteral("jpeg"), QStringLiteral("png"),  QStringLiteral("gif"),
        QStringLiteral("webp"), QStringLiteral("bmp"),  QStringLiteral("avif"), QStringLiteral("webm"),
        QStringLiteral("mp4"),  QStringLiteral("m4v"),  QStringLiteral("mov"),  QStringLiteral("mkv"),
        QStringLiteral("mp3"),  QStringLiteral("ogg"),  QStringLiteral("oga"),  QStringLiteral("opus"),
        QStringLiteral("m4a"),  QStringLiteral("flac"), QStringLiteral("wav"),  QStringLiteral("pdf"),
        QStringLiteral("txt"),  QStringLiteral("md"),   QStringLiteral("json")};
    // Only the last extension counts, in lower case: "photo.JPG" gives "jpg" and "report.pdf.sh"
    // gives "sh". A name such as ".pdf" has its dot at 0, so it has no extension and is refused.
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString extension = dot > 0 ? name.mid(dot + 1).toLower() : QString();
    constexpr auto executable = QFile::ExeOwner | QFile::ExeUser | QFile::ExeGroup | QFile::ExeOther;
    // One of the three signs is enough to refuse. The file's content is read last, only when its
    // extension and permission bits have passed.
    if (!openable.contains(extension) || info.permissions().testAnyFlags(executable) ||
        startsLikeProgram(path))
        return QStringLiteral("Not opened: \u201c%1\u201d could run code. Shown in its folder instead.")
            .arg(name);
    return std::nullopt;
}

QString PermissionSet::httpRefusal(const QUrl& url) {
    // The query is left out, so values carried in it do not end up in the error text.
    return QStringLiteral("url not allowed on the configured scope: %1").arg(url.toString(QUrl::RemoveQuery));
}

QString PermissionSet::commandRefusal(const QString& command) {
    return QStringLiteral("%1 not allowed. Command not found in the permission set").arg(command);
}

QString PermissionSet::dataFileNameRefusal(const QString& fileName) {
    // Control characters are shown escaped so the text stays on one readable line.
    QString shown;
    for (QChar c : fileName) {
        // A line feed is shown as \x0a.
        if (c.category() == QChar::Other_Control)
            shown += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
        else
            shown += c;
    }
    return QStringLiteral("file name not allowed on the configured scope: \"%1\"").arg(shown);
}

bool PermissionSet::isLoopbackHost(const QString& host) {
    if (host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    QHostAddress address;
    return address.setAddress(host) && address.isLoopback();
}
