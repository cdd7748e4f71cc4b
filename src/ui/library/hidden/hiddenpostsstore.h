#pragma once

#include "host/qmlinstances.h"
#include "storage/persistedstore.h"
#include "ui/library/records/keyset.h"
#include "ui/library/records/storedrecords.h"

#include <QVariant>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>

class HiddenPostListModel;

// The hidden-posts store "ostrivane-hidden-posts-v1": single posts the user hid, newest first, at
// most 500 (the oldest beyond that shows again). A post is board id + "/" + post number, compared
// as text, kept in a key set so the thread view can ask about every post on every change. Entries
// are stored as given. Saved: the first 500 `hiddenPosts`.
class HiddenPostsStore : public PersistedStore {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("ui/library/hidden/hiddenpostlistmodel.h")
    Q_PROPERTY(QVariantList hiddenPosts READ hiddenPosts NOTIFY hiddenPostsChanged)
    Q_PROPERTY(int count READ count NOTIFY hiddenPostsChanged)
    Q_PROPERTY(HiddenPostListModel* model READ model CONSTANT)
public:
    static HiddenPostsStore* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<HiddenPostsStore>(engine);
    }
    static const QString storeName; // "ostrivane-hidden-posts-v1"
    static constexpr qsizetype maxEntries = 500;

    explicit HiddenPostsStore(PersistenceAdapter* storage, QObject* parent = nullptr,
                              EpochClock clock = systemClock());
    ~HiddenPostsStore() override;

    [[nodiscard]] QVariantList hiddenPosts() const;
    [[nodiscard]] const RecordList& hiddenPostRecords() const { return m_hiddenPosts; }
    [[nodiscard]] int count() const { return int(m_hiddenPosts.size()); }
    [[nodiscard]] HiddenPostListModel* model() const { return m_model; }

    // Nothing when the post is hidden already; else a new entry with `hiddenAt` now goes to the
    // front and the list keeps its first 500. A null snippet is left out of the entry.
    Q_INVOKABLE void hidePost(const QString& boardId, const QVariant& postNo, const QVariant& threadNo,
                              const QString& snippet = QString());
    Q_INVOKABLE void unhidePost(const QString& boardId, const QVariant& postNo);
    Q_INVOKABLE bool isHidden(const QString& boardId, const QVariant& postNo) const;
    Q_INVOKABLE void clearAll();

    // {"hiddenPosts": [...]}
    [[nodiscard]] boost::json::object state() const override;

signals:
    void hiddenPostsChanged();

protected:
    void setState(boost::json::object next) override;
    // The first 500 entries.
    [[nodiscard]] boost::json::object partialize(boost::json::object state) const override;

private:
    [[nodiscard]] static QString keyOf(const boost::json::object& hiddenPost);
    void changed();

    EpochClock m_clock;
    RecordList m_hiddenPosts;
    KeySet m_keys;
    HiddenPostListModel* m_model;
};
