#pragma once

#include "sampledata/samplemedia.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <optional>

// The generated media files, read into memory once (they are a few hundred kilobytes together).
class MediaStore {
public:
    MediaStore() = default;

    // Reads every file the sample posts refer to; false with the missing names in error when any is absent.
    [[nodiscard]] bool load(const QString& folder, QString* error);

    // Size and Base64 MD5 of each kind's file, for the posts' fsize and md5 fields.
    [[nodiscard]] SampleMediaFacts facts() const;
    // A file by its name relative to the media folder ("clip.webm", "flags/us.gif").
    [[nodiscard]] std::optional<QByteArray> file(const QString& name) const;

private:
    QHash<QString, QByteArray> m_files;
};
