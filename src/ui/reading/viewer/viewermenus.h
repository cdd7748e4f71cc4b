#pragma once

#include "ui/reading/viewer/reversesearch.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>
#include <functional>

class CollectionsStore;
struct MediaItem;

// The viewer's panels, menus and actions on the current item: the info panel, the collections and
// reverse search menus, saving to a collection, downloading, copying and opening its address, and
// the short flash each action leaves on its button.
class ViewerMenus : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the media viewer")
    Q_PROPERTY(bool infoOpen READ infoOpen NOTIFY panelsChanged)
    Q_PROPERTY(bool collectionMenuOpen READ collectionMenuOpen NOTIFY panelsChanged)
    Q_PROPERTY(bool reverseMenuOpen READ reverseMenuOpen NOTIFY panelsChanged)
    // The reverse search menu: [{name, countText}] as the collections menu.
    Q_PROPERTY(QVariantList reverseSearchEntries READ reverseSearchEntries CONSTANT)

    Q_PROPERTY(bool saved READ saved NOTIFY flashesChanged)
    Q_PROPERTY(QString saveTitle READ saveTitle NOTIFY flashesChanged)
    Q_PROPERTY(bool copied READ copied NOTIFY flashesChanged)
    Q_PROPERTY(QString copyTitle READ copyTitle NOTIFY flashesChanged)
    // "idle" or "queued".
    Q_PROPERTY(QString downloadState READ downloadState NOTIFY flashesChanged)
    Q_PROPERTY(QString downloadTitle READ downloadTitle NOTIFY flashesChanged)

    // The collections menu: [{id, name, countText}].
    Q_PROPERTY(QVariantList collectionEntries READ collectionEntries NOTIFY collectionsChanged)
    Q_PROPERTY(bool hasCollections READ hasCollections NOTIFY collectionsChanged)
public:
    static constexpr int flashMs = 2000;

    // The outside calls of the actions; an empty answer is success, else the error.
    struct Actions {
        std::function<QString(const QString&)> copyText;
        std::function<QString(const QString&)> openUrl;
        // Answers the queued item's id, empty when it could not be queued.
        std::function<QString(const QString& url, const QString& filename, const QString& kind)> enqueue;
    };
    // The viewer's current item, or null.
    using CurrentItem = std::function<const MediaItem*()>;

    ViewerMenus(CurrentItem current, ReverseSearch reverseSearch, Actions actions, QObject* parent = nullptr);

    [[nodiscard]] bool infoOpen() const { return m_infoOpen; }
    [[nodiscard]] bool collectionMenuOpen() const { return m_collectionMenuOpen; }
    [[nodiscard]] bool reverseMenuOpen() const { return m_reverseMenuOpen; }
    [[nodiscard]] static QVariantList reverseSearchEntries();
    [[nodiscard]] bool saved() const { return m_saved; }
    [[nodiscard]] QString saveTitle() const;
    [[nodiscard]] bool copied() const { return m_copied; }
    [[nodiscard]] QString copyTitle() const;
    [[nodiscard]] QString downloadState() const;
    [[nodiscard]] QString downloadTitle() const;
    [[nodiscard]] QVariantList collectionEntries() const;
    [[nodiscard]] bool hasCollections() const;
    [[nodiscard]] CollectionsStore* collections() const { return m_collections; }

    // Where "Save to collection" and quick save go.
    void setCollections(CollectionsStore* collections);
    // Another item is shown: the info panel and the collections menu close, the saved flash ends.
    void itemLeft();
    // Closes the open menu; false when none was open.
    bool closeOpenMenu();

    Q_INVOKABLE void toggleInfo();
    Q_INVOKABLE void closeInfo();
    Q_INVOKABLE void toggleCollectionMenu();
    Q_INVOKABLE void toggleReverseMenu();
    Q_INVOKABLE void saveToCollection(const QString& collectionId);
    // The last used collection, else the first; nothing without collections.
    Q_INVOKABLE void quickSave();
    Q_INVOKABLE void download();
    Q_INVOKABLE void copyUrl();
    Q_INVOKABLE void openInBrowser();
    Q_INVOKABLE void reverseSearch(int service);

    // The item stored for a collection: {boardId, threadNo, postNo, url, thumbnailUrl, filename,
    // imageHash, type}.
    [[nodiscard]] static QVariantMap collectionItemOf(const MediaItem& item);

signals:
    void panelsChanged();
    void flashesChanged();
    void collectionsChanged();

private:
    void closeMenus();
    void flash(bool& flag, QTimer& timer);

    CurrentItem m_current;
    ReverseSearch m_reverseSearch;
    Actions m_actions;
    CollectionsStore* m_collections = nullptr; // the library group outlives the viewer
    bool m_infoOpen = false;
    bool m_collectionMenuOpen = false;
    bool m_reverseMenuOpen = false;
    bool m_saved = false;
    bool m_copied = false;
    bool m_downloadQueued = false;
    QTimer m_savedTimer;
    QTimer m_copiedTimer;
    QTimer m_downloadTimer;
};
