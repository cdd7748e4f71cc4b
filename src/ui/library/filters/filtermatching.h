#pragma once

#include "ui/library/filters/filtermatcher.h"

#include <QString>

class Post;

// The content filters' matching operations on posts (a catalog thread through its opening post).
// Pure and thread-safe.

// The decoded subject, the plain comment, the name and the file name with its extension (empty
// without a file name), one per line in that order, trimmed at both ends.
[[nodiscard]] QString postFilterText(const Post& post);

// Whether an active rule matches the post. Disabled rules and blank patterns never match.
[[nodiscard]] bool matchesFilter(const Post& post, const FilterRule& rule);

// Every active rule that matches, in list order, with hide and highlight set by their actions.
[[nodiscard]] FilterVerdict evaluateFilters(const Post& post, const QList<FilterRule>& rules);
// The same over a prepared matcher: the form for many posts.
[[nodiscard]] FilterVerdict evaluateFilters(const Post& post, const FilterMatcher& matcher);

[[nodiscard]] FilterFlags filterVerdict(const Post& post, const QList<FilterRule>& rules);
[[nodiscard]] FilterFlags filterVerdict(const Post& post, const FilterMatcher& matcher);
