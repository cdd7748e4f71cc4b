#include "sites/catalogthreadlistmodel.h"

#include "sites/siteconfig.h"
#include "sites/textformat.h"

CatalogThreadListModel::CatalogThreadListModel(const SiteConfig& sites, QObject* parent)
    : QAbstractListModel(parent)
    , m_sites(sites) {}

void CatalogThreadListModel::setThreads(QList<CatalogThread> threads) {
    const bool countChanges = threads.size() != m_threads.size();
    beginResetModel();
    m_threads = std::move(threads);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

int CatalogThreadListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_threads.size());
}

QVariant CatalogThreadListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const CatalogThread& thread = m_threads.at(index.row());
    const Post& op = thread.op;
    switch (role) {
    case BoardIdRole:
        return thread.boardId;
    case ThreadNoRole:
        return op.no();
    case SubjectRole:
        return decodeEntities(op.sub());
    case ExcerptRole:
        return plainTextOf(op.com());
    case RepliesRole:
        return op.replies();
    case ImagesRole:
        return op.images();
    case TimeRole:
        return op.time().value_or(0);
    case StickyRole:
        return op.sticky();
    case ClosedRole:
        return op.closed();
    case HasMediaRole:
        return op.hasLiveMedia();
    case SpoilerRole:
        return op.spoiler();
    case ThumbnailUrlRole:
        return op.hasLiveMedia() ? m_sites.thumbnailUrl(thread.boardId, op.tim(), op.archiveThumbUrl())
                                 : QString();
    default:
        return {};
    }
}

QHash<int, QByteArray> CatalogThreadListModel::roleNames() const {
    return {{BoardIdRole, "boardId"},   {ThreadNoRole, "threadNo"}, {SubjectRole, "subject"},
            {ExcerptRole, "excerpt"},   {RepliesRole, "replies"},   {ImagesRole, "images"},
            {TimeRole, "time"},         {StickyRole, "sticky"},     {ClosedRole, "closed"},
            {HasMediaRole, "hasMedia"}, {SpoilerRole, "spoiler"},   {ThumbnailUrlRole, "thumbnailUrl"}};
}
