#pragma once

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class MediaViewerStore;

// The viewer's comparison: another item of the list shown beside the current one. It belongs to
// one viewing: it ends when the viewer closes or the current item becomes the compared one.
class ViewerComparison : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the media viewer")
    // -1 without a compare item.
    Q_PROPERTY(int index READ index NOTIFY targetChanged)
    Q_PROPERTY(QString url READ url NOTIFY targetChanged)
    Q_PROPERTY(QString kind READ kind NOTIFY targetChanged)
    // The compare item's resolved full-size source, fed back by the view.
    Q_PROPERTY(QString source READ source WRITE setSource NOTIFY changed)
    Q_PROPERTY(bool comparing READ comparing NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
public:
    explicit ViewerComparison(MediaViewerStore& store, QObject* parent = nullptr);

    [[nodiscard]] int index() const { return m_index; }
    [[nodiscard]] QString url() const;
    [[nodiscard]] QString kind() const;
    [[nodiscard]] QString source() const { return m_source; }
    [[nodiscard]] bool comparing() const { return m_index >= 0 && !m_source.isEmpty(); }
    [[nodiscard]] QString title() const;

    void setSource(const QString& source);
    // "C": the next item after the compared one (or after the current one), never the current one.
    Q_INVOKABLE void cycle();
    // The list's items changed: the compared index may show another item.
    void itemsChanged();

signals:
    void targetChanged();
    void changed();

private:
    void setIndex(int index);

    MediaViewerStore& m_store;
    int m_index = -1;
    QString m_source;
};
