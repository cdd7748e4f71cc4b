#pragma once

#include <QObject>
#include <QSizeF>
#include <QUrl>
#include <QtQmlIntegration/qqmlintegration.h>
#include <memory>

class QPdfDocument;

// A local PDF file's pages for QML: their count and sizes, and for each page a picture address of
// PdfPageProvider ("image://pdfpages/<document>/<page>"). Pages render on the picture loader's
// thread; each render holds the document, so one still running when the view goes ends first and
// the document is deleted after it.
class PdfPages : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QUrl source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(int pageCount READ pageCount NOTIFY documentChanged)
public:
    explicit PdfPages(QObject* parent = nullptr);
    ~PdfPages() override;

    [[nodiscard]] QUrl source() const { return m_source; }
    void setSource(const QUrl& source);
    [[nodiscard]] int pageCount() const;
    // In points; empty for a page the document does not have.
    Q_INVOKABLE QSizeF pagePointSize(int page) const;
    Q_INVOKABLE QString pageSource(int page) const;

signals:
    void sourceChanged();
    void documentChanged();

private:
    void release();

    QUrl m_source;
    std::shared_ptr<QPdfDocument> m_document;
    QString m_key;
};
