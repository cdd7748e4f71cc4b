#pragma once
// Shared pieces of the filter-watcher tests: catalog documents, a notifier that records what it is
// asked to show, and a store wired to a loopback proxy (the sites tests' ProxyFixture) over a real
// app-data file.

#include "librarytesthelpers.h"

#include "../sitesnet/proxyfixture.h"

#include "sites/apiclient.h"
#include "sites/commentmarkup.h"
#include "sites/requestrouter.h"
#include "sites/siteconfig.h"
#include "ui/library/filterwatcher/filterwatcherstore.h"
#include "ui/library/filterwatcher/hitnotifier.h"

#include <QPair>
#include <qcoro/qcorotask.h>

namespace watchtest {

// One opening post of a catalog. tim: empty for a post without media.
inline QByteArray op(qint64 no, const QByteArray& sub, const QByteArray& com, const QByteArray& tim = {}) {
    QByteArray post = "{\"no\":" + QByteArray::number(no) + ",\"resto\":0";
    if (!sub.isNull())
        post += ",\"sub\":\"" + sub + "\"";
    if (!com.isNull())
        post += ",\"com\":\"" + com + "\"";
    if (!tim.isEmpty())
        post += ",\"tim\":" + tim + ",\"ext\":\".jpg\"";
    return post + "}";
}

// A catalog document: the posts spread over pages of `perPage`.
inline QByteArray catalog(const QByteArrayList& posts, int perPage = 15) {
    QByteArrayList pages;
    for (qsizetype first = 0; first < posts.size(); first += perPage)
        pages.append("{\"page\":" + QByteArray::number(pages.size() + 1) + ",\"threads\":[" +
                     posts.mid(first, perPage).join(',') + "]}");
    return "[" + pages.join(',') + "]";
}

inline QString catalogPath(const QString& board) {
    return QStringLiteral("/api/") + board + QStringLiteral("/catalog.json");
}

// Records what it is asked to show.
class FakeNotifier : public HitNotifier {
    Q_OBJECT
public:
    bool isAvailable = true;
    bool isPermitted = true;
    QList<QPair<QString, QString>> shown;
    int permissionRequests = 0;

    [[nodiscard]] bool available() const override { return isAvailable; }
    [[nodiscard]] bool permitted() const override { return isPermitted; }
    void requestPermission() override {
        ++permissionRequests;
        isPermitted = true;
        emit changed();
    }
    void show(const QString& title, const QString& body) override { shown.append({title, body}); }
};

// A filter-watcher store scanning the catalogs of a loopback proxy, saving into an app-data file in
// its own directory; restart() is a new run of the program over the same file.
struct Watch {
    ProxyFixture proxy;
    RequestRouter router{proxy.bridge()};
    SiteConfig sites{proxy.host().config()};
    ApiClient api{router, proxy.apiBase(), std::make_shared<CommentParser>(proxy.host().config())};
    FakeNotifier notifier;
    librarytest::FakeClock clock;
    QTemporaryDir dir;
    std::unique_ptr<librarytest::Run> run;
    std::unique_ptr<FilterWatcherStore> store;
    HitNotifier* storeNotifier = &notifier;

    Watch() { open(); }
    ~Watch() { close(); }

    // loaded false: returns as soon as the store exists, before it has read the file.
    void open(bool loaded = true) {
        run = std::make_unique<librarytest::Run>(dir.path());
        FilterWatcherServices services;
        services.api = &api;
        services.sites = &sites;
        services.notifier = storeNotifier;
        store = std::make_unique<FilterWatcherStore>(run->adapter.get(), services, nullptr, clock.function());
        if (loaded && !librarytest::waitLoaded(*store))
            qFatal("the filter watcher store did not load");
    }
    void close() {
        store.reset();
        run.reset(); // flushes the file
    }
    void restart(bool loaded = true) {
        close();
        open(loaded);
    }
    void answer(const QString& board, const QByteArrayList& posts) {
        proxy.setAnswer(catalogPath(board), {200, catalog(posts)});
    }
    void scan() { QCoro::waitFor(store->scanAllTask()); }
    FilterWatcherStore* operator->() const { return store.get(); }
    // The saved state as written in the app-data file.
    boost::json::object saved() {
        const auto entry = run->storedEntry(FilterWatcherStore::storeName);
        const auto* state = entry.is_object() ? entry.get_object().if_contains("state") : nullptr;
        return state != nullptr && state->is_object() ? state->get_object() : boost::json::object();
    }
};

} // namespace watchtest
