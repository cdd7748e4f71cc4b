#pragma once

#include <QHash>
#include <QString>
#include <optional>

class KeyValueFile;

// The UI layer's "local storage": a small persistent key-value file ("local-storage.json") in the
// application data directory. Reads and writes fail (nothing / false) when the file is unusable.
class LocalStorage {
public:
    explicit LocalStorage(KeyValueFile* file)
        : m_file(file) {}

    [[nodiscard]] std::optional<QString> getItem(const QString& key) const;
    bool setItem(const QString& key, const QString& value);
    bool removeItem(const QString& key);

private:
    KeyValueFile* m_file;
};

// The UI layer's "session storage": lives as long as the process, survives a UI reload.
class SessionStorage {
public:
    [[nodiscard]] std::optional<QString> getItem(const QString& key) const;
    void setItem(const QString& key, const QString& value) { m_items.insert(key, value); }
    void removeItem(const QString& key) { m_items.remove(key); }

private:
    QHash<QString, QString> m_items;
};
