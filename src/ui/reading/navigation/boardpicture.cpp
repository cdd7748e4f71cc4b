/*
 * Turns a board id into what a sidebar icon or home tile shows: a picture address, a badge and a
 * fallback colour. Setters feed update(), which takes a cached preview at once or starts look(), a
 * coroutine that waits for the catalog. Setters that change what is looked up first go through
 * forgetLookup(), which raises m_generation so that an older answer is dropped on arrival. QML
 * reads the results again on stateChanged.
 */
#include "ui/reading/navigation/boardpicture.h"

#include "sites/siteconfig.h"
#include "ui/viewstate/retryparam.h"

#include <cstdint>

const QStringList BoardPicture::fallbackPalette = {QStringLiteral("#3b82f6"), QStringLiteral("#22c55e"),
                                                   QStringLiteral("#f97316"), QStringLiteral("#a855f7"),
                                                   QStringLiteral("#ec4899"), QStringLiteral("#14b8a6"),
                                                   QStringLiteral("#6366f1")};

BoardPicture::BoardPicture(QObject* parent)
    : QObject(parent) {}

// For "po" the hash is 112 * 31 + 111 = 3583, and 3583 mod 7 is 6, so the last colour is taken. An
// empty id hashes to 0 and gets the first.
QString BoardPicture::fallbackColorOf(const QString& boardId) {
    std::int32_t h = 0;
    // The arithmetic is unsigned because signed overflow is undefined in C++, while unsigned
    // values wrap.
    for (const QChar unit : boardId)
        h = static_cast<std::int32_t>(static_cast<std::uint32_t>(h) * 31U + unit.unicode());
    // Widened before negating, since the lowest 32-bit value has no positive counterpart in 32
    // bits.
    const qint64 magnitude = h < 0 ? -static_cast<qint64>(h) : h;
    return fallbackPalette.at(static_cast<int>(magnitude % fallbackPalette.size()));
}

QString BoardPicture::pictureUrl() const {
    if (!m_preview || m_previews == nullptr)
        return {};
    QString url = m_preview->url;
    if (m_kind == Kind::Tile && m_autoplayGifs && m_preview->ext.compare(u".gif", Qt::CaseInsensitive) == 0)
        url = m_previews->sites().fullMediaUrl(m_boardId, m_preview->tim, QStringLiteral(".gif"),
                                               m_preview->archiveFileUrl);
    return withRetryParam(url, m_retryCount);
}

QString BoardPicture::badge() const {
    if (!m_preview || m_kind != Kind::Tile)
        return {};
    const QString ext = m_preview->ext.toLower();
    if (ext == u".gif")
        return QStringLiteral("GIF");
    if (ext == u".webm" || ext == u".mp4" || ext == u".mov")
        return QStringLiteral("▶");
    if (ext == u".pdf")
        return QStringLiteral("PDF");
    return {};
}

void BoardPicture::setPreviews(BoardPreviews* previews) {
    if (previews == m_previews)
        return;
    if (m_previews != nullptr)
        disconnect(m_previews, nullptr, this, nullptr);
    m_previews = previews;
    if (m_previews != nullptr)
        connect(m_previews, &BoardPreviews::contentSourceChanged, this, &BoardPicture::sourceChanged);
    emit previewsChanged();
    reset();
}

void BoardPicture::setBoardId(const QString& boardId) {
    if (boardId == m_boardId)
        return;
    m_boardId = boardId;
    emit boardIdChanged();
    reset();
}

void BoardPicture::setKind(Kind kind) {
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit kindChanged();
    reset();
}

// Going inactive cancels nothing: a picture already found stays, and a running lookup still
// delivers.
void BoardPicture::setActive(bool active) {
    if (active == m_active)
        return;
    m_active = active;
    emit activeChanged();
    update();
}

void BoardPicture::setTextOnly(bool textOnly) {
    if (textOnly == m_textOnly)
        return;
    m_textOnly = textOnly;
    emit textOnlyChanged();
    update();
}

void BoardPicture::setAutoplayGifs(bool autoplay) {
    if (autoplay == m_autoplayGifs)
        return;
    m_autoplayGifs = autoplay;
    emit autoplayGifsChanged();
    emit stateChanged();
}

void BoardPicture::markFailed() {
    if (m_failed)
        return;
    m_failed = true;
    emit stateChanged();
}

// Keeps m_preview and asks for no new lookup; only the counter passed to withRetryParam changes.
// Without a preview the address stays empty.
void BoardPicture::retry() {
    m_failed = false;
    ++m_retryCount;
    emit stateChanged();
}

void BoardPicture::forgetLookup() {
    ++m_generation;
    m_preview.reset();
    m_lookedUp = false;
    m_looking = false;
    m_failed = false;
    m_retryCount = 0;
}

void BoardPicture::reset() {
    forgetLookup();
    update();
    // Needed even though update() may have signalled already, because it returns silently when
    // there is nothing to look up yet.
    emit stateChanged();
}

void BoardPicture::sourceChanged() {
    forgetLookup();
    emit stateChanged();
    // Looked up once the views have followed the change: the old site's boards are being taken
    // away at this moment, and their pictures must not be asked of the new site.
    QMetaObject::invokeMethod(this, &BoardPicture::update, Qt::QueuedConnection);
}

// m_lookedUp also stays set after a lookup that found nothing, so such a board is not asked again
// until forgetLookup() clears it.
void BoardPicture::update() {
    if (m_previews == nullptr || m_boardId.isEmpty() || m_lookedUp)
        return;
    const BoardPreviews::Kind kind =
        m_kind == Kind::Icon ? BoardPreviews::Kind::Icon : BoardPreviews::Kind::Tile;
    // Icons show a cached picture at once; tiles wait until they are near the viewport.
    if (m_kind == Kind::Icon || m_active)
        if (auto hit = m_previews->cached(kind, m_previews->currentKey(m_boardId))) {
            m_preview = hit;
            m_lookedUp = true;
            emit stateChanged();
            return;
        }
    if (!m_active || (m_kind == Kind::Tile && m_textOnly))
        return;
    // Both flags are set before look() starts: a QCoro task runs at once up to its first
    // suspension, and a quick answer must be able to clear m_looking again.
    m_lookedUp = true;
    m_looking = true;
    emit stateChanged();
    (void)look(m_generation, m_boardId);
}

QCoro::Task<void> BoardPicture::look(quint64 generation, QString boardId) {
    QPointer<BoardPicture> self(this);
    const BoardPreviews::Kind kind =
        m_kind == Kind::Icon ? BoardPreviews::Kind::Icon : BoardPreviews::Kind::Tile;
    auto lookup = m_previews->lookup(kind, boardId);
    std::optional<BoardPreview> found = co_await lookup;
    // The self test comes first because reading m_generation needs a living object. If the board
    // changed while generation 1 was waiting, the counter is now 2 and the late answer must touch
    // neither the new picture nor its m_looking.
    if (self == nullptr || generation != m_generation)
        co_return;
    m_preview = std::move(found);
    m_looking = false;
    emit stateChanged();
}
