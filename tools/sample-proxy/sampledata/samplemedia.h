#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringView>

#include <map>
#include <optional>

enum class SampleMediaKind {
    PhotoLandscape,
    PhotoPortrait,
    PhotoWide,
    Picture,
    Animation,
    WebmClip,
    Mp4Clip,
    Document
};

// Size and digest of a served file as the posts announce them (fsize; md5 as Base64 of the raw digest).
struct SampleFileFacts {
    qint64 size = 0;
    QString md5;
};
using SampleMediaFacts = std::map<SampleMediaKind, SampleFileFacts>;

// A media reference read from a request path: its kind, and whether the thumbnail is meant.
struct SampleMediaRef {
    SampleMediaKind kind = SampleMediaKind::PhotoLandscape;
    bool thumbnail = false;

    [[nodiscard]] QString fileName() const;
    [[nodiscard]] QByteArray mimeType() const;
    bool operator==(const SampleMediaRef&) const = default;
};

// The fixed media set: one file and one "s.jpg" thumbnail per kind, made at build time by
// media/generate_media.cmake (names and sizes must agree with the table in samplemedia.cpp).
// A media id (tim) carries its kind in its last decimal digit, so every tim maps onto the few files and
// a thumbnail request, which has no extension, still knows its kind.
class SampleMedia {
public:
    struct Spec {
        SampleMediaKind kind;
        const char* ext;
        const char* file;
        const char* thumbnail;
        const char* mimeType;
        int width;
        int height;
        int thumbnailWidth;
        int thumbnailHeight;
        qint64 nominalSize;
    };
    struct Country {
        const char* code;
        const char* name;
    };

    [[nodiscard]] static const QList<Spec>& specs();
    [[nodiscard]] static const Spec& spec(SampleMediaKind kind);

    [[nodiscard]] static qint64 tim(qint64 timeSeconds, int salt, SampleMediaKind kind);
    [[nodiscard]] static std::optional<SampleMediaKind> kindOfTim(qint64 tim);

    // Reads the last segment of a media path: "<tim><ext>", or the thumbnail "<tim>s.jpg"; an optional "t_"
    // prefix is allowed. The extension must be the one of the tim's kind.
    [[nodiscard]] static std::optional<SampleMediaRef> parseFileName(QStringView name);

    // Countries used by posts; each has a flag file in flagFolder named "<lower-case code>.gif".
    [[nodiscard]] static const QList<Country>& countries();
    static constexpr const char* flagFolder = "flags";
    static constexpr const char* youtubeThumbnailFile = "youtube-mqdefault.jpg";
    static constexpr const char* thumbnailMimeType = "image/jpeg";

    // Facts used when no media folder is at hand (benchmarks, generator tests): fixed sizes and digests.
    [[nodiscard]] static SampleMediaFacts nominalFacts();
};
