#pragma once

#include "ui/viewstate/mediaitemlistmodel.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QVariant>
#include <optional>

// The state through which any view opens the media viewer: whether it is shown, the
// list it shows and the position in it, and the on-screen rectangle it was opened from. Not
// persisted; it lives as long as the UI layer.
class MediaViewerStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isOpen READ isOpen NOTIFY isOpenChanged)
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(MediaItemListModel* items READ itemsModel CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY itemsChanged)
    Q_PROPERTY(QVariant currentItem READ currentItem NOTIFY currentItemChanged)
    Q_PROPERTY(QVariant openOrigin READ openOriginValue NOTIFY openOriginChanged)
public:
    // Where the item was opened from, in window coordinates, with the thumbnail shown there.
    struct Origin {
        QRectF rect;
        QString thumbnailUrl;
        bool operator==(const Origin&) const = default;
    };

    explicit MediaViewerStore(QObject* parent = nullptr);

    [[nodiscard]] bool isOpen() const { return m_isOpen; }
    [[nodiscard]] int currentIndex() const { return m_currentIndex; }
    [[nodiscard]] MediaItemListModel* itemsModel() const { return m_items; }
    [[nodiscard]] const QList<MediaItem>& items() const { return m_items->items(); }
    [[nodiscard]] int count() const { return int(items().size()); }
    // The item at that index; null outside the list.
    [[nodiscard]] const MediaItem* itemAt(int index) const {
        return index >= 0 && index < count() ? &items().at(index) : nullptr;
    }
    // The shown item as a script value (see MediaItemListModel::itemMap); null when the index is
    // outside the list.
    [[nodiscard]] QVariant currentItem() const;
    [[nodiscard]] const std::optional<Origin>& openOrigin() const { return m_openOrigin; }
    // {x, y, width, height, thumbnailUrl}, or null.
    [[nodiscard]] QVariant openOriginValue() const;

    // Shows the viewer with these items at this index, opened from `origin`.
    void openMedia(QList<MediaItem> items, int index = 0, std::optional<Origin> origin = {});
    // From QML: items is a list of item objects ({url, thumbnailUrl, type, post, boardId, filename,
    // width, height, fileSize}); origin is {x, y, width, height, thumbnailUrl} or absent.
    Q_INVOKABLE void openMedia(const QVariant& items, int index = 0, const QVariant& origin = {});
    // Hides the viewer and clears the origin; the items and the index stay.
    Q_INVOKABLE void closeMedia();
    Q_INVOKABLE void clearOpenOrigin();
    // One step forward or back, never past either end of the list.
    Q_INVOKABLE void next();
    Q_INVOKABLE void prev();
    // Callers pass valid indexes; the index is taken as given.
    Q_INVOKABLE void goTo(int index);

    [[nodiscard]] static std::optional<Origin> originOf(const QVariant& value);
    [[nodiscard]] static QList<MediaItem> itemsOf(const QVariant& value);

signals:
    void isOpenChanged();
    void currentIndexChanged();
    void itemsChanged();
    void currentItemChanged();
    void openOriginChanged();

private:
    void setOpen(bool open);
    void setCurrentIndex(int index);
    void setOpenOrigin(std::optional<Origin> origin);

    bool m_isOpen = false;
    int m_currentIndex = 0;
    MediaItemListModel* m_items;
    std::optional<Origin> m_openOrigin;
};
