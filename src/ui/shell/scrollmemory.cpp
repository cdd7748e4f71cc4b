#include "ui/shell/scrollmemory.h"

void ScrollMemory::record(qreal offset) {
    m_offsets.insert(m_currentKey, offset);
}

qreal ScrollMemory::changeLocation(const QString& newKey, qreal currentOffset, bool restoreNavigation) {
    if (newKey == m_currentKey)
        return -1;
    m_offsets.insert(m_currentKey, currentOffset);
    m_currentKey = newKey;
    return restoreNavigation ? m_offsets.value(newKey, 0) : 0;
}
