/*
 * Turns stored record fields into text a view can show: comment HTML into plain text, long fields
 * into cut ones, sizes and times into short labels. The HTML steps each take a whole string and
 * hand back a new one, or the input itself when it lacks the character they look for. Their order
 * matters, because a decoded entity can look like a tag. Nothing but constant tables is kept
 * between calls, and the clock is read only by the one-argument formatRelativeTime.
 */
#include "sites/textformat.h"

#include <QDateTime>

#include <algorithm>

namespace {

// Needs an offset no greater than the text size. For a "<" at the very end the caller passes
// exactly the size; 0 units remain and the length test fails before anything is read.
bool startsWithAt(QStringView text, qsizetype at, QLatin1StringView word) {
    return text.size() - at >= word.size() &&
           text.mid(at, word.size()).compare(word, Qt::CaseInsensitive) == 0;
}

// Length of "<name", blanks, optional "/", ">" at `at`, or 0 when there is no such tag there.
qsizetype voidTagLength(QStringView text, qsizetype at, QLatin1StringView name) {
    if (text[at] != u'<' || !startsWithAt(text, at + 1, name))
        return 0;
    qsizetype i = at + 1 + name.size();
    // Only blanks, one "/" and then ">" may follow the name, so a longer tag name or an attribute
    // gives 0. For a br tag written with a blank and a slash, i goes from 3 to 5 and the length is
    // 6.
    while (i < text.size() && text[i].isSpace())
        ++i;
    if (i < text.size() && text[i] == u'/')
        ++i;
    return i < text.size() && text[i] == u'>' ? i + 1 - at : 0;
}

QString replaceVoidTags(const QString& text, QLatin1StringView name, QStringView replacement) {
    if (!text.contains(u'<'))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype i = text.indexOf(u'<'); i >= 0; i = text.indexOf(u'<', i)) {
        const qsizetype length = voidTagLength(text, i, name);
        if (length == 0) {
            // Steps over this "<" alone and leaves from where it is, so the skipped text is copied
            // later and a tag starting at the next unit is still found.
            ++i;
            continue;
        }
        out.append(QStringView(text).mid(from, i - from)).append(replacement);
        i += length;
        from = i;
    }
    out.append(QStringView(text).mid(from));
    return out;
}

QString dateText(qint64 unixSeconds, qint64 nowMs) {
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const QDate date = QDateTime::fromSecsSinceEpoch(unixSeconds).date();
    const QDate today = QDateTime::fromMSecsSinceEpoch(nowMs).date();
    // The index needs a valid date, whose month is 1 to 12; the clamp in formatRelativeTime keeps
    // the seconds within what QDate can hold. The fixed names make the label independent of the
    // system language.
    QString text = QStringLiteral("%1 %2").arg(QLatin1String(months[date.month() - 1])).arg(date.day());
    if (date.year() != today.year())
        text += QStringLiteral(", %1").arg(date.year());
    return text;
}

} // namespace

QString plainTextOf(const QString& html) {
    if (html.isEmpty())
        return {};
    // Line breaks are converted first, since stripTags would drop them with the other tags.
    // Entities come last: were "&lt;i&gt;" decoded earlier, stripTags would remove it as a tag
    // although it is part of the text.
    return decodeEntities(stripTags(removeWordBreakTags(breakTagsToNewlines(html)))).trimmed();
}

QString breakTagsToNewlines(const QString& html) {
    return replaceVoidTags(html, QLatin1StringView("br"), u"\n");
}

QString removeWordBreakTags(const QString& html) {
    return replaceVoidTags(html, QLatin1StringView("wbr"), u"");
}

QString stripTags(const QString& text) {
    if (!text.contains(u'<'))
        return text;
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype open = text.indexOf(u'<'); open >= 0; open = text.indexOf(u'<', from)) {
        // The first ">" closes the tag even with another "<" in between: "a<b<c>d" gives "ad".
        const qsizetype close = text.indexOf(u'>', open + 1);
        if (close < 0)
            break;
        out.append(QStringView(text).mid(from, open - from));
        from = close + 1;
    }
    out.append(QStringView(text).mid(from));
    return out;
}

