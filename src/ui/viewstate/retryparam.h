#pragma once

#include <QString>

// The retry query key: every "Retry" on a picture counts up and reloads the picture with
// "os_retry=<n>" appended, so the retried request is never served from a cache.
// An empty URL or n ≤ 0 gives the URL unchanged; otherwise "&" joins the key when the URL already
// holds "?", else "?".
[[nodiscard]] QString withRetryParam(const QString& url, int n);
