#pragma once

#include <QString>

// What a failed download tells the user. The host reports failures in its own words ("stream
// error: Connection closed", "download failed: HTTP 404 Not Found"); the list shows a plain
// sentence, and the host's words go to the log.
namespace downloaderrortext {

// Saved for an item that was still running or waiting when the program closed.
inline const QString interrupted = QStringLiteral("interrupted");

// The sentence for a host error text; `resumable` when Retry continues from the bytes kept.
[[nodiscard]] QString message(const QString& hostText, bool resumable);

} // namespace downloaderrortext
