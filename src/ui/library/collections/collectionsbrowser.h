#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>
#include <boost/json/object.hpp>

class CollectionItemListModel;
class CollectionTileListModel;
class CollectionsStore;
class MediaViewerStore;
class TextFileSaver;

// The state of the collections view at "/collections": the list of collections, or one collection
// open as a grid with its duplicate-only mode, selection mode and selection. Lives as long as the
// view: leaving the view discards the mode, the open collection and the selection.
class CollectionsBrowser : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("ui/library/collections/collectionsstore.h")
    Q_MOC_INCLUDE("ui/library/collections/collectiontilelistmodel.h")
    Q_MOC_INCLUDE("ui/library/collections/collectionitemlistmodel.h")
    Q_MOC_INCLUDE("ui/viewstate/mediaviewerstore.h")
    Q_MOC_INCLUDE("ui/export/textfilesaver.h")
    Q_PROPERTY(CollectionsStore* store READ store WRITE setStore NOTIFY storeChanged)
    Q_PROPERTY(MediaViewerStore* viewer READ viewer WRITE setViewer NOTIFY servicesChanged)
    Q_PROPERTY(TextFileSaver* files READ files WRITE setFiles NOTIFY servicesChanged)
    Q_PROPERTY(CollectionTileListModel* tiles READ tiles CONSTANT)
    Q_PROPERTY(CollectionItemListModel* items READ items CONSTANT)
    Q_PROPERTY(bool hasCollections READ hasCollections NOTIFY collectionsChanged)
    // Detail mode: one collection open (empty id in list mode).
    Q_PROPERTY(QString openCollectionId READ openCollectionId NOTIFY openChanged)
    Q_PROPERTY(bool detailOpen READ detailOpen NOTIFY openChanged)
    Q_PROPERTY(QString openName READ openName NOTIFY detailChanged)
    Q_PROPERTY(QString openCountText READ openCountText NOTIFY detailChanged)
    Q_PROPERTY(int duplicateHashCount READ duplicateHashCount NOTIFY detailChanged)
    // "Duplicates 2", or "Duplicates On" while duplicate-only mode is on.
    Q_PROPERTY(QString duplicatesChipText READ duplicatesChipText NOTIFY detailChanged)
    Q_PROPERTY(bool duplicatesOnly READ duplicatesOnly NOTIFY detailChanged)
    Q_PROPERTY(bool selectionMode READ selectionMode NOTIFY detailChanged)
    Q_PROPERTY(QString selectChipText READ selectChipText NOTIFY detailChanged)
    Q_PROPERTY(int selectedCount READ selectedCount NOTIFY detailChanged)
    Q_PROPERTY(QString exportText READ exportText NOTIFY detailChanged)
    Q_PROPERTY(QString removeText READ removeText NOTIFY detailChanged)
    // The panel shown instead of the grid when nothing is shown; empty title while items show.
    Q_PROPERTY(QString emptyTitle READ emptyTitle NOTIFY detailChanged)
    Q_PROPERTY(QString emptyDescription READ emptyDescription NOTIFY detailChanged)
    // The other collections as drop targets: [{collectionId, label, title}].
    Q_PROPERTY(QVariantList dropTargets READ dropTargets NOTIFY detailChanged)
public:
    explicit CollectionsBrowser(QObject* parent = nullptr);
    ~CollectionsBrowser() override;

    [[nodiscard]] CollectionsStore* store() const;
    [[nodiscard]] MediaViewerStore* viewer() const;
    [[nodiscard]] TextFileSaver* files() const;
    void setStore(CollectionsStore* store);
    void setViewer(MediaViewerStore* viewer);
    void setFiles(TextFileSaver* files);

    [[nodiscard]] CollectionTileListModel* tiles() const { return m_tiles; }
    [[nodiscard]] CollectionItemListModel* items() const { return m_items; }
    [[nodiscard]] bool hasCollections() const;
    [[nodiscard]] QString openCollectionId() const { return m_openId; }
    [[nodiscard]] bool detailOpen() const { return !m_openId.isEmpty(); }
    [[nodiscard]] QString openName() const;
    [[nodiscard]] QString openCountText() const;
    [[nodiscard]] int duplicateHashCount() const { return int(m_duplicateHashes.size()); }
    [[nodiscard]] QString duplicatesChipText() const;
    [[nodiscard]] bool duplicatesOnly() const { return m_duplicatesOnly; }
    [[nodiscard]] bool selectionMode() const { return m_selectionMode; }
    [[nodiscard]] QString selectChipText() const;
    [[nodiscard]] int selectedCount() const { return int(m_selected.size()); }
    [[nodiscard]] QString exportText() const;
    [[nodiscard]] QString removeText() const;
    [[nodiscard]] QString emptyTitle() const;
    [[nodiscard]] QString emptyDescription() const;
    [[nodiscard]] QVariantList dropTargets() const;

    // Creates a collection named by the trimmed text, or "Collection <n+1>" when that is empty,
    // and opens it.
    Q_INVOKABLE void createCollection(const QString& text);
    // Opens a collection with duplicate-only mode and selection mode off and nothing selected.
    Q_INVOKABLE void openCollection(const QString& collectionId);
    // Back to the list; the three view states are reset.
    Q_INVOKABLE void back();
    Q_INVOKABLE void deleteCollection(const QString& collectionId);
    Q_INVOKABLE void toggleDuplicatesOnly();
    // Off clears the selection.
    Q_INVOKABLE void toggleSelectionMode();
    // Every shown item; with nothing shown, the selection is cleared.
    Q_INVOKABLE void selectAll();
    Q_INVOKABLE void clearSelection();
    // The selected items as the selection export file, handed to the user as a download.
    Q_INVOKABLE void exportSelection();
    Q_INVOKABLE void removeSelection();
    Q_INVOKABLE void removeItem(const QString& itemId);
    // A click on an item tile: toggles its selection in selection mode, else opens the media viewer
    // with every item of the collection at this one.
    Q_INVOKABLE void activateItem(const QString& itemId);
    // Copies the item of a drag payload into the target collection; unreadable payloads are ignored.
    Q_INVOKABLE void dropPayload(const QString& targetCollectionId, const QString& payload);
    // Grid columns for a width given in root font units: 3 to 6.
    Q_INVOKABLE int columnsFor(qreal widthInRem) const;
    // Collection tiles a row for a width in root font units: 2 to 5.
    Q_INVOKABLE int tileColumnsFor(qreal widthInRem) const;

signals:
    void storeChanged();
    void servicesChanged();
    void collectionsChanged();
    void openChanged();
    void detailChanged();

private:
    [[nodiscard]] const boost::json::object* openRecord() const;
    void storeEdited();
    void resetViewState();
    void rebuildItems();

    QPointer<CollectionsStore> m_store;
    QPointer<MediaViewerStore> m_viewer;
    QPointer<TextFileSaver> m_files;
    CollectionTileListModel* m_tiles;
    CollectionItemListModel* m_items;
    QString m_openId;
    bool m_duplicatesOnly = false;
    bool m_selectionMode = false;
    QSet<QString> m_selected;
    QSet<QString> m_duplicateHashes;
};
