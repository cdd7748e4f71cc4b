/*
 * Keeps the bookmarks as saved records, a key set and list model rows, with record i always
 * matching row i. The QML entry points turn their values into JSON records and pass them to the
 * overloads that do the work. User changes end in changed(), which announces and saves them; a
 * load goes through setState(), which shares replaceAll() with the replace calls but doesn't save.
 */
#include "ui/library/bookmarks/bookmarksstore.h"

#include "host/json.h"
#include "host/logging.h"
#include "ui/library/bookmarks/bookmarklistmodel.h"
#include "ui/library/records/jsonvariant.h"
#include "ui/library/records/librarytext.h"

const QString BookmarksStore::storeName = QStringLiteral("ostrivane-bookmarks-v1");

// The clock parameter has been moved into m_clock by the time the model is created, so the model
// gets a callable that reads m_clock instead.
BookmarksStore::BookmarksStore(PersistenceAdapter* storage, QObject* parent, EpochClock clock)
    : PersistedStore(storeName, storage, parent)
    , m_clock(std::move(clock))
    , m_model(new BookmarkListModel([this] { return m_clock(); }, this)) {}

BookmarksStore::~BookmarksStore() = default;

QVariantList BookmarksStore::bookmarks() const {
    return jsonvariant::toVariantList(m_bookmarks);
}

QString BookmarksStore::keyOf(const boost::json::object& bookmark) {
    return siteRecordKey(siteOf(bookmark), scalarTextAt(bookmark, "boardId"),
                         scalarTextAt(bookmark, "postNo"));
}

// The key must be put together just as keyOf() does it, or the look-up misses. An empty site means
// the site being read here, whereas keyOf() takes the site from the record itself.
bool BookmarksStore::isBookmarked(const QVariant& postNo, const QString& boardId, const QString& site) const {
    return m_bookmarkIds.contains(siteRecordKey(siteOrCurrent(site, m_sources), boardId, scalarText(postNo)));
}

void BookmarksStore::addBookmark(const QVariant& bookmark) {
    auto record = jsonvariant::objectOf(bookmark);
    if (!record) {
        qCWarning(lcStore) << "addBookmark ignored a value that is not a record";
        return;
    }
    addBookmark(std::move(*record));
}

void BookmarksStore::addBookmark(boost::json::object bookmark) {
    const QString key = keyOf(bookmark);
    // The record already in the list stays as it is, keeping its position and fields; the new one
    // is dropped without a signal or a save.
    if (m_bookmarkIds.contains(key))
        return;
    m_bookmarkIds.add(key);
    // Both the key and the row are taken from the record before it is moved into the list.
    m_model->insertRowAt(0, BookmarkRow::of(bookmark));
    m_bookmarks.prepend(std::move(bookmark));
    changed();
}

void BookmarksStore::removeBookmark(const QVariant& postNo, const QString& boardId, const QString& site) {
    const QString key = siteRecordKey(siteOrCurrent(site, m_sources), boardId, scalarText(postNo));
    if (!m_bookmarkIds.contains(key))
        return;
    // Runs from the back so that a removal doesn't shift the positions still to be checked.
    for (qsizetype i = m_bookmarks.size() - 1; i >= 0; --i) {
        if (keyOf(m_bookmarks.at(i)) != key)
            continue;
        m_bookmarks.removeAt(i);
        m_model->removeRowsAt(int(i), int(i));
    }
    // replaceAll() adds a key once per record, repeats included, so removal goes on until the set
    // no longer reports the key.
    while (m_bookmarkIds.contains(key))
        m_bookmarkIds.remove(key);
    changed();
}

void BookmarksStore::toggleBookmark(const QVariant& bookmark) {
    auto record = jsonvariant::objectOf(bookmark);
    if (!record) {
        qCWarning(lcStore) << "toggleBookmark ignored a value that is not a record";
        return;
    }
    toggleBookmark(std::move(*record));
}

void BookmarksStore::toggleBookmark(boost::json::object bookmark) {
    // The site has to be filled in before keyOf() is asked. Otherwise a card for g/123 on another
    // site would be looked up as the 4chan post g/123, and the wrong bookmark could be toggled.
    if (scalarTextAt(bookmark, "site").isEmpty())
        bookmark["site"] = json::fromQString(siteOrCurrent({}, m_sources));
    if (m_bookmarkIds.contains(keyOf(bookmark)))
        removeBookmark(scalarTextAt(bookmark, "postNo"), scalarTextAt(bookmark, "boardId"), siteOf(bookmark));
    else
        addBookmark(std::move(bookmark));
}

void BookmarksStore::replaceBookmarks(const QVariantList& bookmarks) {
    RecordList records;
    records.reserve(bookmarks.size());
    for (const QVariant& bookmark : bookmarks) {
        if (auto record = jsonvariant::objectOf(bookmark))
            records.append(std::move(*record));
        else
            qCWarning(lcStore) << "replaceBookmarks dropped a value that is not a record";
    }
    replaceBookmarks(std::move(records));
}

void BookmarksStore::replaceBookmarks(RecordList bookmarks) {
    replaceAll(std::move(bookmarks));
    changed();
}

boost::json::object BookmarksStore::state() const {
    return {{"bookmarks", recordArray(m_bookmarks)}};
}

void BookmarksStore::setState(boost::json::object next) {
    replaceAll(recordsAt(next, "bookmarks", storeName));
    emit bookmarksChanged();
}

// Rebuilds the key set and rows from the new list in one pass, keeping order and repeats. It
// neither signals nor saves; callers do that.
void BookmarksStore::replaceAll(RecordList bookmarks) {
    m_bookmarks = std::move(bookmarks);
    m_bookmarkIds.clear();
    QList<BookmarkRow> rows;
    rows.reserve(m_bookmarks.size());
    for (const auto& bookmark : std::as_const(m_bookmarks)) {
        m_bookmarkIds.add(keyOf(bookmark));
        rows.append(BookmarkRow::of(bookmark));
    }
    m_model->resetRows(std::move(rows));
}

void BookmarksStore::changed() {
    emit bookmarksChanged();
    saveState();
}
