#pragma once

#include "sites/inflighttable.h"
#include "ui/reading/viewer/fullsizepictures.h"

#include <QHash>
#include <QImage>
#include <QMutex>
#include <QObject>
#include <optional>

class OffscreenImageDecoder;
class ProxiedMediaCache;

// The viewer's decoded full-size pictures, drawn through the image provider "fullsize"
// (image://fullsize/<n>). Downloads go through the off-screen decoder's network path (the image
// policy applies), decoding runs on the worker pool; only the URLs last passed to keepOnly are
// kept, so memory follows the current item and its neighbours, not the pages seen.
class DecodedPictures : public QObject, public FullSizePictures {
    Q_OBJECT
public:
    static constexpr auto providerId = "fullsize";

    DecodedPictures(ProxiedMediaCache& cache, OffscreenImageDecoder& decoder, QObject* parent = nullptr);

    QCoro::Task<bool> load(QString url) override;
    void keepOnly(const QSet<QString>& urls) override;
    [[nodiscard]] QString sourceOf(const QString& url) const override;
    [[nodiscard]] bool isProxied(const QString& url) const;

    // The bytes of any media URL (proxied ones through the cache), empty on failure; kept nowhere.
    QCoro::Task<QByteArray> fileBytes(QString url);

    // Thread-safe: the image provider reads here.
    [[nodiscard]] QImage imageOf(const QString& id) const;
    [[nodiscard]] int keptCount() const;
    [[nodiscard]] qint64 keptBytes() const;

private:
    struct Kept {
        QString id;
        QImage image;
    };
    QCoro::Task<bool> decodeAndKeep(QString url);
    [[nodiscard]] bool wanted(const QString& url) const;

    ProxiedMediaCache& m_cache;
    OffscreenImageDecoder& m_decoder;
    mutable QMutex m_mutex; // guards m_kept
    QHash<QString, Kept> m_kept;
    // Until the first keepOnly every URL is wanted.
    std::optional<QSet<QString>> m_wanted;
    InFlightTable<bool> m_inFlight;
    quint64 m_nextId = 1;
};
