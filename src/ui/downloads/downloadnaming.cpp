/*
 * Turns a suggested name or a URL into the path a download is written to, without touching the
 * disk, and byte counts into short text. buildDestPath is where the parts meet: it cleans the name
 * with sanitizeFileName, then puts a base folder and, when sorting by type, a type folder in
 * front. The kind that picks the type folder is passed in by the caller, which can get it from
 * mediaKindFromName. No function changes shared state; the few statics are fixed tables.
 */
#include "ui/downloads/downloadnaming.h"

#include "host/newfilewriter.h"

#include <QDir>
#include <QSet>
#include <QUrl>
#include <QUuid>
#include <cmath>

namespace {

// Windows reserves these names in any letter case, hence the upper-case comparison. The set is
// built once, on the first call.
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

const QString fallbackName = QStringLiteral("download");
// An extension longer than this is no extension but part of a long name.
constexpr qsizetype longestExtensionBytes = 16;

void chopTrailingDotsAndSpaces(QString& text) {
    while (text.endsWith(u'.') || text.endsWith(u' '))
        text.chop(1);
}

// Code points that must not reach a file name: the characters the file systems reserve, control
// characters, and invisible formatting characters (bidirectional overrides, zero-width marks),
// which make a name read as something else.
bool isRefused(char32_t code) {
    static const QString reserved = QStringLiteral("<>:\"/\\|?*");
    const auto category = QChar::category(code);
    return (code < 0x80 && reserved.contains(QChar(char16_t(code)))) || category == QChar::Other_Control ||
           category == QChar::Other_Format || category == QChar::Other_Surrogate;
}

// At most maxBytes of UTF-8, cut between code points; a short extension is kept.
QString fitted(const QString& name, qsizetype maxBytes) {
    // The limit counts UTF-8 bytes, not characters: "é" takes two and an emoji four.
    if (name.toUtf8().size() <= maxBytes)
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    // A dot at position 0 starts no extension. The extension keeps its dot, so ".jpg" counts as 4
    // bytes.
    QString extension = dot > 0 ? name.mid(dot) : QString();
    if (extension.toUtf8().size() > longestExtensionBytes)
        extension.clear();
    // The extension is paid for first. With maxBytes 10, "abcdefghij.jpg" leaves 6 bytes for the
    // stem and gives "abcdef.jpg".
    qsizetype budget = maxBytes - extension.toUtf8().size();
    QString stem;
    for (const char32_t code : name.left(name.size() - extension.size()).toUcs4()) {
        const QString piece = QString::fromUcs4(&code, 1);
        budget -= piece.toUtf8().size();
        if (budget < 0)
            break;
        stem += piece;
    }
    // The cut can leave a dot or space at the end of the stem, which was inside the name before.
    chopTrailingDotsAndSpaces(stem);
    return (stem.isEmpty() ? fallbackName : stem) + extension;
}

} // namespace

QString sanitizeFileName(const QString& name) {
    QString safe;
    bool inSpace = false;
    for (const char32_t code : name.trimmed().toUcs4()) {
        const bool refused = isRefused(code);
        // Refusal is tested first, so a tab or line break, being a control character, becomes "_"
        // and not a space.
        if (!refused && QChar::isSpace(code)) {
            if (!inSpace)
                safe += u' ';
            inSpace = true;
            continue;
        }
        inSpace = false;
        safe += refused ? QString(u'_') : QString::fromUcs4(&code, 1);
    }
    safe = safe.trimmed();
    chopTrailingDotsAndSpaces(safe);
    // A leading dot hides the file and can name a program's start-up file (".bashrc",
    // ".xsessionrc"): what follows the dots is kept as the extension of a plain name.
    if (safe.startsWith(u'.')) {
        // Dots and spaces are skipped together: ". .bashrc" gives "download.bashrc".
        qsizetype rest = 0;
        while (rest < safe.size() && (safe.at(rest) == u'.' || safe.at(rest) == u' '))
            ++rest;
        safe = rest < safe.size() ? fallbackName + u'.' + safe.mid(rest) : QString();
    }
    if (safe.isEmpty())
        return fallbackName;
    // Only the part before the first dot decides: "con.tar.gz" becomes "_con.tar.gz",
    // "console.txt" stays. This precedes fitted so that the added "_" counts towards the limit.
    if (isReservedDeviceName(safe.section(u'.', 0, 0)))
        safe.prepend(u'_');
    return fitted(safe, newfilewriter::maxNameBytes);
}

QString fileNameFromUrl(const QString& url) {
    const QUrl parsed(url, QUrl::TolerantMode);
    if (parsed.isValid() && !parsed.isRelative()) {
        // The path stays encoded while it is split, so "%2F" inside a part is not taken for a
        // separator.
        const QStringList parts = parsed.path(QUrl::FullyEncoded).split(u'/', Qt::SkipEmptyParts);
        if (!parts.isEmpty())
            return parts.last();
    }
    // Reached by relative text and by URLs without a path: "photos/cat.jpg?x=1" gives "cat.jpg".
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
    // Text with a dot but no known extension is "other", not empty, which ends the search for a
    // kind in enqueue.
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
    // A null setting or blank text both lead to the default folder.
    const QString chosen =
        rules.directory.typeId() == QMetaType::QString ? rules.directory.toString().trimmed() : QString();
    const QString base = chosen.isEmpty() ? defaultFolder : chosen;
    if (base.isEmpty())
        return safe;
    if (!rules.sortByType)
        return QDir(base).filePath(safe);
    // A blank folder setting falls back to its standard name, and an unknown kind goes with
    // "other". With base "/data", kind "image" and the standard folders, "a/b.jpg" ends up as
    // "/data/Images/a_b.jpg".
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
    // Also catches NaN and infinity, which the loop below could not scale.
    if (!std::isfinite(bytes) || bytes <= 0)
        return QStringLiteral("0 B");
    static const char* units[] = {"B", "KB", "MB", "GB", "TB"};
    int unit = 0;
    double value = bytes;
    // Stops at TB, the last unit in the table, however large the value is.
    while (value >= 1024 && unit < 4) {
        value /= 1024;
        ++unit;
    }
    // 1536 is divided once to 1.5 and keeps its decimal; 20480 becomes 20 and prints as "20 KB".
    // Plain bytes have no decimals.
    const int decimals = value >= 10 || unit == 0 ? 0 : 1;
    return QString::number(value, 'f', decimals) + u' ' + QLatin1String(units[unit]);
}
