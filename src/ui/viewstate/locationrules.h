#pragma once

#include <QString>
#include <optional>

// A thread named by a pasted link or a short form ("g 123", "g/123", "/g/thread/123").
struct ThreadReference {
    QString boardId;
    qint64 threadNo = 0;
    // The post a link's "#p125" anchor points at.
    std::optional<qint64> postNo;

    // "/board/g/thread/123", with "#p125" when the link named a post.
    [[nodiscard]] QString routePath() const;
    bool operator==(const ThreadReference&) const = default;
};

namespace locationrules {

// The thread a pasted text names: an http(s) link whose path is /<board>/thread/<number> on any
// host, or the short forms "/g/thread/123", "g/123" and "g 123" (trailing slash allowed). Boards are
// letters and digits; numbers above 0 that fit in 53 bits (what a thread number can be).
[[nodiscard]] std::optional<ThreadReference> parseThreadReference(const QString& text);

// Which views a refresh or search request made on that path is for: "thread" on a path holding
// "/thread/", else "catalog" on one holding "/board/", else "global".
[[nodiscard]] QString refreshTargetForPath(const QString& path);

// Whether the text is a non-empty run of ASCII letters and digits (a board id safe in a route).
[[nodiscard]] bool isPlainId(const QString& text);

} // namespace locationrules
