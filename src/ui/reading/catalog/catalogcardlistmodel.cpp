/*
 * Turns catalog threads into prepared cards and serves them to QML by role. setThreads builds a
 * card per thread through cardOf and then either updates the rows in place or resets the model;
 * data() mostly hands out the stored strings. What depends on the text-only and blur flags is not
 * stored in a card but worked out in data(), so setPresentation can switch it without rebuilding
 * anything.
 */
#include "ui/reading/catalog/catalogcardlistmodel.h"

#include "sites/siteconfig.h"
#include "sites/textformat.h"

namespace {

// The first character of the extension is its dot, so ".webm" becomes "WEBM". Still images and
// unknown kinds get no badge.
QString badgeOf(const Post& op) {
    const QString kind = mediaKindOf(op.ext());
    if (kind == QLatin1String("video") || kind == QLatin1String("gif") || kind == QLatin1String("pdf"))
        return op.ext().mid(1).toUpper();
    return {};
}

} // namespace

CatalogCardListModel::CatalogCardListModel(const SiteConfig& sites, QObject* parent)
    : QAbstractListModel(parent)
    , m_sites(sites) {}

// Fields left unset here keep the defaults of Card: empty strings and an aspect ratio of 4/3. The
// comment is stored with its line breaks; the compact excerpt replaces them in a copy.
CatalogCardListModel::Card CatalogCardListModel::cardOf(const CatalogThread& thread, bool highlighted) const {
    const Post& op = thread.op;
    Card card;
    card.thread = thread;
    card.highlighted = highlighted;
    card.path = QStringLiteral("/board/%1/thread/%2").arg(thread.boardId).arg(op.no());
    // Every use below is cut far shorter than a drawn field.
    const QString subject = drawnDecodedField(op.sub());
    card.comment = plainTextOf(op.com());
    card.gridSubject = truncateText(subject, 80);
    card.gridExcerpt = truncateText(card.comment, 150);
    // Has to be set before the large heading, which falls back to it when the thread has no
    // subject.
    card.name = op.name().isEmpty() ? QStringLiteral("Anonymous") : drawnField(op.name());
    card.largeHeading = subject.isEmpty() ? card.name : truncateText(subject, 120);
    card.largeExcerpt = truncateText(card.comment, 400);
    card.compactSubject = truncateText(subject, 40);
    // A compact row is one line: the comment's line breaks become spaces.
    card.compactExcerpt =
        truncateText(QString(card.comment).replace(QLatin1Char('\n'), QLatin1Char(' ')), 100);
    // The text is fixed when the card is built, so "5m ago" does not advance until setThreads runs
    // again.
    if (const auto time = op.time())
        card.relativeTime = formatRelativeTime(*time);
    // Without a live file both the URL and the badge stay empty, even if the post still carries a
    // media id and extension.
    if (op.hasLiveMedia()) {
        card.thumbnailUrl = m_sites.thumbnailUrl(thread.boardId, op.tim(), op.archiveThumbUrl());
        card.badge = badgeOf(op);
    }
    // Both sizes must be positive, which also rules out a division by zero. A 250 × 125 thumbnail
    // gives 2.0.
    if (op.thumbnailWidth() > 0 && op.thumbnailHeight() > 0)
        card.aspectRatio = double(op.thumbnailWidth()) / double(op.thumbnailHeight());
    return card;
}

// New cards are built completely before the model changes, so the old rows stay readable until the
// swap.
void CatalogCardListModel::setThreads(const QList<CatalogThread>& threads, const QSet<qint64>& highlighted) {
    QList<Card> cards;
    cards.reserve(threads.size());
    for (const CatalogThread& thread : threads)
        cards.append(cardOf(thread, highlighted.contains(thread.op.no())));

    // Identity is post number plus board; replies, text and highlighting may differ and still
    // count as the same rows. Passing both end iterators makes lists of different length unequal,
    // while two empty lists are equal.
    const bool sameRows = std::equal(
        cards.cbegin(), cards.cend(), m_cards.cbegin(), m_cards.cend(), [](const Card& a, const Card& b) {
            return a.thread.op.no() == b.thread.op.no() && a.thread.boardId == b.thread.boardId;
        });
    if (sameRows) {
        // A refresh that keeps the order must not move the view the reader is in.
        m_cards = std::move(cards);
        // An empty model has no first or last index to report. No roles are named in the signal,
        // which tells views that any of them may have changed.
        if (!m_cards.isEmpty())
            emit dataChanged(index(0), index(int(m_cards.size()) - 1));
        return;
    }
    // Compared before the swap, because afterwards the old size is gone.
    const bool countChanges = cards.size() != m_cards.size();
    beginResetModel();
    m_cards = std::move(cards);
    endResetModel();
    if (countChanges)
        emit countChanged();
}

