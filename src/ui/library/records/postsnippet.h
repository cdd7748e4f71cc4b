#pragma once

#include <QString>

// The line a library row shows of a post's text ("bookmark", "hidden post"): replies usually start
// with the quote links they answer (">>100", ">>>/g/100"), which say nothing on their own, so those
// are skipped; line breaks and runs of white space become one space; at most maxLength characters.
// A post of quote links alone keeps them.
[[nodiscard]] QString postSnippet(const QString& plainText, qsizetype maxLength);

// The longest snippet a bookmark and a hidden post keep.
inline constexpr qsizetype bookmarkSnippetLength = 100;
inline constexpr qsizetype hiddenSnippetLength = 80;
