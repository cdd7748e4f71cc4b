/*
 * Builds the texts the viewer shows or saves for a file, each computed from the media item and its
 * post without keeping state. Unknown values are handled per text: a row is left out, a
 * placeholder is used, or an empty string is returned. Download names pass through
 * cleanViewerFileName, and thread numbers come from threadNoOf.
 */
#include "ui/reading/viewer/viewerfiledetails.h"

#include "sites/textformat.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

namespace {

constexpr qsizetype maxFileNameLength = 180;

QVariantMap row(const QString& label, const QString& value, bool mono = false) {
    return {
        {QStringLiteral("label"), label}, {QStringLiteral("value"), value}, {QStringLiteral("mono"), mono}};
}

} // namespace

QString cleanViewerFileName(const QString& name) {
    static const QRegularExpression reserved(QStringLiteral(R"([\\/:*?"<>|]+)"));
    static const QRegularExpression spaces(QStringLiteral(R"(\s+)"));
    QString clean = name;
    clean.replace(reserved, QStringLiteral("_"));
    clean.replace(spaces, QStringLiteral(" "));
    // Trimming comes before the cut, so outer spaces don't use up the 180 characters.
    return clean.trimmed().left(maxFileNameLength);
}

QString viewerDownloadName(const MediaItem& item) {
    const qint64 postNo = item.post.no();
    const QString filename = item.post.filename();
    // An upload without a name falls back to its post number, so post 123 gives "file_123".
    const QString postPart =
        cleanViewerFileName(filename.isEmpty() ? QStringLiteral("file_%1").arg(postNo) : filename);
    // The name and extension go in through one two-argument arg() call, so a file name that
    // contains "%5" isn't mistaken for the extension's place marker.
    return cleanViewerFileName(QStringLiteral("ostrivane_%1_%2_%3_%4%5")
                                   .arg(item.boardId)
                                   .arg(threadNoOf(item.post))
                                   .arg(postNo)
                                   .arg(postPart, item.post.ext()));
}

QString viewerDownloadKind(const QString& type) {
    if (type == QLatin1String("video"))
        return type;
    if (type == QLatin1String("image") || type == QLatin1String("gif"))
        return QStringLiteral("image");
    return QStringLiteral("other");
}

qint64 threadNoOf(const Post& post) {
    // A resto of 0 marks an opening post, whose own number is the thread's.
    return post.resto() != 0 ? post.resto() : post.no();
}

QString viewerFileName(const MediaItem& item) {
    return item.filename + item.post.ext();
}

QString viewerDimensionsText(const MediaItem& item) {
    if (item.width <= 0 || item.height <= 0)
        return {};
    return QStringLiteral("%1x%2").arg(item.width).arg(item.height);
}

QVariantList viewerFileInfoRows(const MediaItem& item) {
    const Post& post = item.post;
    const QString ext = post.ext();
    QVariantList rows;
    rows << row(QStringLiteral("Filename"),
                (item.filename.isEmpty() ? QStringLiteral("unknown") : item.filename) + ext);
    if (item.width > 0 && item.height > 0)
        rows << row(QStringLiteral("Dimensions"), QStringLiteral("%1 × %2").arg(item.width).arg(item.height));
    if (item.fileSize > 0)
        rows << row(QStringLiteral("File Size"), formatFileSize(item.fileSize));
    // The extension carries its leading dot, which mid(1) drops: ".png" is shown as "PNG".
    rows << row(QStringLiteral("Format"), ext.isEmpty() ? QStringLiteral("UNKNOWN") : ext.mid(1).toUpper());
    // The hash is the one row flagged mono.
    if (!post.md5().isEmpty())
        rows << row(QStringLiteral("MD5"), post.md5(), true);
    rows << row(QStringLiteral("Post No."), QString::number(post.no()));
    rows << row(QStringLiteral("Board"), u'/' + item.boardId + u'/');
    rows << row(QStringLiteral("Thread"), QString::number(threadNoOf(post)));
    // The post time is optional and counted in seconds since the epoch; without it the row is left
    // out. It is shown in local time, in the default locale's short format.
    if (const auto time = post.time())
        rows << row(
            QStringLiteral("Posted"),
            QLocale().toString(QDateTime::fromSecsSinceEpoch(*time).toLocalTime(), QLocale::ShortFormat));
    return rows;
}

QString playbackTimeText(qint64 milliseconds) {
    // Part seconds are dropped and negative times count as 0, so 7999 ms gives "0:07". For 3723000
    // ms there are 3723 seconds: 1 hour, 62 % 60 = 2 minutes and 3 seconds, written "1:02:03".
    // Minutes are padded only when hours are shown.
    const qint64 seconds = std::max<qint64>(0, milliseconds / 1000);
    const qint64 hours = seconds / 3600;
    const qint64 minutes = seconds / 60 % 60;
    const QString secondsText = QStringLiteral("%1").arg(seconds % 60, 2, 10, QChar(u'0'));
    if (hours > 0)
        return QStringLiteral("%1:%2:%3").arg(hours).arg(minutes, 2, 10, QChar(u'0')).arg(secondsText);
    return QStringLiteral("%1:%2").arg(minutes).arg(secondsText);
}
