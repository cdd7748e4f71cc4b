/*
 * Presents one shared, read-only thread document as a flat list for QML. setDocument swaps the
 * whole document and tells views the smallest change it can prove; data then computes each role on
 * request from the current document, with URLs built by the site config. Nothing is cached per
 * row, so a swap needs no further update than the model signals.
 */
#include "sites/postlistmodel.h"

#include "sites/siteconfig.h"
#include "sites/textformat.h"

// Only a reference to the config is kept, so it must outlive the model.
PostListModel::PostListModel(const SiteConfig& sites, QObject* parent)
    : QAbstractListModel(parent)
    , m_sites(sites) {}

namespace {

// Compares post numbers only, so edited posts still count as the same. 10, 11 to 10, 11, 12 is an
// extension; 10, 11 to 10, 12 is not, because a post vanished. Equal lists count as an extension
// by zero posts.
bool extendsPosts(const ThreadDocument& before, const ThreadDocument& after) {
    if (after.posts.size() < before.posts.size())
        return false;
    for (qsizetype i = 0; i < before.posts.size(); ++i)
        if (before.posts.at(i).no() != after.posts.at(i).no())
            return false;
    return true;
}

} // namespace

void PostListModel::setDocument(ThreadDocumentPtr document, const QString& boardId) {
    // Taken before the swap, since rowCount reads the current document.
    const int before = rowCount();
    const bool appendOnly =
        m_document && document && boardId == m_boardId && extendsPosts(*m_document, *document);
    // A first document, a null one or another board also resets; null leaves the model with no
    // rows.
    if (!appendOnly) {
        beginResetModel();
        m_document = std::move(document);
        m_boardId = boardId;
        endResetModel();
    } else {
        const int after = int(document->posts.size());
        // Growing from 3 to 5 posts announces rows 3 to 4. Without growth the range would end
        // before it starts, so no insertion may be announced. The document must be swapped between
        // the begin and end calls, when views expect the row count to change.
        if (after > before)
            beginInsertRows({}, before, after - 1);
        m_document = std::move(document);
        if (after > before)
            endInsertRows();
        // An empty list has no last row to name. No roles are listed, which tells views that any
        // role of the old rows may have changed.
        if (before > 0)
            emit dataChanged(index(0), index(before - 1)); // reply counts and edits
    }
    if (rowCount() != before)
        emit countChanged();
}

int PostListModel::rowCount(const QModelIndex& parent) const {
    // Rows have no children, so a valid parent gives 0, as Qt expects of a flat list.
    return parent.isValid() || !m_document ? 0 : int(m_document->posts.size());
}

QVariant PostListModel::data(const QModelIndex& index, int role) const {
    // A valid row also implies a document, because without one rowCount is 0; the dereference
    // below relies on this.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Post& post = m_document->posts.at(index.row());
    switch (role) {
    case NoRole:
        return post.no();
    case RestoRole:
        return post.resto();
    case TimeRole:
        return post.time().value_or(0);
    case NowRole:
        return post.now();
    case NameRole:
        return post.name();
    case TripRole:
        return post.trip();
    case PosterIdRole:
        return post.posterId();
    case CapcodeRole:
        return post.capcode();
    case SubjectRole:
        return decodeEntities(post.sub());
    case PlainTextRole:
        return plainTextOf(post.com());
    case HasMediaRole:
        return post.hasLiveMedia();
    case MediaKindRole:
        // The media kind, URLs and file size are empty without live media, so a deleted file
        // yields no link.
        return post.hasLiveMedia() ? mediaKindOf(post.ext()) : QString();
    case ThumbnailUrlRole:
        return post.hasLiveMedia() ? m_sites.thumbnailUrl(m_boardId, post.tim(), post.archiveThumbUrl())
                                   : QString();
    case MediaUrlRole:
        return post.hasLiveMedia()
                   ? m_sites.fullMediaUrl(m_boardId, post.tim(), post.ext(), post.archiveFileUrl())
                   : QString();
    case FilenameRole:
        return post.filename() + post.ext();
    case FileSizeRole:
        return post.hasLiveMedia() ? formatFileSize(post.fsize()) : QString();
    case MediaWidthRole:
        return post.width();
    case MediaHeightRole:
        return post.height();
    case SpoilerRole:
        return post.spoiler();
    case ReplyCountRole:
        // A post nobody quotes has no entry in the map; value then gives an empty list and the
        // count is 0.
        return int(m_document->replyMap.value(post.no()).size());
    case SegmentCountRole:
        return int(m_document->segments.value(index.row()).size());
    default:
        return {};
    }
}

QHash<int, QByteArray> PostListModel::roleNames() const {
    // QML delegates bind to these strings, so renaming one breaks its bindings, and a new role
    // needs an entry here as well as in data.
    return {{NoRole, "no"},
            {RestoRole, "resto"},
            {TimeRole, "time"},
            {NowRole, "now"},
            {NameRole, "name"},
            {TripRole, "trip"},
            {PosterIdRole, "posterId"},
            {CapcodeRole, "capcode"},
            {SubjectRole, "subject"},
            {PlainTextRole, "plainText"},
            {HasMediaRole, "hasMedia"},
            {MediaKindRole, "mediaKind"},
            {ThumbnailUrlRole, "thumbnailUrl"},
            {MediaUrlRole, "mediaUrl"},
            {FilenameRole, "filename"},
            {FileSizeRole, "fileSize"},
            {MediaWidthRole, "mediaWidth"},
            {MediaHeightRole, "mediaHeight"},
            {SpoilerRole, "spoiler"},
            {ReplyCountRole, "replyCount"},
            {SegmentCountRole, "segmentCount"}};
}
