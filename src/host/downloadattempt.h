#pragma once

#include <QString>
#include <atomic>
#include <memory>

// One start of a transfer, shared by the registry (GUI thread) and the download thread.
struct DownloadAttempt {
    QString id;
    QString url;
    QString destPath;
    // A partial file left by an earlier attempt of the same item, to continue from; empty: start
    // a new one.
    QString resumeFrom;
    // The whole size the earlier attempt was told; a server now telling another has a changed file,
    // which starts over. 0: unknown.
    qint64 resumeTotal = 0;
    // Set by downloads_cancel; the transfer ends as cancelled once it sees it.
    std::atomic<bool> cancelled = false;
    // Set when a later start took over the id: the attempt stops and reports nothing more, so its
    // events cannot be mistaken for the new attempt's.
    std::atomic<bool> superseded = false;
};

using DownloadAttemptPtr = std::shared_ptr<DownloadAttempt>;
