#include "ui/viewstate/locationrules.h"

#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

namespace {

// Thread numbers beyond 2^53 cannot come from a site (they are JSON numbers) and would lose digits.
constexpr qint64 maxThreadNo = (qint64(1) << 53) - 1;

// Digits too long for 64 bits make toLongLong clear ok, so they are refused like 0 and numbers
// above the limit.
std::optional<qint64> threadNumber(const QString& digits) {
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok);
    if (!ok || number <= 0 || number > maxThreadNo)
        return std::nullopt;
    return number;
}

// "p125" gives 125. With "p0" or "p125x" there is no post, but the link still names its thread.
std::optional<qint64> postAnchor(const QString& fragment) {
    static const QRegularExpression anchor(QStringLiteral("^p(\\d+)$"));
    const auto match = anchor.match(fragment);
    return match.hasMatch() ? threadNumber(match.captured(1)) : std::nullopt;
}

std::optional<ThreadReference> fromUrl(const QString& text) {
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty())
        return std::nullopt;
    // Empty parts are dropped, so "/g//thread/123/" splits into g, thread and 123. Segments after
    // the third are ignored.
    const QStringList segments = url.path().split(u'/', Qt::SkipEmptyParts);
    if (segments.size() < 3 || segments.at(1) != QLatin1String("thread") ||
        !locationrules::isPlainId(segments.at(0)))
        return std::nullopt;
    // The leading digits count, as in "/g/thread/123.html".
    static const QRegularExpression leadingDigits(QStringLiteral("^\\d+"));
    const auto digits = leadingDigits.match(segments.at(2));
    if (!digits.hasMatch())
        return std::nullopt;
    const std::optional<qint64> number = threadNumber(digits.captured());
    if (!number)
        return std::nullopt;
    return ThreadReference{segments.at(0), *number, postAnchor(url.fragment())};
}

} // namespace

QString ThreadReference::routePath() const {
    QString path = QStringLiteral("/board/%1/thread/%2").arg(boardId).arg(threadNo);
    if (postNo)
        path += QStringLiteral("#p%1").arg(*postNo);
    return path;
}

namespace locationrules {

std::optional<ThreadReference> parseThreadReference(const QString& text) {
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    if (trimmed.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
        trimmed.startsWith(QLatin1String("https://"), Qt::CaseInsensitive)) {
        if (auto found = fromUrl(trimmed))
            return found;
    }
    // A link refused above cannot match here: the colon after its scheme is neither a board
    // character nor a separator.
    static const QRegularExpression shortForm(
        QStringLiteral("^/?([a-z0-9]+)(?:/thread/|[/\\s]+)(\\d+)\\s*/?$"),
        QRegularExpression::CaseInsensitiveOption);
    const auto match = shortForm.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    const std::optional<qint64> number = threadNumber(match.captured(2));
    if (!number)
        return std::nullopt;
    return ThreadReference{match.captured(1), *number, std::nullopt};
}

QString refreshTargetForPath(const QString& path) {
    // Tested first because a thread route such as "/board/g/thread/123" holds both markers.
    if (path.contains(QLatin1String("/thread/")))
        return QStringLiteral("thread");
    if (path.contains(QLatin1String("/board/")))
        return QStringLiteral("catalog");
    return QStringLiteral("global");
}

bool isPlainId(const QString& text) {
    if (text.isEmpty())
        return false;
    // isLetterOrNumber accepts letters of every script, so the 127 limit is what keeps the id
    // ASCII.
    for (const QChar c : text)
        if (c.unicode() > 127 || !c.isLetterOrNumber())
            return false;
    return true;
}

} // namespace locationrules
