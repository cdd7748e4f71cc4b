/*
 * Produces repeatable pseudo-random numbers with integer arithmetic only. Every draw goes through
 * next and advances the state, so an added or dropped draw changes all later ones.
 */
#include "sampledata/samplerandom.h"

SampleRandom SampleRandom::forKey(quint64 seed, QStringView key) {
    return SampleRandom(mix(seed, hash(key)));
}

quint64 SampleRandom::next() {
    m_state += 0x9E3779B97F4A7C15ULL;
    quint64 z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int SampleRandom::below(int bound) {
    Q_ASSERT(bound > 0);
    // The remainder is taken unsigned, so the result can't be negative.
    return int(next() % quint64(bound));
}

int SampleRandom::between(int low, int high) {
    // high must not be below low. between(2, 40) is 2 + below(39), so 2 to 40.
    return low + below(high - low + 1);
}

bool SampleRandom::chance(int percent) {
    return below(100) < percent;
}

quint64 SampleRandom::hash(QStringView text) {
    // FNV-1a over the UTF-16 code units.
    quint64 value = 0xCBF29CE484222325ULL;
    for (const QChar c : text) {
        value ^= c.unicode();
        value *= 0x100000001B3ULL;
    }
    return value;
}

quint64 SampleRandom::mix(quint64 a, quint64 b) {
    SampleRandom random(a ^ (b * 0xD6E8FEB86659FD93ULL));
    return random.next();
}
