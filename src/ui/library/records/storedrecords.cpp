/*
 * Converts between the saved JSON state and the in-memory record lists, and supplies the clock
 * that stores read. Loading tolerates damaged state: what isn't a record is left out and logged,
 * and the rest keeps its order.
 */
#include "ui/library/records/storedrecords.h"

#include "host/logging.h"

#include <QDateTime>

RecordList recordsAt(const boost::json::object& state, std::string_view field, const QString& storeName) {
    RecordList records;
    const auto* value = state.if_contains(field);
    // An absent or null field is an ordinary empty list, so it gives no warning.
    if (value == nullptr || value->is_null())
        return records;
    if (!value->is_array()) {
        qCWarning(lcStore).noquote() << storeName << "holds no list under" << QString::fromUtf8(field)
                                     << "; it starts empty";
        return records;
    }
    const auto& array = value->get_array();
    records.reserve(qsizetype(array.size()));
    qsizetype skipped = 0;
    for (const auto& item : array) {
        if (item.is_object())
            records.append(item.get_object());
        else
            ++skipped;
    }
    // One warning with the total, so a badly damaged list doesn't flood the log.
    if (skipped > 0)
        qCWarning(lcStore).noquote() << storeName << "dropped" << skipped << "stored"
                                     << QString::fromUtf8(field) << "that are not records";
    return records;
}

boost::json::array recordArray(const RecordList& records, qsizetype limit) {
    boost::json::array array;
    // A limit above the list's size means the whole list; the records past the limit are those at
    // the end.
    const qsizetype count = std::min(limit, records.size());
    array.reserve(size_t(count));
    for (qsizetype i = 0; i < count; ++i)
        array.push_back(records.at(i));
    return array;
}

EpochClock systemClock() {
    return [] { return QDateTime::currentMSecsSinceEpoch(); };
}
