/*
 * Holds the index of a second list item and looks that item up in the store each time its URL or
 * kind is read. Index changes go through setIndex, which also drops the old source, so a
 * comparison counts as running only once the view hands in a source for the new item.
 */
#include "ui/reading/viewer/viewercomparison.h"

#include "sites/mediaitems.h"
#include "ui/viewstate/mediaviewerstore.h"

ViewerComparison::ViewerComparison(MediaViewerStore& store, QObject* parent)
    : QObject(parent)
    , m_store(store) {
    connect(&m_store, &MediaViewerStore::isOpenChanged, this, [this] {
        if (!m_store.isOpen())
            setIndex(-1);
    });
    connect(&m_store, &MediaViewerStore::currentIndexChanged, this, [this] {
        if (m_index == m_store.currentIndex())
            setIndex(-1);
    });
}

QString ViewerComparison::url() const {
    const MediaItem* compared = m_store.itemAt(m_index);
    return compared != nullptr ? compared->url : QString();
}

QString ViewerComparison::kind() const {
    const MediaItem* compared = m_store.itemAt(m_index);
    return compared != nullptr ? compared->type : QString();
}

QString ViewerComparison::title() const {
    return comparing() ? QStringLiteral("Cycle compare target (C)")
                       : QStringLiteral("Compare with another item (C)");
}

void ViewerComparison::setSource(const QString& source) {
    if (source == m_source)
        return;
    m_source = source;
    emit changed();
}

void ViewerComparison::cycle() {
    const int count = m_store.count();
    if (count < 2) {
        setIndex(-1);
        return;
    }
    const int current = m_store.currentIndex();
    // At least two items are needed here, or the loop would never end. With 3 items and current 1,
    // repeated calls give 2, 0, then 2 again, because 1 is skipped.
    int candidate = m_index >= 0 ? m_index : current;
    do
        candidate = (candidate + 1) % count;
    while (candidate == current);
    setIndex(candidate);
}

void ViewerComparison::itemsChanged() {
    emit targetChanged();
    emit changed();
}

void ViewerComparison::setIndex(int index) {
    if (index == m_index)
        return;
    m_index = index;
    // The old source belongs to the previous item; clearing it keeps comparing() false until
    // setSource is called.
    m_source.clear();
    emit targetChanged();
    emit changed();
}
