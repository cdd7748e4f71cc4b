#pragma once

#include "host/qmlinstances.h"
#include "storage/persistedstore.h"
#include "ui/library/records/storedrecords.h"

#include <QVariant>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class HistoryListModel;

// The history store "ostrivane-history-v1": every thread the user opened, most recent first, one
// entry per thread (site, board id and thread number), with where the user stopped reading.
// Entries are kept as given except `timestamp`, which the store sets whenever an entry is written;
// an entry without `site` (saved before sites were kept) is a 4chan thread. Saved: the first 500
// entries.
class HistoryStore : public PersistedStore {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("ui/library/history/historylistmodel.h")
    Q_PROPERTY(QVariantList entries READ entries NOTIFY entriesChanged)
    Q_PROPERTY(int count READ count NOTIFY entriesChanged)
    Q_PROPERTY(HistoryListModel* model READ model CONSTANT)
public:
    static HistoryStore* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<HistoryStore>(engine);
    }
    static const QString storeName; // "ostrivane-history-v1"
    static constexpr qsizetype maxEntries = 500;

    explicit HistoryStore(PersistenceAdapter* storage, QObject* parent = nullptr,
                          EpochClock clock = systemClock());
    ~HistoryStore() override;

    [[nodiscard]] QVariantList entries() const;
    [[nodiscard]] const RecordList& entryRecords() const { return m_entries; }
    [[nodiscard]] int count() const { return int(m_entries.size()); }
    [[nodiscard]] HistoryListModel* model() const { return m_model; }

    // Writes the entry with `timestamp` now. The entry of a thread already listed is replaced and
    // the list sorted newest first (equal times keep their order), which moves it to the front; a
    // new thread goes to the front and the list keeps its first 500 entries. Values that are not
    // records are ignored.
    Q_INVOKABLE void addEntry(const QVariant& entry);
    void addEntry(boost::json::object entry);
    // Thread numbers compare as text: 100 and "100" are the same thread. An empty site is 4chan.
    Q_INVOKABLE void removeEntry(const QString& boardId, const QVariant& threadNo, const QString& site = {});
    Q_INVOKABLE void clearHistory();
    // The entry of the thread on that site (empty: 4chan), or null.
    Q_INVOKABLE QVariant getEntry(const QString& boardId, const QVariant& threadNo,
                                  const QString& site = {}) const;
    [[nodiscard]] const boost::json::object* entryOf(const QString& boardId, const QVariant& threadNo,
                                                     const QString& site = {}) const;

    // {"entries": [...]}
    [[nodiscard]] boost::json::object state() const override;

signals:
    void entriesChanged();

protected:
    void setState(boost::json::object next) override;
    // The first 500 entries.
    [[nodiscard]] boost::json::object partialize(boost::json::object state) const override;

private:
    [[nodiscard]] static QString keyOf(const boost::json::object& entry);
    [[nodiscard]] qsizetype indexOf(const QString& key) const;
    void sortAfterReplacing(qsizetype replaced);
    void changed();

    EpochClock m_clock;
    RecordList m_entries;
    HistoryListModel* m_model;
};
