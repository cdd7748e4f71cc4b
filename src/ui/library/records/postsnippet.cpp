#include "ui/library/records/postsnippet.h"

#include <QRegularExpression>

QString postSnippet(const QString& plainText, qsizetype maxLength) {
    // ">>123", ">>>/g/", ">>>/g/123", each followed by white space or the end.
    static const QRegularExpression leadingQuotes(
        QStringLiteral(R"(^(?:\s*>>(?:\d+|>/[^/\s]+/\d*)(?=\s|$|>))+)"));
    const QString simplified = plainText.simplified();
    QString text = QString(simplified).remove(leadingQuotes).trimmed();
    if (text.isEmpty())
        text = simplified;
    return text.left(maxLength);
}
