/*
 * Keeps the block list in three forms that must change together: the records that are saved, a key
 * set for quick look-ups and the rows of the list model. Record i and model row i describe the
 * same entry, so inserts and removals use the same position in both. User changes end in
 * changed(), which announces and saves them, while setState() rebuilds the key set and rows from
 * loaded records.
 */
#include "ui/library/blocked/blockedusersstore.h"

#include "host/json.h"
#include "ui/library/blocked/blockeduserlistmodel.h"
#include "ui/library/records/jsonvariant.h"
#include "ui/library/records/librarytext.h"

const QString BlockedUsersStore::storeName = QStringLiteral("ostrivane-blocked-users-v1");

BlockedUsersStore::BlockedUsersStore(PersistenceAdapter* storage, QObject* parent, EpochClock clock)
    : PersistedStore(storeName, storage, parent)
    , m_clock(std::move(clock))
    , m_model(new BlockedUserListModel(this)) {}

BlockedUsersStore::~BlockedUsersStore() = default;

QVariantList BlockedUsersStore::blocked() const {
    return jsonvariant::toVariantList(m_blocked);
}

QString BlockedUsersStore::countText() const {
    return QString::number(m_blocked.size()) +
           (m_blocked.size() == 1 ? QStringLiteral(" blocked user") : QStringLiteral(" blocked users"));
}

void BlockedUsersStore::blockUser(const QString& posterId, const QString& boardId, const QString& reason) {
    if (m_ids.contains(posterId))
        return;
    boost::json::object entry{{"id", json::fromQString(posterId)},
                              {"boardId", json::fromQString(boardId)},
                              {"blockedAt", m_clock()}};
    if (!reason.isEmpty())
        entry["reason"] = json::fromQString(reason);
    m_ids.add(posterId);
    // The row is read from the entry before the next statement moves the entry away.
    m_model->insertRowAt(0, BlockedUserRow::of(entry));
    m_blocked.prepend(std::move(entry));
    changed();
}

void BlockedUsersStore::unblockUser(const QString& posterId) {
    if (!m_ids.contains(posterId))
        return;
    // Going from the back keeps the positions still to be visited valid: with matches at 1 and 3,
    // removing 3 first leaves 1 in place. Loaded lists may repeat an ID, so the loop doesn't stop
    // at the first match.
    for (qsizetype i = m_blocked.size() - 1; i >= 0; --i) {
        if (scalarTextAt(m_blocked.at(i), "id") != posterId)
            continue;
        m_blocked.removeAt(i);
        m_model->removeRowsAt(int(i), int(i));
        m_ids.remove(posterId);
    }
    changed();
}

void BlockedUsersStore::clearAll() {
    m_blocked.clear();
    m_ids.clear();
    m_model->removeAllRows();
    changed();
}

boost::json::object BlockedUsersStore::state() const {
    return {{"blocked", recordArray(m_blocked)}};
}

void BlockedUsersStore::setState(boost::json::object next) {
    m_blocked = recordsAt(next, "blocked", storeName);
    m_ids.clear();
    QList<BlockedUserRow> rows;
    rows.reserve(m_blocked.size());
    for (const auto& entry : std::as_const(m_blocked)) {
        m_ids.add(scalarTextAt(entry, "id"));
        rows.append(BlockedUserRow::of(entry));
    }
    m_model->resetRows(std::move(rows));
    // Only the signal is sent, not changed(), so taking in a loaded state doesn't save it again
    // from here.
    emit blockedChanged();
}

void BlockedUsersStore::changed() {
    emit blockedChanged();
    saveState();
}
