#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QHash>

#include <chrono>

// Access tokens handed out by the token endpoint, each valid for a fixed lifetime.
class TokenRegistry {
public:
    explicit TokenRegistry(std::chrono::seconds lifetime);

    [[nodiscard]] QByteArray issue();
    [[nodiscard]] bool isValid(const QByteArray& token) const;
    [[nodiscard]] std::chrono::seconds lifetime() const { return m_lifetime; }

private:
    void forgetExpired();

    std::chrono::seconds m_lifetime;
    QHash<QByteArray, QDeadlineTimer> m_tokens;
};
