#pragma once

#include <QString>

class SampleRandom;

// Original filler text for the sample posts, drawn from small word banks.
class SampleText {
public:
    enum class Language { English, Japanese, German, Mixed };

    [[nodiscard]] static QString sentence(SampleRandom& random, Language language = Language::English);
    [[nodiscard]] static QString paragraph(SampleRandom& random, int sentences, Language language);
    [[nodiscard]] static QString threadSubject(SampleRandom& random);
    [[nodiscard]] static QString boardTitle(SampleRandom& random);
    [[nodiscard]] static QString boardDescription(SampleRandom& random);
    [[nodiscard]] static QString posterName(SampleRandom& random);
    [[nodiscard]] static QString fileName(SampleRandom& random);
    [[nodiscard]] static QString videoId(SampleRandom& random);

    // Escapes text the way the sites send it inside HTML ("&amp;", "&lt;", "&gt;", "&quot;", "&#039;").
    [[nodiscard]] static QString escapeHtml(const QString& text);
};
