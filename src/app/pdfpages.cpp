#include "app/pdfpages.h"

#include "app/pdfpageprovider.h"

#include <QPdfDocument>

PdfPages::PdfPages(QObject* parent)
    : QObject(parent) {}

PdfPages::~PdfPages() {
    release();
}

void PdfPages::setSource(const QUrl& source) {
    if (source == m_source)
        return;
    m_source = source;
    release();
    if (source.isLocalFile()) {
        // Deleted on its own thread once the last render holding it has returned.
        m_document = std::shared_ptr<QPdfDocument>(new QPdfDocument,
                                                   [](QPdfDocument* document) { document->deleteLater(); });
        m_document->load(source.toLocalFile());
        if (m_document->status() == QPdfDocument::Status::Ready)
            m_key = PdfPageProvider::add(m_document);
        else
            m_document.reset();
    }
    emit sourceChanged();
    emit documentChanged();
}

void PdfPages::release() {
    if (!m_key.isEmpty())
        PdfPageProvider::remove(std::exchange(m_key, {}));
    m_document.reset();
}

int PdfPages::pageCount() const {
    return m_document ? m_document->pageCount() : 0;
}

QSizeF PdfPages::pagePointSize(int page) const {
    return m_document && page >= 0 && page < m_document->pageCount() ? m_document->pagePointSize(page)
                                                                     : QSizeF();
}

QString PdfPages::pageSource(int page) const {
    if (m_key.isEmpty() || page < 0 || page >= pageCount())
        return {};
    return QStringLiteral("image://%1/%2/%3")
        .arg(QLatin1String(PdfPageProvider::providerId), m_key)
        .arg(page);
}
