#pragma once

#include <QString>
#include <QVariant>

// File names and destinations of the downloads queue.

// The folder rules of the download settings, as stored.
struct DownloadFolderRules {
    QVariant directory; // text, or null for the default folder
    bool sortByType = true;
    QString imagesFolder = QStringLiteral("Images");
    QString videosFolder = QStringLiteral("Videos");
    QString otherFolder = QStringLiteral("Other");
};

// A name safe on every desktop file system, whoever sent it: reserved characters, control
// characters and invisible formatting characters (bidirectional overrides, zero-width marks)
// become "_", white space runs one space, no trailing dots or spaces, a leading dot becomes
// "download." (".bashrc" gives "download.bashrc", ".jpg" "download.jpg"), reserved device names
// get a leading "_", at most newfilewriter::maxNameBytes of UTF-8 (a short extension kept). Never
// empty, "." or "..": names of dots and spaces alone give "download".
[[nodiscard]] QString sanitizeFileName(const QString& name);
// The last non-empty part of the URL's path, as written (not decoded); else the text after the last
// "/" up to "?"; else "download".
[[nodiscard]] QString fileNameFromUrl(const QString& url);
// "image", "video" or "other" by the extension after the last "."; empty without a ".".
[[nodiscard]] QString mediaKindFromName(const QString& text);
// "Ostrivane" in the user's Download directory; empty when that is unknown.
[[nodiscard]] QString defaultDownloadsFolder(const QString& downloadDirectory);
// Folder (the chosen one, else the default), type folder when sorting by type, then the sanitised
// name. A bare name when there is no folder at all.
[[nodiscard]] QString buildDestPath(const QString& name, const QString& kind,
                                    const DownloadFolderRules& rules, const QString& defaultFolder);
// A random version-4 UUID.
[[nodiscard]] QString newDownloadId();
// "0 B", "512 B", "1.5 KB", "10 MB": binary units, one decimal below 10.
[[nodiscard]] QString formatBytes(double bytes);
