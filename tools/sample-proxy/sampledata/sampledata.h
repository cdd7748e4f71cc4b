#pragma once

#include "sampledata/samplemedia.h"
#include "sampledata/samplemediahosts.h"
#include "sampledata/samplethreadwriter.h"

#include <QByteArray>
#include <QCache>
#include <QString>
#include <QStringView>

#include <optional>

// The generated sample data set of the sample proxy: board lists, catalogs and threads of the six sites in
// the proxy service's JSON shapes, the same bytes on every run. Documents are generated on first use and
// kept in a byte-bounded cache. Not thread-safe: use one instance per thread.
class SampleData {
public:
    explicit SampleData(SampleMediaHosts hosts, SampleMediaFacts facts = SampleMedia::nominalFacts());

    [[nodiscard]] static const QStringList& siteIds();

    // {"boards":[...]}. Mode "minimal" lists every board; any other mode ("appstore") leaves out the boards
    // the NSFW rule marks. Nothing for an unknown site.
    [[nodiscard]] std::optional<QByteArray> boardsJson(const QString& site, const QString& mode);
    // [{"page":1,"threads":[...]}, ...], 15 threads a page, sticky threads first, then by last change.
    [[nodiscard]] std::optional<QByteArray> catalogJson(const QString& site, const QString& board);
    // {"posts":[...]}, opening post first.
    [[nodiscard]] std::optional<QByteArray> threadJson(const QString& site, const QString& board, qint64 no);

    // The media file a request path names by its last segment ("<tim><ext>", "<tim>s.jpg", "t_<tim>s.jpg").
    [[nodiscard]] static std::optional<SampleMediaRef> mediaForPath(QStringView path);

    // Benchmark documents on the "bench" board layout: a thread of postCount posts, and a catalog of
    // threadCount threads (the 10,000- and 1,500-post threads first, then regular ones).
    [[nodiscard]] static QByteArray largeThreadJson(int postCount);
    [[nodiscard]] static QByteArray catalogJsonWithThreads(int threadCount);

    [[nodiscard]] const SampleMediaHosts& mediaHosts() const { return m_writer.hosts(); }

private:
    [[nodiscard]] std::optional<QByteArray> cached(const QString& key) const;
    QByteArray remember(const QString& key, QByteArray document);

    SampleThreadWriter m_writer;
    QCache<QString, QByteArray> m_documents;
};
