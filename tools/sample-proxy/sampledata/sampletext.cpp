/*
 * Composes sentences, subjects, titles and names by picking from fixed word lists with the
 * caller's SampleRandom. Each pick advances that generator, so changing the length of a list, its
 * order or the number of draws changes the generated data, also in text drawn later from the same
 * generator. The text functions return plain text that may hold characters special to HTML;
 * escapeHtml is a separate step that the others do not call.
 */
#include "sampledata/sampletext.h"

#include "sampledata/samplerandom.h"

#include <QStringList>

namespace {

const char* const kOpeners[] = {"Honestly, ",
                                "Quick update: ",
                                "For the record, ",
                                "Not sure why, but ",
                                "After a week, ",
                                "Funny thing: ",
                                "",
                                "",
                                "",
                                "",
                                "Again: ",
                                "Small report: "};
// Some entries here and in kVerbs and kTails hold ampersands, quotes, apostrophes or a less-than
// sign. They are raw text and need escapeHtml before they go into HTML.
const char* const kSubjects[] = {
    "the old lantern",   "my cousin's bicycle",  "the night train",     "this keyboard",
    "the harbour crane", "our reading group",    "the garden robot",    "a borrowed telescope",
    "the corner bakery", "the river ferry",      "that synth patch",    "the weather station",
    "the attic radio",   "my sourdough starter", "the library printer", "the mountain cabin",
    "a paper map",       "the tram schedule",    "the R&D budget",      "the \"quiet\" neighbour"};
const char* const kVerbs[] = {"keeps humming",
                              "finally works",
                              "broke again",
                              "smells like rain",
                              "runs faster than I expected",
                              "needs a new battery",
                              "looks better at night",
                              "makes no sense",
                              "survived the storm",
                              "is still the best option",
                              "has a strange echo",
                              "deserves more attention",
                              "was louder than the fireworks",
                              "rewrote my whole plan",
                              "costs less than 5 < 6 coins",
                              "won the vote"};
const char* const kTails[] = {"after midnight.",
                              "on Tuesdays.",
                              "and nobody noticed.",
                              "for about ten minutes.",
                              "despite the manual.",
                              "and I'm fine with that.",
                              "when the fog rolls in.",
                              "if you squint.",
                              "somehow.",
                              "since the update.",
                              "again!",
                              "in the rain?",
                              "before lunch.",
                              "every single time."};

// The three Japanese parts are joined without spaces, and any start can meet any middle and end: 5
// * 6 * 6 = 180 sentences. A new entry has to read well with all the others.
const char* const kJapaneseStart[] = {"今日は", "昨日の夜は", "さっき", "週末に", "朝から"};
const char* const kJapaneseMiddle[] = {"駅前のパン屋が", "うちの猫が",         "古いラジオが",
                                       "近所の公園が",   "新しいキーボードが", "川沿いの道が"};
const char* const kJapaneseEnd[] = {"とても静かだった。", "少しうるさい。",     "意外と良かった。",
                                    "まだ直っていない。", "なぜか光っている。", "いつもより混んでいた。"};

// Each middle part begins with the verb, as German word order asks after such an opening. A new
// entry must keep to this, since the parts are combined freely.
const char* const kGermanStart[] = {"Heute", "Gestern Abend", "Seit dem Update", "Am Wochenende",
                                    "Ehrlich gesagt"};
const char* const kGermanMiddle[] = {"war der Zug", "ist mein Kaffee", "läuft der alte Drucker",
                                     "wirkt das Forum", "klingt das Radio"};
const char* const kGermanEnd[] = {"erstaunlich pünktlich.", "viel zu stark.", "wieder ziemlich langsam.",
                                  "besser als erwartet.", "irgendwie seltsam."};

// One sentence per script the translation feature detects, plus Japanese from the generator.
const char* const kOtherScripts[] = {
    "Сегодня в парке было удивительно тихо.",
    "오늘은 커피가 너무 진했어요.",
    "今天的火车非常准时。",
    "القطار وصل في الموعد اليوم.",
    "הקפה היום חזק מדי.",
    "आज मौसम बहुत शांत है।",
};

const char* const kAdjectives[] = {"Quiet", "Copper",   "Midnight", "Paper", "Wandering", "Electric",
                                   "Tiny",  "Rusty",    "Velvet",   "Lucky", "Northern",  "Hollow",
                                   "Amber", "Restless", "Patient",  "Bright"};
const char* const kNouns[] = {"lantern",  "circuit", "harbour",   "orchard", "signal", "compass",
                              "workshop", "meadow",  "archive",   "engine",  "kettle", "relay",
                              "atlas",    "garden",  "satellite", "notebook"};
// Entries are capitalized for use in board titles. Subjects and descriptions put them in
// mid-sentence and lower-case them there.
const char* const kPlurals[] = {"Lanterns",  "Circuits", "Harbours",   "Orchards", "Signals", "Compasses",
                                "Workshops", "Meadows",  "Archives",   "Engines",  "Kettles", "Relays",
                                "Atlases",   "Gardens",  "Satellites", "Notebooks"};
const char* const kNames[] = {"Marigold", "Kestrel", "Juniper", "Halcyon", "Tamsin",  "Orrin",
                              "Wren",     "Basil",   "Quill",   "Sorrel",  "Thistle", "Bram"};
const char* const kFileStems[] = {"untitled",
                                  "photo-from-the-hill",
                                  "cat-on-keyboard",
                                  "final_final_v3",
                                  "scan",
                                  "whiteboard",
                                  "sunset attempt",
                                  "写真",
                                  "bildschirmfoto",
                                  "a-very-long-file-name-that-keeps-going-and-going-past-any-sensible-width"};

QString text(const char* utf8) {
    // The lists hold UTF-8 text, including Japanese, Cyrillic and German umlauts, so a Latin-1
    // conversion would garble them.
    return QString::fromUtf8(utf8);
}

QString capitalized(QString sentence) {
    // Without this check, indexing an empty string would read past its end.
    if (!sentence.isEmpty())
        sentence[0] = sentence[0].toUpper();
    return sentence;
}

} // namespace