// The roles named in the signal are the ones data() derives from these two flags. A new role that
// reads either flag has to be added to that list, or views keep showing its old value.
void CatalogCardListModel::setPresentation(bool textOnly, bool blur) {
    if (textOnly == m_textOnly && blur == m_blur)
        return;
    m_textOnly = textOnly;
    m_blur = blur;
    if (!m_cards.isEmpty())
        emit dataChanged(index(0), index(int(m_cards.size()) - 1),
                         {ShowPictureRole, MediaHiddenRole, ConcealRole});
}

// Gives null for a row out of range. The pointer leads into the card list and holds only until
// setThreads replaces the cards, so callers should use it at once and not keep it.
const CatalogThread* CatalogCardListModel::threadAt(int row) const {
    return row >= 0 && row < m_cards.size() ? &m_cards.at(row).thread : nullptr;
}

// A flat list: a valid parent is a row, and rows have no children.
int CatalogCardListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_cards.size());
}

QVariant CatalogCardListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Card& card = m_cards.at(index.row());
    const Post& op = card.thread.op;
    // Ignores deletion, unlike hasLiveMedia(): a post whose file was deleted still counts as
    // having media here, so text-only mode reports it as hidden.
    const bool hasMedia = !op.tim().isEmpty() && !op.ext().isEmpty();
    switch (role) {
    case RowRole:
        return index.row();
    case ThreadNoRole:
        return op.no();
    case BoardIdRole:
        return card.thread.boardId;
    case PathRole:
        return card.path;
    case GridSubjectRole:
        return card.gridSubject;
    case GridExcerptRole:
        return card.gridExcerpt;
    case LargeHeadingRole:
        return card.largeHeading;
    case LargeExcerptRole:
        return card.largeExcerpt;
    case CompactSubjectRole:
        return card.compactSubject;
    case CompactExcerptRole:
        return card.compactExcerpt;
    case CommentRole:
        return card.comment;
    case NameRole:
        return card.name;
    case RelativeTimeRole:
        return card.relativeTime;
    case RepliesRole:
        return op.replies();
    case ImagesRole:
        return op.images();
    case StickyRole:
        return op.sticky();
    case ClosedRole:
        return op.closed();
    case ArchivedRole:
        return op.archived();
    case HasFileRole:
        return op.hasLiveMedia();
    case HasMediaRole:
        return hasMedia;
    case ShowPictureRole:
        return !m_textOnly && op.hasLiveMedia();
    case MediaHiddenRole:
        return m_textOnly && hasMedia;
    case ThumbnailUrlRole:
        return card.thumbnailUrl;
    case BadgeRole:
        return card.badge;
    case VideoRole:
        return op.hasLiveMedia() && mediaKindOf(op.ext()) == QLatin1String("video");
    case ConcealRole:
        // A spoiler outranks the blur flag, so a spoilered post on a blurred board reads
        // "SPOILER".
        return op.spoiler() ? QStringLiteral("SPOILER") : m_blur ? QStringLiteral("NSFW") : QString();
    case AspectRatioRole:
        return card.aspectRatio;
    case HighlightedRole:
        return card.highlighted;
    case OpeningPostRole:
        return QVariant::fromValue(op);
    default:
        return {};
    }
}

// These names are what QML delegates bind to; changing one here breaks the bindings that use it.
QHash<int, QByteArray> CatalogCardListModel::roleNames() const {
    return {{RowRole, "row"},
            {ThreadNoRole, "threadNo"},
            {BoardIdRole, "boardId"},
            {PathRole, "path"},
            {GridSubjectRole, "gridSubject"},
            {GridExcerptRole, "gridExcerpt"},
            {LargeHeadingRole, "largeHeading"},
            {LargeExcerptRole, "largeExcerpt"},
            {CompactSubjectRole, "compactSubject"},
            {CompactExcerptRole, "compactExcerpt"},
            {CommentRole, "comment"},
            {NameRole, "name"},
            {RelativeTimeRole, "relativeTime"},
            {RepliesRole, "replies"},
            {ImagesRole, "images"},
            {StickyRole, "sticky"},
            {ClosedRole, "closed"},
            {ArchivedRole, "archived"},
            {HasFileRole, "hasFile"},
            {HasMediaRole, "hasMedia"},
            {ShowPictureRole, "showPicture"},
            {MediaHiddenRole, "mediaHidden"},
            {ThumbnailUrlRole, "thumbnailUrl"},
            {BadgeRole, "badge"},
            {VideoRole, "video"},
            {ConcealRole, "conceal"},
            {AspectRatioRole, "aspectRatio"},
            {HighlightedRole, "highlighted"},
            {OpeningPostRole, "openingPost"}};
}
