/*
 * Builds a row's textual id and compares two rows by their marks alone, leaving kind and post
 * number to the caller.
 */
#include "ui/reading/thread/threaditem.h"

QString ThreadItem::id() const {
    return (kind == Kind::Post ? QStringLiteral("post-") : QStringLiteral("divider-")) +
           QString::number(postNo);
}

bool ThreadItem::sameMarks(const ThreadItem& other) const {
    return collapsed == other.collapsed && isNew == other.isNew && highlighted == other.highlighted &&
           focused == other.focused && flashed == other.flashed && reasons == other.reasons;
}