QString SampleText::sentence(SampleRandom& random, Language language) {
    switch (language) {
    case Language::Japanese:
        return text(random.pick(kJapaneseStart)) + text(random.pick(kJapaneseMiddle)) +
               text(random.pick(kJapaneseEnd));
    case Language::German:
        return text(random.pick(kGermanStart)) + QLatin1Char(' ') + text(random.pick(kGermanMiddle)) +
               QLatin1Char(' ') + text(random.pick(kGermanEnd));
    case Language::Mixed:
        // Half of the Mixed sentences leave the switch and become English. Of the other half, one
        // in five is Japanese and the rest come from kOtherScripts, so the shares are about 50, 10
        // and 40 percent.
        if (random.chance(50))
            return random.chance(20) ? sentence(random, Language::Japanese)
                                     : text(random.pick(kOtherScripts));
        break;
    case Language::English:
        break;
    }
    // Reached for English and for the English half of Mixed. Capitalizing comes after joining, so
    // it acts on whatever part stands first.
    return capitalized(text(random.pick(kOpeners)) + text(random.pick(kSubjects)) + QLatin1Char(' ') +
                       text(random.pick(kVerbs)) + QLatin1Char(' ') + text(random.pick(kTails)));
}

QString SampleText::paragraph(SampleRandom& random, int sentences, Language language) {
    QStringList parts;
    // Each sentence chooses its script anew, so a Mixed paragraph can switch scripts from one
    // sentence to the next. A count of zero or less gives an empty string.
    for (int i = 0; i < sentences; ++i)
        parts.append(sentence(random, language));
    // Japanese sentences follow each other without a space. A Mixed paragraph gets spaces
    // throughout, even next to a Japanese sentence.
    return parts.join(language == Language::Japanese ? QString() : QStringLiteral(" "));
}

