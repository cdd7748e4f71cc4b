#pragma once
// Shared pieces of the archive tests: threads made of small posts, an archive store over its own
// run of the program in a data directory, and the posts files as they are on disk.

#include "librarytesthelpers.h"

#include "host/json.h"
#include "sites/records.h"
#include "ui/library/archives/archivedposts.h"
#include "ui/library/archives/archivestore.h"
#include "ui/library/records/librarytext.h"

#include <QDir>
#include <QList>
#include <qcoro/qcorotask.h>

namespace archivetest {

using namespace librarytest;

// A post as a board sends it, with fields the archive leaves out (md5, w, h).
inline Post post(qint64 no, qint64 threadNo, const QString& com = {}, const QString& sub = {},
                 const QString& posterId = {}) {
    boost::json::object object{{"no", no},
                               {"resto", no == threadNo ? 0 : threadNo},
                               {"time", 1'700'000'000},
                               {"name", "Anonymous"},
                               {"md5", "abc=="},
                               {"w", 640},
                               {"h", 480}};
    if (!com.isEmpty())
        object["com"] = json::fromQString(com);
    if (!sub.isEmpty())
        object["sub"] = json::fromQString(sub);
    if (!posterId.isEmpty())
        object["id"] = json::fromQString(posterId);
    return Post(std::move(object));
}

// The opening post with a subject and a comment, then count - 1 replies numbered after it.
inline QList<Post> threadPosts(qint64 threadNo, qsizetype count,
                               const QString& sub = QStringLiteral("A subject"),
                               const QString& com = QStringLiteral("The opening words")) {
    QList<Post> posts{post(threadNo, threadNo, com, sub)};
    for (qsizetype i = 1; i < count; ++i)
        posts.append(post(threadNo + i, threadNo, QStringLiteral("reply %1").arg(i)));
    return posts;
}

inline QStringList numbersOf(const QList<Post>& posts) {
    QStringList numbers;
    for (const Post& each : posts)
        numbers << QString::number(each.no());
    return numbers;
}

inline QString postsFilePath(const QTemporaryDir& dir, const QString& snapshotId) {
    return QDir(dir.path()).filePath(archivedposts::fileName(snapshotId));
}

// The posts files in a data directory, sorted.
inline QStringList postsFiles(const QTemporaryDir& dir) {
    return QDir(dir.path()).entryList({QStringLiteral("archive-*")}, QDir::Files | QDir::Hidden, QDir::Name);
}

// The list a posts file holds, or null.
inline boost::json::value storedPosts(const QTemporaryDir& dir, const QString& snapshotId) {
    const auto file = parseObject(readAll(postsFilePath(dir, snapshotId)));
    const auto* text = file.if_contains("posts");
    if (text == nullptr || !text->is_string())
        return nullptr;
    return parseJson(QByteArray(text->get_string().data(), qsizetype(text->get_string().size())));
}

// Writes a posts file as the store writes it.
inline bool seedPosts(const QTemporaryDir& dir, const QString& snapshotId, const QString& postsJson) {
    boost::json::object file{{"posts", json::fromQString(postsJson)}};
    return writeAll(postsFilePath(dir, snapshotId), QByteArray::fromStdString(boost::json::serialize(file)));
}

// A snapshot record as saved, without posts.
inline QString snapshotJson(const char* boardId, qint64 threadNo, qint64 savedAt, int postCount = 1,
                            const char* title = "Saved thread") {
    return QStringLiteral(R"({"id":"%1/%2","boardId":"%1","threadNo":%2,"title":"%3","snippet":"words",)"
                          R"("postCount":%4,"lastPostNo":%5,"bumpLimit":300,"savedAt":%6})")
        .arg(QString::fromLatin1(boardId))
        .arg(threadNo)
        .arg(QString::fromLatin1(title))
        .arg(postCount)
        .arg(threadNo + postCount - 1)
        .arg(savedAt);
}

// An archive store over its own run of the program in `dir`; loads at its first use.
struct Archives {
    Archives(const QTemporaryDir& dir, FakeClock* clock)
        : run(std::make_unique<Run>(dir.path()))
        , store(std::make_unique<ArchiveStore>(run->adapter.get(), nullptr, clock->function())) {}
    ~Archives() {
        settle();
        store.reset();
        run.reset(); // flushes the files
    }
    bool load() {
        store->ensureLoaded();
        return waitLoaded(*store);
    }
    // The load has ended (saves made before it are held until then), every posts write has reached
    // its file, and the files are on disk.
    bool settle() {
        const bool settled = QTest::qWaitFor(
            [this] {
                return (!store->isLoadStarted() || store->isLoadFinished()) &&
                       store->pendingPostWrites() == 0;
            },
            10000);
        run->host->flushFiles();
        return settled;
    }
    QList<Post> postsOf(const QString& id) { return QCoro::waitFor(store->postsOf(id)); }
    boost::json::value storedSnapshots() { return run->storedList(ArchiveStore::storeName, "snapshots"); }
    ArchiveStore* operator->() const { return store.get(); }

    std::unique_ptr<Run> run;
    std::unique_ptr<ArchiveStore> store;
};

} // namespace archivetest
