/*
 * Loads a fixed set of media files into a table keyed by relative name, then answers lookups and
 * computes facts from that table alone. The table is either complete or empty: load fills it, and
 * one unreadable file empties it again. Lookups touch no disk, so a name outside the set finds
 * nothing.
 */
#include "mediastore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace {

QStringList expectedFiles() {
    QStringList names;
    for (const auto& spec : SampleMedia::specs()) {
        names.append(QString::fromLatin1(spec.file));
        names.append(QString::fromLatin1(spec.thumbnail));
    }
    for (const auto& country : SampleMedia::countries())
        names.append(
            QStringLiteral("%1/%2.gif")
                .arg(QLatin1String(SampleMedia::flagFolder), QString::fromLatin1(country.code).toLower()));
    names.append(QString::fromLatin1(SampleMedia::youtubeThumbnailFile));
    // Several entries may name the same file; it is read once and reported missing once.
    names.removeDuplicates();
    return names;
}

} // namespace

bool MediaStore::load(const QString& folder, QString* error) {
    m_files.clear();
    QStringList missing;
    const QDir dir(folder);
    // The loop goes on after a failure so that the error lists every missing name at once.
    for (const QString& name : expectedFiles()) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            missing.append(name);
            continue;
        }
        m_files.insert(name, file.readAll());
    }
    if (!missing.isEmpty()) {
        *error = QStringLiteral("%1 lacks %2")
                     .arg(QDir::toNativeSeparators(folder), missing.join(QStringLiteral(", ")));
        m_files.clear();
        return false;
    }
    return true;
}

SampleMediaFacts MediaStore::facts() const {
    // Without loaded files there is nothing to measure, so posts get the nominal sizes and
    // digests.
    if (m_files.isEmpty())
        return SampleMedia::nominalFacts();
    SampleMediaFacts facts;
    for (const auto& spec : SampleMedia::specs()) {
        const QByteArray bytes = m_files.value(QString::fromLatin1(spec.file));
        const QByteArray digest = QCryptographicHash::hash(bytes, QCryptographicHash::Md5);
        facts[spec.kind] = {bytes.size(), QString::fromLatin1(digest.toBase64())};
    }
    return facts;
}

std::optional<QByteArray> MediaStore::file(const QString& name) const {
    const auto found = m_files.constFind(name);
    if (found == m_files.constEnd())
        return std::nullopt;
    return *found;
}
