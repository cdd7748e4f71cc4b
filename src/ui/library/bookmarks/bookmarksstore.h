#pragma once

#include "host/qmlinstances.h"
#include "sites/contentsource.h"
#include "storage/persistedstore.h"
#include "ui/library/records/keyset.h"
#include "ui/library/records/storedrecords.h"

#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class BookmarkListModel;

// The bookmarks store "ostrivane-bookmarks-v1": single posts the user bookmarked, most recently
// added first. Records are kept as given (nothing is checked), except that the post card's
// toggle stamps a record without `site` with the site being read, whose posts the cards show; a
// record without `site` is a 4chan post. bookmarkIds holds their keys
// (siteRecordKey: board id + "/" + post number, with the site in front for sites other than
// 4chan) for look-ups in constant time; it is rebuilt whenever the whole list is replaced, by the
// load too. Saved: `bookmarks`, whole.
class BookmarksStore : public PersistedStore {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("ui/library/bookmarks/bookmarklistmodel.h")
    Q_PROPERTY(QVariantList bookmarks READ bookmarks NOTIFY bookmarksChanged)
    Q_PROPERTY(QStringList bookmarkIds READ bookmarkIds NOTIFY bookmarksChanged)
    Q_PROPERTY(int count READ count NOTIFY bookmarksChanged)
    Q_PROPERTY(BookmarkListModel* model READ model CONSTANT)
public:
    static BookmarksStore* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<BookmarksStore>(engine);
    }
    static const QString storeName; // "ostrivane-bookmarks-v1"

    explicit BookmarksStore(PersistenceAdapter* storage, QObject* parent = nullptr,
                            EpochClock clock = systemClock());
    ~BookmarksStore() override;

    [[nodiscard]] QVariantList bookmarks() const;
    [[nodiscard]] const RecordList& bookmarkRecords() const { return m_bookmarks; }
    [[nodiscard]] QStringList bookmarkIds() const { return m_bookmarkIds.keys(); }
    [[nodiscard]] int count() const { return int(m_bookmarks.size()); }
    [[nodiscard]] BookmarkListModel* model() const { return m_model; }

    // The site being read, for post cards that name no site; 4chan until set.
    void setContentSources(ContentSourceReader sources) { m_sources = std::move(sources); }

    // Post number first. Post numbers compare as text: 123 and "123" are the same post. An empty
    // site is the site being read.
    Q_INVOKABLE bool isBookmarked(const QVariant& postNo, const QString& boardId,
                                  const QString& site = {}) const;
    // Nothing when the post is bookmarked already (or the value is not a record); else the record
    // goes to the front.
    Q_INVOKABLE void addBookmark(const QVariant& bookmark);
    void addBookmark(boost::json::object bookmark);
    // Removes every record of that post.
    Q_INVOKABLE void removeBookmark(const QVariant& postNo, const QString& boardId, const QString& site = {});
    // The post card's toggle: a record without a site is of the site being read.
    Q_INVOKABLE void toggleBookmark(const QVariant& bookmark);
    void toggleBookmark(boost::json::object bookmark);
    // The whole list, as given (records of one post may repeat); values that are not records are
    // dropped.
    Q_INVOKABLE void replaceBookmarks(const QVariantList& bookmarks);
    void replaceBookmarks(RecordList bookmarks);

    // {"bookmarks": [...]}
    [[nodiscard]] boost::json::object state() const override;

    // The key of a bookmark record.
    [[nodiscard]] static QString keyOf(const boost::json::object& bookmark);

signals:
    void bookmarksChanged();

protected:
    void setState(boost::json::object next) override;

private:
    void replaceAll(RecordList bookmarks);
    void changed();

    EpochClock m_clock;
    ContentSourceReader m_sources;
    RecordList m_bookmarks;
    KeySet m_bookmarkIds;
    BookmarkListModel* m_model;
};
