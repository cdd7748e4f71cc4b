#pragma once

#include <QString>
#include <optional>

// One entry of the downloads queue. `id` is also the host transfer's id.
struct DownloadItem {
    QString id;
    QString url;      // exactly as the caller passed it
    QString filename; // display name
    QString destPath; // handed to the host; the host's path once completed
    // "queued", "downloading", "completed", "failed" or "canceled".
    QString status = QStringLiteral("queued");
    quint64 downloadedBytes = 0;
    std::optional<quint64> totalBytes;
    std::optional<QString> error;
    qint64 createdAt = 0;
    std::optional<qint64> startedAt;
    std::optional<qint64> finishedAt;
    // The partial file an interrupted attempt left, which a retry continues; empty when none.
    QString partialPath;

    // min(100, round(downloaded / total × 100)) when the total is known and above 0.
    [[nodiscard]] std::optional<int> percent() const;
};
