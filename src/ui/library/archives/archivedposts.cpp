/*
 * Converts a thread's posts to and from the form an archive stores. On the way in, reduce copies
 * the listed fields and toText serializes the records as one JSON list; on the way out, fromText
 * rebuilds posts from that text. fileName derives a file name from a snapshot id, and
 * isPostsFileName recognises names of that shape.
 */
#include "ui/library/archives/archivedposts.h"

#include "host/json.h"

#include <QCryptographicHash>
#include <QRegularExpression>

#include <array>

namespace {

// A field missing here is lost from new archives, and so from their later display and export. The
// order also sets the member order of the reduced records.
constexpr std::array<std::string_view, 13> archivedPostFields = {"no",
                                                                 "resto",
                                                                 "name",
                                                                 "sub",
                                                                 "com",
                                                                 "time",
                                                                 "trip",
                                                                 "id",
                                                                 "tim",
                                                                 "ext",
                                                                 "filename",
                                                                 "archive_file_url",
                                                                 "archive_thumb_url"};

} // namespace

namespace archivedposts {

QList<Post> reduce(const QList<Post>& posts) {
    QList<Post> reduced;
    reduced.reserve(posts.size());
    for (const Post& post : posts) {
        boost::json::object kept;
        // Absent fields are skipped, but a field present as null is copied as null, so the reduced
        // record still tells the two apart.
        for (std::string_view field : archivedPostFields)
            if (const auto* value = post.json().if_contains(field))
                kept[field] = *value;
        reduced.append(Post(std::move(kept)));
    }
    return reduced;
}

QString toText(const QList<Post>& posts) {
    boost::json::array list;
    list.reserve(size_t(posts.size()));
    for (const Post& post : posts)
        list.push_back(post.json());
    const std::string text = json::serializeText(list);
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QList<Post> fromText(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    // The parser gets a view into utf8, which therefore has to be a named local and not a
    // temporary.
    auto document = json::parse(std::string_view(utf8.constData(), size_t(utf8.size())));
    QList<Post> posts;
    if (!document || !document->is_array())
        return posts;
    auto& list = document->get_array();
    posts.reserve(qsizetype(list.size()));
    // Each object is moved out of the parsed document into one that uses the default memory
    // resource, so the posts don't depend on the document's storage after it is gone.
    for (auto& item : list)
        if (item.is_object())
            posts.append(Post(boost::json::object(std::move(item.get_object()), boost::json::storage_ptr())));
    return posts;
}

QString fileName(const QString& snapshotId) {
    // The digest makes the name repeatable: the same id leads to the same file each time. 16 hex
    // digits are the first 8 of SHA-1's 20 bytes.
    const QByteArray digest = QCryptographicHash::hash(snapshotId.toUtf8(), QCryptographicHash::Sha1);
    return QLatin1String(fileNamePrefix) + QString::fromLatin1(digest.toHex().left(16)) +
           QStringLiteral(".json");
}

bool isPostsFileName(const QString& name) {
    // Has to agree with fileName: the same prefix, 16 digits and the lower case that toHex writes.
    // A change to one without the other leaves files unrecognised.
    static const QRegularExpression pattern(QStringLiteral("^archive-[0-9a-f]{16}\\.json$"));
    return pattern.match(name).hasMatch();
}

} // namespace archivedposts
