#pragma once

#include "host/qmlinstances.h"
#include "sites/contentsource.h"
#include "sites/inflighttable.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>
#include <optional>
#include <qcoro/qcorotask.h>

class ApiClient;
class Post;
class SiteConfig;

// The picture a board is shown with: its first catalog entry that has a live file.
struct BoardPreview {
    QString url;            // thumbnail URL
    QString ext;            // ".jpg" when the post has none
    QString tim;            // media id
    QString archiveFileUrl; // the post's archive_file_url
};

// What the board lookups found, kept for the life of the process so a reload of the UI layer
// does not fetch the catalogs again. Failed lookups are not kept.
struct BoardPreviewCaches {
    QHash<QString, QString> icons;
    QHash<QString, BoardPreview> previews;
    [[nodiscard]] static BoardPreviewCaches& process();
};

// Board icons (sidebar) and tile previews (home) found by reading each board's catalog, at most
// once per content mode, site and board for each of the two, with concurrent lookups joined.
class BoardPreviews : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static BoardPreviews* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<BoardPreviews>(engine);
    }
    enum class Kind { Icon, Tile };

    BoardPreviews(ApiClient& api, const SiteConfig& sites, ContentSourceReader sources,
                  BoardPreviewCaches& caches = BoardPreviewCaches::process(), QObject* parent = nullptr);

    // "<standard|appstore>:<site>:<board>": safe-mode and NSFW results never share an entry.
    [[nodiscard]] static QString cacheKey(bool showNsfw, const QString& site, const QString& boardId);
    [[nodiscard]] QString currentKey(const QString& boardId) const;
    [[nodiscard]] ContentSource contentSource() const { return m_sources(); }

    [[nodiscard]] std::optional<BoardPreview> cached(Kind kind, const QString& key) const;
    // The cached preview, or the catalog read now (joining a lookup already running). Nothing
    // when the catalog fails or has no entry with a live file.
    QCoro::Task<std::optional<BoardPreview>> lookup(Kind kind, QString boardId);

    // The first entry, in catalog order, with a media id and a file not marked deleted.
    [[nodiscard]] static std::optional<BoardPreview>
    previewOf(const QList<Post>& catalog, const QString& boardId, const SiteConfig& sites);

    [[nodiscard]] const SiteConfig& sites() const { return m_sites; }

signals:
    // `showNsfw` or `selectedSource` changed: pictures start over under their new keys.
    void contentSourceChanged();

private:
    QCoro::Task<std::optional<BoardPreview>> readCatalog(Kind kind, QString key, QString boardId,
                                                         ContentSource source);

    ApiClient& m_api;
    const SiteConfig& m_sites;
    ContentSourceReader m_sources;
    BoardPreviewCaches& m_caches;
    InFlightTable<std::optional<BoardPreview>> m_iconLookups;
    InFlightTable<std::optional<BoardPreview>> m_tileLookups;
};
