#pragma once

#include "sampledata/samplethreadspec.h"

#include <QList>

#include <optional>

struct SampleBoard;

// Decides which threads a board holds. Every board except "bench" holds the featured threads at fixed
// numbers (markupThread ... bumpLimitThread) and its regular threads at firstRegularThread + i * 100;
// "bench" holds the two large threads (numbered by their post count) and regular threads from 100000.
class SampleThreadPlanner {
public:
    static constexpr qint64 markupThread = 100;
    static constexpr qint64 mediaThread = 200;
    static constexpr qint64 headersThread = 300;
    static constexpr qint64 archivedThread = 400;
    static constexpr qint64 bumpLimitThread = 500;
    static constexpr int bumpLimitReplies = 320;
    static constexpr qint64 firstRegularThread = 1000;
    static constexpr qint64 regularThreadStride = 100;
    static constexpr qint64 benchLargeThread = 10000;
    static constexpr qint64 benchMediumThread = 1500;
    static constexpr qint64 benchFirstRegularThread = 100000;
    static constexpr qint64 benchRegularThreadStride = 1000;
    static constexpr int benchCatalogThreads = 150;
    // All sample times are fixed so that every document is the same on every run.
    static constexpr qint64 baseTime = 1717243200; // 2024-06-01 12:00:00 UTC

    [[nodiscard]] static QList<SampleThreadSpec> threadsOf(const SampleBoard& board);
    [[nodiscard]] static std::optional<SampleThreadSpec> threadOf(const SampleBoard& board, qint64 no);

    // The bench board's catalog layout for any thread count: the 10,000-post thread, the 1,500-post thread,
    // then regular threads.
    [[nodiscard]] static QList<SampleThreadSpec> benchThreads(int count);
    [[nodiscard]] static SampleThreadSpec largeThread(int postCount);
};
