#pragma once

#include "host/qmlinstances.h"
#include "storage/persistedstore.h"
#include "ui/library/records/keyset.h"
#include "ui/library/records/storedrecords.h"

#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class BlockedUserListModel;

// The blocked-users store "ostrivane-blocked-users-v1": poster IDs whose posts disappear from every
// thread, newest first, no cap. A block matches by ID alone, whatever the board it was made on; the
// IDs are kept in a key set so the thread view can ask about every post on every change. Entries
// are stored as given. Saved: `blocked`, whole.
class BlockedUsersStore : public PersistedStore {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("ui/library/blocked/blockeduserlistmodel.h")
    Q_PROPERTY(QVariantList blocked READ blocked NOTIFY blockedChanged)
    Q_PROPERTY(int count READ count NOTIFY blockedChanged)
    // "1 blocked user", "2 blocked users"
    Q_PROPERTY(QString countText READ countText NOTIFY blockedChanged)
    Q_PROPERTY(BlockedUserListModel* model READ model CONSTANT)
public:
    static BlockedUsersStore* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<BlockedUsersStore>(engine);
    }
    static const QString storeName; // "ostrivane-blocked-users-v1"

    explicit BlockedUsersStore(PersistenceAdapter* storage, QObject* parent = nullptr,
                               EpochClock clock = systemClock());
    ~BlockedUsersStore() override;

    [[nodiscard]] QVariantList blocked() const;
    [[nodiscard]] const RecordList& blockedRecords() const { return m_blocked; }
    [[nodiscard]] int count() const { return int(m_blocked.size()); }
    [[nodiscard]] QString countText() const;
    [[nodiscard]] BlockedUserListModel* model() const { return m_model; }

    // Nothing when the ID is blocked already; else a new entry with `blockedAt` now goes to the
    // front. An empty reason is left out of the entry.
    Q_INVOKABLE void blockUser(const QString& posterId, const QString& boardId,
                               const QString& reason = QString());
    Q_INVOKABLE void unblockUser(const QString& posterId);
    Q_INVOKABLE bool isBlocked(const QString& posterId) const { return m_ids.contains(posterId); }
    Q_INVOKABLE void clearAll();

    // {"blocked": [...]}
    [[nodiscard]] boost::json::object state() const override;

signals:
    void blockedChanged();

protected:
    void setState(boost::json::object next) override;

private:
    void changed();

    EpochClock m_clock;
    RecordList m_blocked;
    KeySet m_ids;
    BlockedUserListModel* m_model;
};
