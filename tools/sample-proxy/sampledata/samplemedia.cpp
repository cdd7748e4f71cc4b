/*
 * Ties media ids to a small fixed set of files. tim writes the kind into the last decimal digit of
 * an id, kindOfTim reads it back, and parseFileName uses it to check and resolve a requested name.
 * This works only while the enum values, the row order in specs and kKindCount agree.
 */
#include "sampledata/samplemedia.h"

#include <QCryptographicHash>

namespace {

// A kind has to fit into one decimal digit, so this can't go above 10.
constexpr int kKindCount = 8;

} // namespace

QString SampleMediaRef::fileName() const {
    const auto& entry = SampleMedia::spec(kind);
    return QString::fromLatin1(thumbnail ? entry.thumbnail : entry.file);
}

QByteArray SampleMediaRef::mimeType() const {
    return thumbnail ? QByteArray(SampleMedia::thumbnailMimeType)
                     : QByteArray(SampleMedia::spec(kind).mimeType);
}

const QList<SampleMedia::Spec>& SampleMedia::specs() {
    using K = SampleMediaKind;
    // Rows must stand in the order of the enum, because spec uses int(kind) as the index. The two
    // clip kinds share one thumbnail file.
    static const QList<Spec> table = {
        {K::PhotoLandscape, ".jpg", "photo-landscape.jpg", "photo-landscape-s.jpg", "image/jpeg", 800, 600,
         250, 188, 13622},
        {K::PhotoPortrait, ".jpg", "photo-portrait.jpg", "photo-portrait-s.jpg", "image/jpeg", 600, 800, 188,
         250, 10593},
        {K::PhotoWide, ".jpg", "photo-wide.jpg", "photo-wide-s.jpg", "image/jpeg", 1280, 720, 250, 141,
         72617},
        {K::Picture, ".png", "picture.png", "picture-s.jpg", "image/png", 640, 480, 250, 188, 6270},
        {K::Animation, ".gif", "animation.gif", "animation-s.jpg", "image/gif", 320, 240, 250, 188, 5043},
        {K::WebmClip, ".webm", "clip.webm", "clip-s.jpg", "video/webm", 640, 360, 250, 141, 84695},
        {K::Mp4Clip, ".mp4", "clip.mp4", "clip-s.jpg", "video/mp4", 640, 360, 250, 141, 279788},
        {K::Document, ".pdf", "document.pdf", "document-s.jpg", "application/pdf", 595, 842, 177, 250, 2102},
    };
    static_assert(kKindCount == 8);
    return table;
}

const SampleMedia::Spec& SampleMedia::spec(SampleMediaKind kind) {
    return specs().at(int(kind));
}

qint64 SampleMedia::tim(qint64 timeSeconds, int salt, SampleMediaKind kind) {
    // Example: time 1700000000, salt 123 and WebmClip (5) give 1700000000000 + 230 + 5 =
    // 1700000000235. Only the last two digits of the salt count, so salts 23 and 123 give the same
    // id.
    return timeSeconds * 1000 + (salt % 100) * 10 + int(kind);
}

std::optional<SampleMediaKind> SampleMedia::kindOfTim(qint64 tim) {
    // Last digits 8 and 9 stand for no kind and must be turned down before the cast.
    if (tim <= 0 || tim % 10 >= kKindCount)
        return std::nullopt;
    return SampleMediaKind(tim % 10);
}

std::optional<SampleMediaRef> SampleMedia::parseFileName(QStringView name) {
    // "t_1700000000235s.jpg" loses its prefix, gives 13 digits and kind 5, and the rest "s.jpg"
    // makes it a thumbnail. "1700000000235.webm" is the full file, while the same id with ".mp4"
    // gives nothing.
    if (name.startsWith(u"t_"))
        name = name.mid(2);
    qsizetype digits = 0;
    // isDigit also accepts digits of other scripts, so the second test keeps to ASCII.
    while (digits < name.size() && name[digits].isDigit() && name[digits].unicode() < 128)
        ++digits;
    // Any 18-digit number fits into qint64, so the conversion below can't overflow.
    if (digits == 0 || digits > 18)
        return std::nullopt;
    const auto kind = kindOfTim(name.first(digits).toLongLong());
    if (!kind)
        return std::nullopt;
    const QStringView rest = name.mid(digits);
    if (rest == u"s.jpg")
        return SampleMediaRef{*kind, true};
    if (rest == QLatin1String(spec(*kind).ext))
        return SampleMediaRef{*kind, false};
    return std::nullopt;
}

const QList<SampleMedia::Country>& SampleMedia::countries() {
    static const QList<Country> table = {
        {"US", "United States"}, {"GB", "United Kingdom"}, {"CA", "Canada"}, {"DE", "Germany"},
        {"FR", "France"},        {"JP", "Japan"},          {"BR", "Brazil"}, {"FI", "Finland"},
        {"PL", "Poland"},        {"AU", "Australia"},
    };
    return table;
}

SampleMediaFacts SampleMedia::nominalFacts() {
    SampleMediaFacts facts;
    for (const auto& entry : specs()) {
        // The digest is taken from the file name, not from the file's content, so nothing is read
        // from disk.
        const QByteArray digest = QCryptographicHash::hash(entry.file, QCryptographicHash::Md5);
        facts[entry.kind] = {entry.nominalSize, QString::fromLatin1(digest.toBase64())};
    }
    return facts;
}
