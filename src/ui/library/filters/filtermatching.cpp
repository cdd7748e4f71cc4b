/*
 * Builds the text that content filters search and passes each matching call on to FilterMatcher.
 * The overloads that take a rule list prepare a matcher for that one call and then drop it, so a
 * loop over many posts should make one matcher and pass it in.
 */
#include "ui/library/filters/filtermatching.h"

#include "sites/records.h"
#include "sites/textformat.h"

QString postFilterText(const Post& post) {
    const QString subject = decodeEntities(post.sub());
    const QString comment = plainTextOf(post.com());
    const QString name = post.name();
    const QString filename = post.filename();
    const QString ext = filename.isEmpty() ? QString() : post.ext();
    QString text;
    // The 3 counts the three line breaks; the extension follows the file name without one.
    text.reserve(subject.size() + comment.size() + name.size() + filename.size() + ext.size() + 3);
    text.append(subject).append(u'\n').append(comment).append(u'\n').append(name).append(u'\n');
    text.append(filename).append(ext);
    return text.trimmed();
}

bool matchesFilter(const Post& post, const FilterRule& rule) {
    return FilterMatcher::matches(post, rule);
}

FilterVerdict evaluateFilters(const Post& post, const QList<FilterRule>& rules) {
    return FilterMatcher(rules).evaluate(post);
}

FilterVerdict evaluateFilters(const Post& post, const FilterMatcher& matcher) {
    return matcher.evaluate(post);
}

FilterFlags filterVerdict(const Post& post, const QList<FilterRule>& rules) {
    return FilterMatcher(rules).flags(post);
}

FilterFlags filterVerdict(const Post& post, const FilterMatcher& matcher) {
    return matcher.flags(post);
}