QString decodeEntities(const QString& text) {
    if (!text.contains(u'&'))
        return text;
    // One pass with the result of the rules applied one after another over the whole text: only
    // "&amp;" makes a new "&", and of the later rules only the apostrophe spellings can then match.
    static constexpr std::pair<QLatin1StringView, char16_t> earlier[] = {{QLatin1StringView("&gt;"), u'>'},
                                                                         {QLatin1StringView("&lt;"), u'<'},
                                                                         {QLatin1StringView("&quot;"), u'"'}};
    // Spelled without the "&", so one list serves both offsets: 1 after a plain "&" and 5 after
    // "&amp;".
    static constexpr QLatin1StringView apostrophes[] = {QLatin1StringView("#039;"), QLatin1StringView("#39;"),
                                                        QLatin1StringView("apos;")};
    const QStringView view(text);
    QString out;
    out.reserve(text.size());
    qsizetype from = 0;
    for (qsizetype amp = view.indexOf(u'&'); amp >= 0; amp = view.indexOf(u'&', from)) {
        out.append(view.mid(from, amp - from));
        const QStringView rest = view.mid(amp);
        // The default is to step past the "&" alone; a match below moves from further. The search
        // runs over the input and only forward, so decoded output is not scanned again.
        from = amp + 1;
        const auto apostropheAt = [&](qsizetype offset) -> qsizetype {
            for (const QLatin1StringView spelling : apostrophes)
                if (rest.mid(offset).startsWith(spelling))
                    return spelling.size();
            return 0;
        };
        bool decoded = false;
        for (const auto& [entity, character] : earlier) {
            if (rest.startsWith(entity)) {
                out.append(QChar(character));
                from = amp + entity.size();
                decoded = true;
                break;
            }
        }
        if (decoded)
            continue;
        if (rest.startsWith(QLatin1StringView("&amp;"))) {
            // "&amp;#39;" is nine units and becomes one apostrophe, while "&amp;lt;" uses up five,
            // gives "&" and leaves "lt;" to be copied as text.
            const qsizetype apostrophe = apostropheAt(5);
            out.append(apostrophe > 0 ? u'\'' : u'&');
            from = amp + 5 + apostrophe;
        } else if (const qsizetype apostrophe = apostropheAt(1); apostrophe > 0) {
            out.append(u'\'');
            from = amp + 1 + apostrophe;
        } else {
            // Any other entity, such as "&nbsp;", stays as written.
            out.append(u'&');
        }
    }
    out.append(view.mid(from));
    return out;
}

QString drawnField(const QString& text) {
    return truncateText(text, drawnFieldLength);
}

QString drawnDecodedField(const QString& encoded) {
    // An entity is at most six units for one: a head this long always decodes to more than is
    // drawn, and an entity cut at its end falls in the part cut off.
    constexpr qsizetype head = drawnFieldLength * 8;
    if (encoded.size() <= head)
        return drawnField(decodeEntities(encoded));
    return drawnField(decodeEntities(encoded.left(head)));
}

QString truncateText(const QString& text, qsizetype n) {
    if (text.size() <= n)
        return text;
    // One unit is reserved for the ellipsis: "abcdefg" with n 5 keeps four units and gives
    // "abcd…". With n 1 or less, a longer text becomes the ellipsis alone.
    qsizetype keep = std::max<qsizetype>(n - 1, 0);
    // Never leave half of a surrogate pair in front of the ellipsis.
    if (keep > 0 && text[keep - 1].isHighSurrogate())
        --keep;
    return text.left(keep) + QChar(0x2026);
}

// Units step by 1024 and stop at MB, so 1536 bytes give "1.5 KB" and 5 GiB give "5120.0 MB".
QString formatFileSize(qint64 bytes) {
    if (bytes < 1024)
        return QStringLiteral("%1 B").arg(bytes);
    if (bytes < 1024 * 1024)
        return QStringLiteral("%1 KB").arg(double(bytes) / 1024.0, 0, 'f', 1);
    return QStringLiteral("%1 MB").arg(double(bytes) / 1048576.0, 0, 'f', 1);
}

QString formatRelativeTime(qint64 unixSeconds, qint64 nowMs) {
    // Keeps the millisecond arithmetic far from overflow for nonsense times (year 9999 at most).
    constexpr qint64 limit = 253402300799;
    unixSeconds = std::clamp(unixSeconds, -limit, limit);
    const qint64 elapsedMs = nowMs - unixSeconds * 1000;
    // A time ahead of nowMs gives -1 and reads as "just now". The later divisions round down, so
    // 119 minutes show as "1h ago"; from seven full days on, the date is shown.
    const qint64 minutes = elapsedMs >= 0 ? elapsedMs / 60000 : -1;
    if (minutes < 1)
        return QStringLiteral("just now");
    if (minutes < 60)
        return QStringLiteral("%1m ago").arg(minutes);
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QStringLiteral("%1h ago").arg(hours);
    const qint64 days = hours / 24;
    if (days < 7)
        return QStringLiteral("%1d ago").arg(days);
    return dateText(unixSeconds, nowMs);
}

QString formatRelativeTime(qint64 unixSeconds) {
    return formatRelativeTime(unixSeconds, QDateTime::currentMSecsSinceEpoch());
}

// The number is joined without a blank: "123" gives "Thread No.123".
QString threadTitleOr(const QString& title, const QString& threadNo) {
    return title.isEmpty() ? QStringLiteral("Thread No.") + threadNo : title;
}
