/*
 * Issues random tokens and checks them against a hash of deadlines, which start at issue and
 * aren't extended by use.
 */
#include "tokenregistry.h"

#include <QRandomGenerator>

TokenRegistry::TokenRegistry(std::chrono::seconds lifetime)
    : m_lifetime(lifetime) {}

QByteArray TokenRegistry::issue() {
    forgetExpired();
    QByteArray raw(24, Qt::Uninitialized);
    QRandomGenerator::system()->generate(raw.begin(), raw.end());
    // 24 random bytes give 48 hex characters.
    const QByteArray token = raw.toHex();
    m_tokens.insert(token, QDeadlineTimer(m_lifetime));
    return token;
}

bool TokenRegistry::isValid(const QByteArray& token) const {
    const auto found = m_tokens.constFind(token);
    // Expired entries stay until the next issue(), so presence alone isn't enough.
    return found != m_tokens.constEnd() && !found->hasExpired();
}

void TokenRegistry::forgetExpired() {
    m_tokens.removeIf([](const auto& entry) { return entry.value().hasExpired(); });
}
