#pragma once

#include <QObject>
#include <QSizeF>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

// Zoom, pan, rotation and the fit/fill switch of the viewer's picture, with the rules of every
// gesture that changes them. The view binds the numbers to the picture's transform.
class ViewerTransform : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the media viewer")
    Q_PROPERTY(double zoom READ zoom NOTIFY zoomChanged)
    Q_PROPERTY(double panX READ panX NOTIFY panChanged)
    Q_PROPERTY(double panY READ panY NOTIFY panChanged)
    Q_PROPERTY(int rotation READ rotation NOTIFY rotationChanged)
    Q_PROPERTY(bool panning READ panning NOTIFY panningChanged)
    // "fit" or "fill".
    Q_PROPERTY(QString fitMode READ fitMode NOTIFY fitModeChanged)
    Q_PROPERTY(bool fills READ fills NOTIFY fitModeChanged)
    Q_PROPERTY(QString fitTitle READ fitTitle NOTIFY fitModeChanged)
    // The nearest whole percentage, "150%".
    Q_PROPERTY(QString zoomText READ zoomText NOTIFY zoomChanged)
    // A Qt::CursorShape: closed hand while panning, open hand when zoomed in, else the arrow.
    Q_PROPERTY(int cursorShape READ cursorShape NOTIFY cursorChanged)
    // The picture box the view lays the picture out in.
    Q_PROPERTY(QSizeF boxSize READ boxSize WRITE setBoxSize NOTIFY frameChanged)
    Q_PROPERTY(QSizeF frameSize READ frameSize NOTIFY frameChanged)
public:
    static constexpr double minZoom = 0.5;
    static constexpr double maxZoom = 10;
    static constexpr double wheelInFactor = 1.1;
    static constexpr double wheelOutFactor = 0.9;
    static constexpr double keyFactor = 1.5;
    static constexpr double doubleClickZoom = 2.4;
    static constexpr double doubleClickPanFactor = -1.15;
    // Up to this zoom a double click zooms in; above it, it resets.
    static constexpr double doubleClickThreshold = 1.05;

    using QObject::QObject;

    [[nodiscard]] double zoom() const { return m_zoom; }
    [[nodiscard]] double panX() const { return m_panX; }
    [[nodiscard]] double panY() const { return m_panY; }
    [[nodiscard]] int rotation() const { return m_rotation; }
    [[nodiscard]] bool panning() const { return m_panning; }
    [[nodiscard]] QString fitMode() const { return m_fills ? QStringLiteral("fill") : QStringLiteral("fit"); }
    [[nodiscard]] bool fills() const { return m_fills; }
    [[nodiscard]] QString fitTitle() const;
    [[nodiscard]] QString zoomText() const;
    [[nodiscard]] int cursorShape() const;
    [[nodiscard]] QSizeF boxSize() const { return m_boxSize; }
    void setBoxSize(QSizeF size);
    // The unrotated frame a picture layer is laid out in, centred in the picture box, so that the
    // rotation turns it onto the box exactly: a quarter turn swaps the sides. Contain and cover
    // inside it then fit the rotated picture's bounding box to the box.
    [[nodiscard]] QSizeF frameSize() const;

    // A wheel turned up (negative delta, as browsers count it) zooms in by 10 %, otherwise out.
    Q_INVOKABLE void wheel(double deltaY);
    Q_INVOKABLE void zoomIn();
    Q_INVOKABLE void zoomOut();
    // Zoom 1 and no pan.
    Q_INVOKABLE void resetZoom();
    // offset: the click's distance from the picture's centre.
    Q_INVOKABLE void doubleClick(double offsetX, double offsetY);
    // Starts panning when zoomed in; answers whether it did.
    Q_INVOKABLE bool pressPan(double x, double y);
    Q_INVOKABLE void movePan(double x, double y);
    Q_INVOKABLE void endPan();
    Q_INVOKABLE void rotate();
    Q_INVOKABLE void toggleFit();
    // The state of a newly shown item: zoom 1, no pan, no rotation; the fit mode stays.
    void resetForItem();

signals:
    void zoomChanged();
    void panChanged();
    void rotationChanged();
    void panningChanged();
    void fitModeChanged();
    void cursorChanged();
    void frameChanged();

private:
    void setZoom(double zoom);
    void setPan(double x, double y);
    void setPanning(bool panning);

    double m_zoom = 1;
    double m_panX = 0;
    double m_panY = 0;
    int m_rotation = 0;
    QSizeF m_boxSize;
    bool m_panning = false;
    bool m_fills = false;
    double m_startPanX = 0;
    double m_startPanY = 0;
    double m_startPointerX = 0;
    double m_startPointerY = 0;
};
