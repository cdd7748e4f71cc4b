#pragma once

#include <QMetaType>
#include <QString>
#include <boost/json/object.hpp>
#include <memory>
#include <optional>

// Imageboard records: the proxy's JSON objects exactly as received (every member, in order),
// read leniently: a number sent as text reads as a number, absent counts read as 0, flags are
// compared with 1. Copies share the one immutable object. A document's records may share one
// arena: to keep an object beyond its document, copy it into the default storage
// (boost::json::object(record.json(), boost::json::storage_ptr())).
class JsonRecord {
public:
    JsonRecord();
    explicit JsonRecord(boost::json::object object);

    [[nodiscard]] const boost::json::object& json() const { return *m_object; }
    [[nodiscard]] bool has(std::string_view key) const { return m_object->contains(key); }
    [[nodiscard]] QString text(std::string_view key) const;
    [[nodiscard]] qint64 integer(std::string_view key) const; // 0 when absent or unreadable
    [[nodiscard]] std::optional<qint64> optionalInteger(std::string_view key) const;
    [[nodiscard]] bool flag(std::string_view key) const; // exactly 1

protected:
    std::shared_ptr<const boost::json::object> m_object;
};

class Board : public JsonRecord {
public:
    using JsonRecord::JsonRecord;
    [[nodiscard]] QString board() const { return text("board"); }
    [[nodiscard]] QString title() const { return text("title"); }
    [[nodiscard]] std::optional<qint64> bumpLimit() const { return optionalInteger("bump_limit"); }
};

class Post : public JsonRecord {
public:
    using JsonRecord::JsonRecord;
    [[nodiscard]] qint64 no() const { return integer("no"); }
    [[nodiscard]] qint64 resto() const { return integer("resto"); }
    [[nodiscard]] std::optional<qint64> time() const { return optionalInteger("time"); }
    [[nodiscard]] QString now() const { return text("now"); }
    [[nodiscard]] QString name() const { return text("name"); }
    [[nodiscard]] QString trip() const { return text("trip"); }
    [[nodiscard]] QString posterId() const { return text("id"); }
    [[nodiscard]] QString capcode() const { return text("capcode"); }
    [[nodiscard]] QString country() const { return text("country"); }
    [[nodiscard]] QString countryName() const { return text("country_name"); }
    [[nodiscard]] QString boardFlag() const { return text("board_flag"); }
    [[nodiscard]] QString flagName() const { return text("flag_name"); }
    [[nodiscard]] QString sub() const { return text("sub"); }
    [[nodiscard]] QString com() const { return text("com"); }
    [[nodiscard]] QString cleanText() const { return text("cleanText"); }
    // Media id as text (it may arrive as a number or as text); empty when absent.
    [[nodiscard]] QString tim() const;
    [[nodiscard]] QString filename() const { return text("filename"); }
    [[nodiscard]] QString ext() const { return text("ext"); }
    [[nodiscard]] qint64 fsize() const { return integer("fsize"); }
    [[nodiscard]] QString md5() const { return text("md5"); }
    [[nodiscard]] qint64 width() const { return integer("w"); }
    [[nodiscard]] qint64 height() const { return integer("h"); }
    [[nodiscard]] qint64 thumbnailWidth() const { return integer("tn_w"); }
    [[nodiscard]] qint64 thumbnailHeight() const { return integer("tn_h"); }
    [[nodiscard]] bool spoiler() const { return flag("spoiler"); }
    [[nodiscard]] bool fileDeleted() const { return flag("filedeleted"); }
    [[nodiscard]] bool sticky() const { return flag("sticky"); }
    [[nodiscard]] bool closed() const { return flag("closed"); }
    [[nodiscard]] bool archived() const { return flag("archived"); }
    [[nodiscard]] QString archiveThumbUrl() const { return text("archive_thumb_url"); }
    [[nodiscard]] QString archiveFileUrl() const { return text("archive_file_url"); }
    [[nodiscard]] qint64 replies() const { return integer("replies"); }
    [[nodiscard]] qint64 images() const { return integer("images"); }
    [[nodiscard]] qint64 lastModified() const { return integer("last_modified"); }

    // tim and ext present and non-empty, and the file not deleted.
    [[nodiscard]] bool hasLiveMedia() const;
};

struct CatalogThread {
    Post op;
    QString boardId;
};

// "video" for .webm/.mp4/.mov, "gif", "pdf", else "image"; an empty extension counts as ".jpg".
[[nodiscard]] QString mediaKindOf(const QString& ext);

struct MediaItem {
    QString url;
    QString thumbnailUrl;
    QString type;
    Post post;
    QString boardId;
    QString filename;
    qint64 width = 0;
    qint64 height = 0;
    qint64 fileSize = 0;
};

Q_DECLARE_METATYPE(Post)
