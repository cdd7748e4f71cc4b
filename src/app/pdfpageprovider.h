#pragma once

#include <QQuickImageProvider>
#include <memory>

class QPdfDocument;

// Renders PDF pages, "<document key>/<page>", at the size asked for (twice the page's size in
// points without one), on the picture loader's thread. Documents are found by key in a registry
// that PdfPages fills; a render keeps its document alive until it returns.
class PdfPageProvider : public QQuickImageProvider {
public:
    static constexpr auto providerId = "pdfpages";

    PdfPageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

    // Registers a document for rendering; answers its key.
    static QString add(std::shared_ptr<QPdfDocument> document);
    static void remove(const QString& key);

private:
    [[nodiscard]] static std::shared_ptr<QPdfDocument> find(const QString& key);
};
