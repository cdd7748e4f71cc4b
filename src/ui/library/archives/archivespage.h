#pragma once

#include "host/qmlinstances.h"
#include "sites/records.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>
#include <boost/json/object.hpp>
#include <qcoro/qcorotask.h>

#include <memory>

class ArchiveListModel;
class ArchivePostListModel;
class ArchiveStore;
class SiteConfig;
class TextFileSaver;

// What the archives view at "/archives" draws: the count, the searchable list of snapshots and the
// detail pane of the selected one with its searchable posts, and the view's actions. The selection
// is the chosen snapshot while it exists, else the first of the store's list. The posts of the
// selected snapshot are read while the view is open (enter .. leave).
class ArchivesPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("ui/library/archives/archivelistmodel.h")
    Q_MOC_INCLUDE("ui/library/archives/archivepostlistmodel.h")
    // "3 saved threads"
    Q_PROPERTY(QString countText READ countText NOTIFY listChanged)
    Q_PROPERTY(bool hasSnapshots READ hasSnapshots NOTIFY listChanged)
    Q_PROPERTY(QString listQuery READ listQuery WRITE setListQuery NOTIFY listChanged)
    // The search keeps none of the snapshots ("No matches.").
    Q_PROPERTY(bool noListMatches READ noListMatches NOTIFY listChanged)
    Q_PROPERTY(ArchiveListModel* snapshots READ snapshots CONSTANT)
    Q_PROPERTY(QString selectedId READ selectedId NOTIFY selectionChanged)
    Q_PROPERTY(bool hasSelection READ hasSelection NOTIFY selectionChanged)
    // "/g/ No.123", "42 posts" and the title of the selected snapshot.
    Q_PROPERTY(QString detailLabel READ detailLabel NOTIFY selectionChanged)
    Q_PROPERTY(QString detailPostsText READ detailPostsText NOTIFY selectionChanged)
    Q_PROPERTY(QString detailTitle READ detailTitle NOTIFY selectionChanged)
    Q_PROPERTY(QString postQuery READ postQuery WRITE setPostQuery NOTIFY postsChanged)
    Q_PROPERTY(ArchivePostListModel* posts READ posts CONSTANT)
    // The selected snapshot's posts are being read.
    Q_PROPERTY(bool postsLoading READ postsLoading NOTIFY postsChanged)
    // Read, and none matches ("No posts match this query.").
    Q_PROPERTY(bool noPostMatches READ noPostMatches NOTIFY postsChanged)
    // More match than are shown ("Showing first 220 matches.").
    Q_PROPERTY(bool postsCut READ postsCut NOTIFY postsChanged)
public:
    static ArchivesPage* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<ArchivesPage>(engine);
    }
    static constexpr qsizetype shownPostLimit = 220;

    // files may be null: the exports then do nothing.
    ArchivesPage(ArchiveStore& store, TextFileSaver* files, const SiteConfig& sites,
                 QObject* parent = nullptr);
    ~ArchivesPage() override;

    [[nodiscard]] QString countText() const;
    [[nodiscard]] bool hasSnapshots() const;
    [[nodiscard]] QString listQuery() const { return m_listQuery; }
    void setListQuery(const QString& query);
    [[nodiscard]] bool noListMatches() const;
    [[nodiscard]] ArchiveListModel* snapshots() const { return m_list; }
    [[nodiscard]] QString selectedId() const { return m_selectedId; }
    [[nodiscard]] bool hasSelection() const { return !m_selectedId.isEmpty(); }
    [[nodiscard]] QString detailLabel() const;
    [[nodiscard]] QString detailPostsText() const;
    [[nodiscard]] QString detailTitle() const;
    [[nodiscard]] QString postQuery() const { return m_postQuery; }
    void setPostQuery(const QString& query);
    [[nodiscard]] ArchivePostListModel* posts() const { return m_posts; }
    [[nodiscard]] bool postsLoading() const { return m_postsLoading; }
    [[nodiscard]] bool noPostMatches() const;
    [[nodiscard]] bool postsCut() const { return m_postsCut; }

    // The view opened: the store loads, both searches are emptied, the first snapshot is selected
    // and its posts are read.
    Q_INVOKABLE void enter();
    // The view closed: the posts read are let go.
    Q_INVOKABLE void leave();
    // A row was clicked: that snapshot is selected and the post search emptied.
    Q_INVOKABLE void select(const QString& id);
    // "/board/<board>/thread/<number>" of the selected snapshot, through navigationRequested.
    Q_INVOKABLE void openLiveThread();
    // The selected snapshot's posts as "<board>-<number>-archive.md" (text/markdown) and
    // "<board>-<number>-archive.json" (application/json), handed to the user as downloads.
    Q_INVOKABLE void exportMarkdown();
    Q_INVOKABLE void exportJson();
    Q_INVOKABLE void deleteSelected();
    Q_INVOKABLE void clearAll();

    // Whether a snapshot record is kept by a list search (trimmed, any case): its board id, title
    // or snippet contains it, or its thread number as decimal text does. An empty query keeps all.
    [[nodiscard]] static bool listSearchKeeps(const boost::json::object& snapshot, const QString& query);

signals:
    void listChanged();
    void selectionChanged();
    void postsChanged();
    void navigationRequested(const QString& location);

private:
    // The selected snapshot's posts as the post search reads them, each with its prepared row.
    struct PreparedPosts;

    void storeChanged();
    void refreshList();
    // Follows the selection rule; reads the posts when the selection changed.
    void settleSelection();
    void selectionMoved();
    void clearPosts();
    QCoro::Task<> loadPosts();
    void filterPosts();
    QCoro::Task<> exportSelected(bool markdown);

    ArchiveStore& m_store;
    QPointer<TextFileSaver> m_files;
    const SiteConfig& m_sites;
    ArchiveListModel* m_list;
    ArchivePostListModel* m_posts;
    QString m_listQuery;
    QString m_postQuery;
    QString m_selectedId;
    bool m_active = false;
    bool m_postsLoading = false;
    bool m_postsCut = false;
    quint64 m_postsGeneration = 0;
    // The selected snapshot's posts as read.
    QString m_postsId;
    std::shared_ptr<const PreparedPosts> m_prepared;
};