QString SampleText::threadSubject(SampleRandom& random) {
    // All three words are drawn before the form is chosen, though no form uses all of them. Every
    // subject therefore takes the same four draws, and editing one form does not shift what the
    // generator yields afterwards.
    const QString adjective = text(random.pick(kAdjectives));
    const QString noun = text(random.pick(kNouns));
    const QString plural = text(random.pick(kPlurals)).toLower();
    switch (random.below(6)) {
    case 0:
        return adjective + QLatin1Char(' ') + noun + QStringLiteral(" thread");
    case 1:
        // Nouns are stored in lower case, so this form, which starts with one, has to capitalize
        // it: "compass" becomes "Compass general".
        return capitalized(noun) + QStringLiteral(" general");
    case 2:
        return QStringLiteral("Ask me about ") + plural;
    case 3:
        return QStringLiteral("Post your ") + plural;
    case 4:
        return QStringLiteral("Weekly ") + noun + QStringLiteral(" check-in");
    default:
        return QStringLiteral("What happened to the ") + noun + QLatin1Char('?');
    }
}

QString SampleText::boardTitle(SampleRandom& random) {
    // About three titles in ten join two plurals. They are picked independently, so both can be
    // the same word, and the title then holds a raw ampersand.
    if (random.chance(30))
        return text(random.pick(kPlurals)) + QStringLiteral(" & ") + text(random.pick(kPlurals));
    return text(random.pick(kAdjectives)) + QLatin1Char(' ') + text(random.pick(kPlurals));
}

QString SampleText::boardDescription(SampleRandom& random) {
    return QStringLiteral("A sample board about ") + text(random.pick(kPlurals)).toLower() +
           QStringLiteral(" and ") + text(random.pick(kPlurals)).toLower() + QLatin1Char('.');
}

QString SampleText::posterName(SampleRandom& random) {
    return text(random.pick(kNames));
}

QString SampleText::fileName(SampleRandom& random) {
    // 2 and 3 both land in the default branch, so about half the names use a stem, and a quarter
    // each start with IMG_ or DSC. The names carry no extension.
    switch (random.below(4)) {
    case 0:
        return QStringLiteral("IMG_%1").arg(random.between(1000, 9999));
    case 1:
        return QStringLiteral("DSC%1").arg(random.between(10000, 99999));
    default: {
        const QString stem = text(random.pick(kFileStems));
        // Half of the stems stay bare; the others get a number from 2 to 40, as in "scan_7". The
        // number is drawn only when needed, so the count of draws varies from name to name.
        return random.chance(50) ? stem : stem + QStringLiteral("_%1").arg(random.between(2, 40));
    }
    }
}

QString SampleText::videoId(SampleRandom& random) {
    // The alphabet has 26 + 26 + 10 + 2 = 64 characters, matching below(64), so the closing null
    // of the array is never picked. Both numbers must change together.
    static const char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789_-";
    QString id;
    for (int i = 0; i < 11; ++i)
        id.append(QLatin1Char(alphabet[random.below(64)]));
    return id;
}

QString SampleText::escapeHtml(const QString& text) {
    QString escaped;
    // Reserves an eighth more than the input, 90 for 80 characters, to save regrowth. It is only
    // an estimate; the string still grows when many characters are replaced.
    escaped.reserve(text.size() + text.size() / 8);
    // One pass over the input means that an ampersand written as part of a replacement is not
    // escaped again. Calling the function twice on the same text would do just that, so escape
    // each text once.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            escaped += QStringLiteral("&amp;");
            break;
        case '<':
            escaped += QStringLiteral("&lt;");
            break;
        case '>':
            escaped += QStringLiteral("&gt;");
            break;
        case '"':
            escaped += QStringLiteral("&quot;");
            break;
        case '\'':
            escaped += QStringLiteral("&#039;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}
