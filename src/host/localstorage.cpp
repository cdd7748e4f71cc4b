/*
 * Persistent items live in a key-value file, where a change edits the members in memory and then
 * requests a save; session items live in a hash.
 */
#include "host/localstorage.h"

#include "host/keyvaluefile.h"

std::optional<QString> LocalStorage::getItem(const QString& key) const {
    return m_file->get(key);
}

bool LocalStorage::setItem(const QString& key, const QString& value) {
    // True means the save was accepted, not that it reached the disk.
    return m_file->set(key, value) && m_file->save();
}

bool LocalStorage::removeItem(const QString& key) {
    return m_file->remove(key) && m_file->save();
}

std::optional<QString> SessionStorage::getItem(const QString& key) const {
    const auto it = m_items.constFind(key);
    if (it == m_items.cend())
        return std::nullopt;
    return *it;
}
