#pragma once

#include <QAbstractListModel>
#include <QPointer>
#include <QtQmlIntegration/qqmlintegration.h>

// Masonry columns over the catalog's cards: each card goes to the shortest column at the width of a
// column and the height its aspect ratio gives. As a model it holds only the cards that meet the
// viewport (with a margin), so a gallery of thousands of threads creates a screenful of tiles and
// asks for only their pictures. Rows carry the source roles plus tileX, tileY and tileHeight.
class GalleryLayoutModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QAbstractItemModel* source READ source WRITE setSource NOTIFY layoutChanged)
    Q_PROPERTY(int columns READ columns WRITE setColumns NOTIFY layoutChanged)
    Q_PROPERTY(double width READ width WRITE setWidth NOTIFY layoutChanged)
    Q_PROPERTY(double spacing READ spacing WRITE setSpacing NOTIFY layoutChanged)
    Q_PROPERTY(double viewportTop READ viewportTop WRITE setViewportTop NOTIFY viewportChanged)
    Q_PROPERTY(double viewportHeight READ viewportHeight WRITE setViewportHeight NOTIFY viewportChanged)
    // Extra height kept above and below the viewport.
    Q_PROPERTY(double margin READ margin WRITE setMargin NOTIFY viewportChanged)
    Q_PROPERTY(double contentHeight READ contentHeight NOTIFY layoutChanged)
public:
    enum Role { TileXRole = Qt::UserRole + 1000, TileYRole, TileHeightRole };

    explicit GalleryLayoutModel(QObject* parent = nullptr);

    [[nodiscard]] QAbstractItemModel* source() const { return m_source; }
    void setSource(QAbstractItemModel* source);
    [[nodiscard]] int columns() const { return m_columns; }
    void setColumns(int columns);
    [[nodiscard]] double width() const { return m_width; }
    void setWidth(double width);
    [[nodiscard]] double spacing() const { return m_spacing; }
    void setSpacing(double spacing);
    [[nodiscard]] double viewportTop() const { return m_viewportTop; }
    void setViewportTop(double top);
    [[nodiscard]] double viewportHeight() const { return m_viewportHeight; }
    void setViewportHeight(double height);
    [[nodiscard]] double margin() const { return m_margin; }
    void setMargin(double margin);
    [[nodiscard]] double contentHeight() const { return m_contentHeight; }

    [[nodiscard]] int rowCount(const QModelIndex& parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

signals:
    void layoutChanged();
    void viewportChanged();

private:
    struct Tile {
        double x = 0;
        double y = 0;
        double height = 0;
    };
    void relayout();
    void updateShown(bool reset);

    QPointer<QAbstractItemModel> m_source;
    int m_aspectRole = -1;
    int m_columns = 2;
    double m_width = 0;
    double m_spacing = 0;
    double m_viewportTop = 0;
    double m_viewportHeight = 0;
    double m_margin = 400;
    double m_contentHeight = 0;
    QList<Tile> m_tiles; // per source row
    QList<int> m_shown;  // source rows in the window, ascending
    QList<QMetaObject::Connection> m_connections;
};
