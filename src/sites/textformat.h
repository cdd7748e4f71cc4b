#pragma once

#include <QString>

// Display text of record fields. Pure and thread-safe: thread loads run them on workers.

// Comment HTML to plain text: br tags become line breaks, other tags go, entities are decoded once,
// surrounding white space is trimmed. A null string gives an empty one.
[[nodiscard]] QString plainTextOf(const QString& html);

// The steps of plainTextOf, for markup readers that keep other tags: "<br>" (any case, blanks and
// "/" allowed) to "\n", "<wbr>" removed, every "<...>" removed (a "<" without ">" stays).
[[nodiscard]] QString breakTagsToNewlines(const QString& html);
[[nodiscard]] QString removeWordBreakTags(const QString& html);
[[nodiscard]] QString stripTags(const QString& html);

// Decodes &gt; &lt; &quot; &amp; &#39; (&#039;) &apos;, each over the whole text before the next,
// so an escaped escape ("&amp;lt;") keeps one level of escaping.
[[nodiscard]] QString decodeEntities(const QString& text);

// The text itself when at most n UTF-16 units long, else its first n - 1 units and "…".
[[nodiscard]] QString truncateText(const QString& text, qsizetype n);

// What a view draws of a one-line field from a document (subject, name, trip, file name, flag name):
// far longer than any real one, short enough that a hostile value costs nothing to lay out. Records
// keep the whole text for search, filters and export.
inline constexpr qsizetype drawnFieldLength = 500;
[[nodiscard]] QString drawnField(const QString& text);
// drawnField of decodeEntities(encoded), decoding only the head a drawn field can come from.
[[nodiscard]] QString drawnDecodedField(const QString& encoded);

// "1023 B", "1.0 KB", "1.0 MB".
[[nodiscard]] QString formatFileSize(qint64 bytes);

// "just now", "5m ago", "3h ago", "2d ago", then a US English date ("Mar 5", or "Mar 5, 2024"
// outside the current year). Times are local.
[[nodiscard]] QString formatRelativeTime(qint64 unixSeconds, qint64 nowMs);
[[nodiscard]] QString formatRelativeTime(qint64 unixSeconds);

// A thread's title as lists show it: the stored title, or "Thread No." and the number without one.
[[nodiscard]] QString threadTitleOr(const QString& title, const QString& threadNo);
