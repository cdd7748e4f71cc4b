/*
 * Keeps the list of hidden posts in three parallel forms: the JSON records that are saved, a key
 * set for quick lookups and the row model for the view. Each change has to update all three, with
 * record i and model row i describing the same post, and then goes through changed(), which
 * signals and saves. Replacing the whole state rebuilds the key set and the rows from the records.
 */
#include "ui/library/hidden/hiddenpostsstore.h"

#include "host/json.h"
#include "ui/library/hidden/hiddenpostlistmodel.h"
#include "ui/library/records/jsonvariant.h"
#include "ui/library/records/librarytext.h"

const QString HiddenPostsStore::storeName = QStringLiteral("ostrivane-hidden-posts-v1");

// The model gets a function that reads m_clock through this store, so both use one clock; as a
// child of the store the model cannot outlive it by normal ownership.
HiddenPostsStore::HiddenPostsStore(PersistenceAdapter* storage, QObject* parent, EpochClock clock)
    : PersistedStore(storeName, storage, parent)
    , m_clock(std::move(clock))
    , m_model(new HiddenPostListModel([this] { return m_clock(); }, this)) {}

HiddenPostsStore::~HiddenPostsStore() = default;

QVariantList HiddenPostsStore::hiddenPosts() const {
    return jsonvariant::toVariantList(m_hiddenPosts);
}

// Must give the same key as isHidden and unhidePost build from their arguments. Both sides go
// through text, so a post number stored as 123 is found when asked for as "123".
QString HiddenPostsStore::keyOf(const boost::json::object& hiddenPost) {
    return recordKey(scalarTextAt(hiddenPost, "boardId"), scalarTextAt(hiddenPost, "postNo"));
}

bool HiddenPostsStore::isHidden(const QString& boardId, const QVariant& postNo) const {
    return m_keys.contains(recordKey(boardId, scalarText(postNo)));
}

void HiddenPostsStore::hidePost(const QString& boardId, const QVariant& postNo, const QVariant& threadNo,
                                const QString& snippet) {
    if (isHidden(boardId, postNo))
        return;
    boost::json::object entry{{"boardId", json::fromQString(boardId)},
                              {"postNo", jsonvariant::toJson(postNo)},
                              {"threadNo", jsonvariant::toJson(threadNo)},
                              {"hiddenAt", m_clock()}};
    // Only a null snippet is left out; an empty one that is not null is stored as "".
    if (!snippet.isNull())
        entry["snippet"] = json::fromQString(snippet);
    // The key and the row are read from the entry before it is moved into the list, which leaves
    // it unusable.
    m_keys.add(keyOf(entry));
    m_model->insertRowAt(0, HiddenPostRow::of(entry));
    m_hiddenPosts.prepend(std::move(entry));
    if (m_hiddenPosts.size() > maxEntries) {
        // Keys and rows go first, while the records past the limit still exist to tell which they
        // are. With 501 records, index 500 loses its key, row 500 is removed and the list shrinks
        // to 500.
        for (qsizetype i = maxEntries; i < m_hiddenPosts.size(); ++i)
            m_keys.remove(keyOf(m_hiddenPosts.at(i)));
        m_model->removeRowsAt(int(maxEntries), int(m_hiddenPosts.size()) - 1);
        m_hiddenPosts.resize(maxEntries);
    }
    changed();
}

void HiddenPostsStore::unhidePost(const QString& boardId, const QVariant& postNo) {
    const QString key = recordKey(boardId, scalarText(postNo));
    if (!m_keys.contains(key))
        return;
    // Runs from the back so a removal does not shift the indexes still to be visited, and does not
    // stop at the first match because a loaded list may hold the same post twice.
    for (qsizetype i = m_hiddenPosts.size() - 1; i >= 0; --i) {
        if (keyOf(m_hiddenPosts.at(i)) != key)
            continue;
        m_hiddenPosts.removeAt(i);
        m_model->removeRowsAt(int(i), int(i));
        m_keys.remove(key);
    }
    changed();
}

void HiddenPostsStore::clearAll() {
    m_hiddenPosts.clear();
    m_keys.clear();
    m_model->removeAllRows();
    changed();
}

boost::json::object HiddenPostsStore::state() const {
    return {{"hiddenPosts", recordArray(m_hiddenPosts)}};
}

// Cuts only the state passed in, not m_hiddenPosts; a value that is not an array passes through
// unchanged.
boost::json::object HiddenPostsStore::partialize(boost::json::object state) const {
    if (auto* entries = state.if_contains("hiddenPosts"); entries != nullptr && entries->is_array())
        if (auto& list = entries->get_array(); list.size() > size_t(maxEntries))
            list.resize(size_t(maxEntries));
    return state;
}

// Does not trim: a longer list stays whole in memory until the next newly hidden post cuts it. It
// emits the signal itself instead of calling changed(), so taking over a state does not save it
// again.
void HiddenPostsStore::setState(boost::json::object next) {
    m_hiddenPosts = recordsAt(next, "hiddenPosts", storeName);
    m_keys.clear();
    QList<HiddenPostRow> rows;
    rows.reserve(m_hiddenPosts.size());
    for (const auto& entry : std::as_const(m_hiddenPosts)) {
        m_keys.add(keyOf(entry));
        rows.append(HiddenPostRow::of(entry));
    }
    m_model->resetRows(std::move(rows));
    emit hiddenPostsChanged();
}

void HiddenPostsStore::changed() {
    emit hiddenPostsChanged();
    saveState();
}
