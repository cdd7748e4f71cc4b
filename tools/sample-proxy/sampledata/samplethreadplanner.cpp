/*
 * Works out from a board and fixed numbering rules which sample threads exist and what each is
 * like, without building any post. Listing a board's threads and looking one up by number go
 * through the same spec builders, so a number leads to the same seed either way. That seed comes
 * from site, board and number, and a regular thread's size and start time are drawn from it. The
 * bench board is told apart first, because its numbers follow rules of their own.
 */
#include "sampledata/samplethreadplanner.h"

#include "sampledata/sampleboards.h"
#include "sampledata/samplerandom.h"

namespace {

constexpr quint64 kThreadSeed = 0x5A4D9E0C0FFEEULL;
constexpr qint64 kHour = 3600;
constexpr qint64 kDay = 24 * kHour;

SampleThreadSpec baseSpec(const QString& site, const QString& board, qint64 no,
                          SampleText::Language language) {
    SampleThreadSpec spec;
    spec.site = site;
    spec.board = board;
    spec.no = no;
    spec.seed = SampleRandom::mix(kThreadSeed,
                                  SampleRandom::hash(QStringLiteral("%1/%2/%3").arg(site, board).arg(no)));
    spec.language = language;
    return spec;
}

SampleThreadSpec regularSpec(const QString& site, const QString& board, qint64 no,
                             SampleText::Language language) {
    SampleThreadSpec spec = baseSpec(site, board, no, language);
    SampleRandom random(spec.seed);
    // One draw picks the size class: below 40 a short thread, 40 to 79 a medium one, the rest a
    // long one, so a draw of 85 leads to 41 to 80 replies.
    const int size = random.below(100);
    spec.replyCount = size < 40   ? random.between(0, 8)
                      : size < 80 ? random.between(9, 40)
                                  : random.between(41, 80);
    spec.startTime = SampleThreadPlanner::baseTime - random.between(int(kHour), int(6 * kDay));
    return spec;
}

// The number must be one of the five featured ones, because any other would fall into the default
// branch and become a bump limit thread. Markup, media and headers leave the reply count at 0; the
// writer has fixed posts for these styles and does not read it.
SampleThreadSpec featuredSpec(const SampleBoard& board, qint64 no) {
    using P = SampleThreadPlanner;
    SampleThreadSpec spec = baseSpec(board.site, board.id, no, board.language);
    switch (no) {
    case P::markupThread:
        spec.style = SampleThreadStyle::Markup;
        spec.sticky = true;
        spec.startTime = P::baseTime - 2 * kDay;
        break;
    case P::mediaThread:
        spec.style = SampleThreadStyle::Media;
        spec.startTime = P::baseTime - kDay;
        break;
    case P::headersThread:
        spec.style = SampleThreadStyle::Headers;
        spec.startTime = P::baseTime - 3 * kHour;
        break;
    case P::archivedThread:
        spec.style = SampleThreadStyle::Archived;
        spec.replyCount = 6;
        spec.startTime = P::baseTime - 10 * kDay;
        break;
    default:
        spec.style = SampleThreadStyle::BumpLimit;
        spec.replyCount = P::bumpLimitReplies;
        spec.startTime = P::baseTime - 4 * kDay;
        break;
    }
    return spec;
}

bool isBench(const SampleBoard& board) {
    return board.site == QLatin1String(SampleBoards::defaultSite) &&
           board.id == QLatin1String(SampleBoards::benchBoard);
}

} // namespace

QList<SampleThreadSpec> SampleThreadPlanner::threadsOf(const SampleBoard& board) {
    if (isBench(board))
        return benchThreads(benchCatalogThreads);
    QList<SampleThreadSpec> threads;
    for (qint64 no : {markupThread, mediaThread, headersThread, archivedThread, bumpLimitThread})
        threads.append(featuredSpec(board, no));
    for (int i = 0; i < board.regularThreads; ++i)
        threads.append(
            regularSpec(board.site, board.id, firstRegularThread + i * regularThreadStride, board.language));
    return threads;
}

std::optional<SampleThreadSpec> SampleThreadPlanner::threadOf(const SampleBoard& board, qint64 no) {
    if (isBench(board)) {
        if (no == benchLargeThread || no == benchMediumThread)
            return largeThread(int(no));
        // Reverses the numbering of benchThreads, whose first two entries are the large threads.
        // That leaves 148 regular numbers, from 100000 to 247000 in steps of 1000, so 248000 and
        // 100500 both give nothing.
        const qint64 offset = no - benchFirstRegularThread;
        if (offset < 0 || offset % benchRegularThreadStride != 0 ||
            offset / benchRegularThreadStride >= benchCatalogThreads - 2)
            return std::nullopt;
        return regularSpec(board.site, board.id, no, board.language);
    }
    if (no == markupThread || no == mediaThread || no == headersThread || no == archivedThread ||
        no == bumpLimitThread)
        return featuredSpec(board, no);
    // With 3 regular threads the valid numbers are 1000, 1100 and 1200: 1250 fails the remainder
    // test and 1300 the count test. The sign needs its own test because a negative offset such as
    // -100 would pass both others.
    const qint64 offset = no - firstRegularThread;
    if (offset < 0 || offset % regularThreadStride != 0 ||
        offset / regularThreadStride >= board.regularThreads)
        return std::nullopt;
    return regularSpec(board.site, board.id, no, board.language);
}

QList<SampleThreadSpec> SampleThreadPlanner::benchThreads(int count) {
    QList<SampleThreadSpec> threads;
    for (int i = 0; i < count; ++i) {
        if (i == 0)
            threads.append(largeThread(int(benchLargeThread)));
        else if (i == 1)
            threads.append(largeThread(int(benchMediumThread)));
        else
            threads.append(regularSpec(SampleBoards::defaultSite, SampleBoards::benchBoard,
                                       benchFirstRegularThread + (i - 2) * benchRegularThreadStride,
                                       SampleText::Language::English));
    }
    return threads;
}

SampleThreadSpec SampleThreadPlanner::largeThread(int postCount) {
    // The post count doubles as the thread number, so 1500 gives posts 1500 to 2999 with 1499
    // replies. A count of zero or less becomes 1, an opening post alone.
    const int posts = qMax(1, postCount);
    SampleThreadSpec spec =
        baseSpec(SampleBoards::defaultSite, SampleBoards::benchBoard, posts, SampleText::Language::English);
    spec.style = SampleThreadStyle::Large;
    spec.replyCount = posts - 1;
    spec.startTime = baseTime - 2 * kDay;
    return spec;
}
