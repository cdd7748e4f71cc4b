#include "ui/downloads/downloadnaming.h"

#include <QDir>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <cmath>

namespace {

bool isReservedDeviceName(const QString& stem) {
    static const QSet<QString> names = [] {
        QSet<QString> set = {QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
                             QStringLiteral("NUL")};
        for (int i = 1; i <= 9; ++i) {
            set.insert(QStringLiteral("COM%1").arg(i));
            set.insert(QStringLiteral("LPT%1").arg(i));
        }
        return set;
    }();
    return names.contains(stem.toUpper());
}

QString trimmedOr(const QString& text, const QString& fallback) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

} // namespace

QString sanitizeFileName(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return QStringLiteral("download");
    static const QString reserved = QStringLiteral("<>:\"/\\|?*");
    QString safe;
    safe.reserve(trimmed.size());
    bool inSpace = false;
    for (const QChar c : trimmed) {
        const bool replaced = reserved.contains(c) || c.unicode() < 0x20;
        if (!replaced && c.isSpace()) {
            if (!inSpace)
                safe += u' ';
            inSpace = true;
            continue;
        }
        inSpace = false;
        safe += replaced ? QChar(u'_') : c;
    }
    while (safe.endsWith(u'.'))
        safe.chop(1);
    safe = safe.trimmed();
    if (isReservedDeviceName(safe.section(u'.', 0, 0)))
        safe.prepend(u'_');
    return safe.isEmpty() ? QStringLiteral("download") : safe;
}

QString fileNameFromUrl(const QString& url) {
    const QUrl parsed(url, QUrl::TolerantMode);
    if (parsed.isValid() && !parsed.isRelative()) {
        const QStringList parts = parsed.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            return parts.last();
    }
    const QString tail = url.section(u'/', -1).section(u'?', 0, 0);
    return tail.isEmpty() ? QStringLiteral("download") : tail;
}

QString mediaKindFromName(const QString& text) {
    const QString lower = text.toLower();
    const qsizetype dot = lower.lastIndexOf(u'.');
    if (dot < 0)
        return {};
    const QString extension = lower.mid(dot + 1);
    static const QSet<QString> images = {QStringLiteral("jpg"),  QStringLiteral("jpeg"),
                                         QStringLiteral("png"),  QStringLiteral("gif"),
                                         QStringLiteral("webp"), QStringLiteral("bmp")};
    static const QSet<QString> videos = {QStringLiteral("webm"), QStringLiteral("mp4"), QStringLiteral("mov"),
                                         QStringLiteral("m4v")};
    if (images.contains(extension))
        return QStringLiteral("image");
    if (videos.contains(extension))
        return QStringLiteral("video");
    return QStringLiteral("other");
}

QString defaultDownloadsFolder(const QString& downloadDirectory) {
    if (downloadDirectory.isEmpty())
        return {};
    return QDir(downloadDirectory).filePath(QStringLiteral("Ostrivane"));
}

QString buildDestPath(const QString& name, const QString& kind, const DownloadFolderRules& rules,
                      const QString& defaultFolder) {
    const QString safe = sanitizeFileName(name);
    const QString chosen =
        rules.directory.typeId() == QMetaType::QString ? rules.directory.toString().trimmed() : QString();
    const QString base = chosen.isEmpty() ? defaultFolder : chosen;
    if (base.isEmpty())
        return safe;
    if (!rules.sortByType)
        return QDir(base).filePath(safe);
    QString folder;
    if (kind == QLatin1String("image"))
        folder = trimmedOr(rules.imagesFolder, QStringLiteral("Images"));
    else if (kind == QLatin1String("video"))
        folder = trimmedOr(rules.videosFolder, QStringLiteral("Videos"));
    else
        folder = trimmedOr(rules.otherFolder, QStringLiteral("Other"));
    return QDir(QDir(base).filePath(folder)).filePath(safe);
}

QString newDownloadId() {
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

QString formatBytes(double bytes) {
    if (!std::isfinite(bytes) || bytes <= 0)
        return QStringLiteral("0 B");
    static const char* units[] = {"B", "KB", "MB", "GB", "TB"};
    int unit = 0;
    double value = bytes;
    while (value >= 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    const int decimals = value >= 10 || unit == 0 ? 0 : 1;
    return QString::number(value, 'f', decimals) + u' ' + QLatin1String(units[unit]);
}
