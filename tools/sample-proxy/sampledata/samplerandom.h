#pragma once

#include <QStringView>
#include <QtGlobal>

#include <cstddef>

// A small deterministic generator (splitmix64). The standard distributions differ between library
// versions, and the sample documents must come out byte for byte the same everywhere.
class SampleRandom {
public:
    explicit SampleRandom(quint64 seed)
        : m_state(seed) {}

    // A generator for one named thing: the seed mixed with the hash of its key.
    [[nodiscard]] static SampleRandom forKey(quint64 seed, QStringView key);

    [[nodiscard]] quint64 next();
    // Uniform in [0, bound); bound must be positive.
    [[nodiscard]] int below(int bound);
    // Uniform in [low, high].
    [[nodiscard]] int between(int low, int high);
    [[nodiscard]] bool chance(int percent);

    template <typename T, std::size_t N>
    [[nodiscard]] const T& pick(const T (&items)[N]) {
        return items[below(int(N))];
    }

    [[nodiscard]] static quint64 hash(QStringView text);
    [[nodiscard]] static quint64 mix(quint64 a, quint64 b);

private:
    quint64 m_state;
};
