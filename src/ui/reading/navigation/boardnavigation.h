#pragma once

#include "host/qmlinstances.h"
#include "sites/contentsource.h"

#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQmlIntegration/qqmlintegration.h>

class Board;
class CatalogStore;
class HistoryStore;
class Notices;
class SettingsStore;

// What the sidebar and the home overview share: loading the current site's board list, the
// favourites, the source buttons and safe mode, the home sections and the "Continue Reading" card.
// Board entries reach QML as maps: boardId, title, nsfw (the board NSFW rule).
class BoardNavigation : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QVariantList favorites READ favorites NOTIFY favoritesChanged)
    Q_PROPERTY(QVariantList homeSections READ homeSections NOTIFY boardsChanged)
    // The board list's failure, shown with a retry where the list would be.
    Q_PROPERTY(QString boardsError READ boardsError NOTIFY boardsChanged)
    Q_PROPERTY(QVariantList sourceButtons READ sourceButtons NOTIFY sourcesChanged)
    // boardId, threadNo, site, onCurrentSite, title, details, thumbnail, path, blurred; empty
    // without history.
    Q_PROPERTY(QVariantMap continueReading READ continueReading NOTIFY continueReadingChanged)
public:
    static BoardNavigation* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<BoardNavigation>(engine);
    }
    BoardNavigation(SettingsStore& settings, CatalogStore& catalog, HistoryStore& history,
                    QObject* parent = nullptr);

    [[nodiscard]] QVariantList favorites() const;
    [[nodiscard]] QVariantList homeSections() const;
    [[nodiscard]] QVariantList sourceButtons() const;
    [[nodiscard]] QVariantMap continueReading() const;

    // The favourites in stored order: ids missing from the loaded list are skipped, and NSFW
    // boards too while NSFW content is hidden.
    [[nodiscard]] QList<Board> favoriteBoards() const;
    [[nodiscard]] const Board* findBoard(const QString& boardId) const;
    [[nodiscard]] const QList<Board>& loadedBoards() const;
    // `showNsfw` and `selectedSource` as set now.
    [[nodiscard]] ContentSource contentSource() const;
    [[nodiscard]] QVariantMap boardEntry(const Board& board) const;
    // The NSFW rule with the loaded record when there is one, else by id alone.
    [[nodiscard]] QString boardsError() const;
    [[nodiscard]] Q_INVOKABLE bool isNsfw(const QString& boardId) const;

    // Tile columns of the home grid for a window width: 2, then 3 to 7 from 640, 768, 1024, 1280, 1536.
    [[nodiscard]] Q_INVOKABLE static int homeColumnsFor(qreal windowWidth);

    // Where refusals are told (opening another site's entry in safe mode).
    void setNotices(Notices* notices) { m_notices = notices; }

    // A different site: go to the home overview, select the site and load its board list afresh
    // (leaving first, so the old board and thread are never asked of the new site). The current
    // site does nothing.
    Q_INVOKABLE void switchSource(const QString& siteId);
    // A library entry (history, bookmark, watched thread, "Continue Reading") opens on the site it
    // was read on: that site is selected first (its board list loaded afresh), then the location
    // opens. Safe mode reads only 4chan: another site's entry is refused with a notice. An empty
    // site is 4chan.
    Q_INVOKABLE void openOnSite(const QString& siteId, const QString& location);
    // NSFW content on or off; off also returns to "4chan". The board list is loaded afresh.
    Q_INVOKABLE void toggleSafeMode();
    // The home overview's answer to any refresh event once the settings are loaded.
    Q_INVOKABLE void reloadBoards();

signals:
    // The loaded list, the content mode or the site changed.
    void boardsChanged();
    void favoritesChanged();
    void sourcesChanged();
    void continueReadingChanged();
    // Asks a route change.
    void navigationRequested(const QString& location);

private:
    // Loads the list when the settings are ready and whenever the content mode or site changes;
    // the store skips a list it already holds.
    void loadBoards();

    SettingsStore& m_settings;
    CatalogStore& m_catalog;
    HistoryStore& m_history;
    Notices* m_notices = nullptr;
};
