/*
 * Decides which picture or video a thumbnail requests and shows, from its URLs, its concealment,
 * the pointer and the failures reported so far. Setters and events change the fields and end in
 * notifyState, which announces the state and, separately, changed request URLs. The view resolves
 * those URLs and hands the results back through setThumbnailSource and setMediaSource, from which
 * pictureSource picks.
 */
#include "ui/reading/post/thumbnailstate.h"

#include "ui/viewstate/retryparam.h"

#include <algorithm>

QString ThumbnailState::concealLabel() const {
    // The spoiler label wins when both flags are set.
    return m_spoiler ? QStringLiteral("SPOILER") : QStringLiteral("NSFW");
}

QString ThumbnailState::thumbnailRequestUrl() const {
    return withRetryParam(m_thumbnailUrl, m_retry);
}

QString ThumbnailState::mediaRequestUrl() const {
    // The fallback needs the full-size file even while the picture is concealed; a hovered video
    // is requested only once nothing conceals it.
    const bool needed = m_useFullSize || (isVideo() && m_hovering && !concealed());
    return needed ? withRetryParam(m_mediaUrl, m_retry) : QString();
}

QString ThumbnailState::pictureSource() const {
    if (m_useFullSize)
        return m_mediaSource;
    return m_thumbnailSource;
}

void ThumbnailState::resetForUrls() {
    // The counter belongs to the old address, so a new one starts again from zero. Both URL
    // setters come through here, so whichever is set last, the chain starts from the current pair.
    m_retry = 0;
    startChain();
}

void ThumbnailState::startChain() {
    // A refused address arrives empty: an empty picture source never reports an error, so the
    // chain moves past it here.
    m_useFullSize = m_thumbnailUrl.isEmpty();
    m_failed = m_thumbnailUrl.isEmpty() && m_mediaUrl.isEmpty();
}

void ThumbnailState::notifyState() {
    emit stateChanged();
    // The URLs are computed after stateChanged, so changes its handlers made are already included.
    const QString thumbnail = thumbnailRequestUrl();
    const QString media = mediaRequestUrl();
    if (thumbnail == m_notifiedThumbnailRequest && media == m_notifiedMediaRequest)
        return;
    // Stored before the signal: a handler that feeds a source back enters notifyState again and
    // must find these values current, or the same change would be announced twice.
    m_notifiedThumbnailRequest = thumbnail;
    m_notifiedMediaRequest = media;
    emit requestUrlsChanged();
}

void ThumbnailState::setThumbnailUrl(const QString& url) {
    if (url == m_thumbnailUrl)
        return;
    m_thumbnailUrl = url;
    resetForUrls();
    emit inputsChanged();
    notifyState();
}

void ThumbnailState::setMediaUrl(const QString& url) {
    if (url == m_mediaUrl)
        return;
    m_mediaUrl = url;
    resetForUrls();
    emit inputsChanged();
    notifyState();
}

void ThumbnailState::setKind(const QString& kind) {
    if (kind == m_kind)
        return;
    m_kind = kind;
    emit inputsChanged();
    notifyState();
}

void ThumbnailState::setSpoiler(bool spoiler) {
    if (spoiler == m_spoiler)
        return;
    m_spoiler = spoiler;
    emit inputsChanged();
    notifyState();
}

void ThumbnailState::setBlur(bool blur) {
    if (blur == m_blur)
        return;
    m_blur = blur;
    emit inputsChanged();
    notifyState();
}

void ThumbnailState::setHovering(bool hovering) {
    if (hovering == m_hovering)
        return;
    m_hovering = hovering;
    notifyState();
}

void ThumbnailState::setThumbnailSource(const QString& source) {
    if (source == m_thumbnailSource)
        return;
    m_thumbnailSource = source;
    notifyState();
}

void ThumbnailState::setMediaSource(const QString& source) {
    if (source == m_mediaSource)
        return;
    m_mediaSource = source;
    notifyState();
}

void ThumbnailState::pictureFailed() {
    if (m_failed)
        return;
    // The first failure moves to the full-size file, the second ends the chain. Further reports
    // are ignored until a retry or a new URL restarts it.
    if (m_useFullSize)
        m_failed = true;
    else
        m_useFullSize = true;
    notifyState();
}

void ThumbnailState::videoFailed() {
    if (m_failed)
        return;
    m_failed = true;
    notifyState();
}

void ThumbnailState::retry() {
    // Restarting first goes back to the thumbnail if there is one. After both files failed with
    // the counter at 0, a retry clears the failure and requests the thumbnail with counter 1. With
    // both URLs empty the state stays failed.
    startChain();
    ++m_retry;
    notifyState();
}

bool ThumbnailState::press() {
    if (!concealed())
        return true;
    // Stays set for the life of this object, even when the URLs change. Revealing a hovered video
    // also makes its media URL needed, which notifyState then announces.
    m_revealed = true;
    notifyState();
    return false;
}

qint64 ThumbnailState::scrubPosition(qreal x, qreal width, qint64 durationMs) {
    if (durationMs <= 0 || width <= 0)
        return -1;
    // A pointer outside the thumbnail counts as at its nearer edge. With x 50, width 200 and 60000
    // ms the fraction is 0.25 and the position 15000.
    const qreal fraction = std::clamp(x / width, 0.0, 1.0);
    return qint64(fraction * qreal(durationMs));
}
