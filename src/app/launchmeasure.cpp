/*
 * Times the opened route from process start to the first frame that shows its content, and prints
 * the result as one JSON line. The route decides which store signal marks the document's arrival
 * and which items count as content. Before each frame the scene is checked, and once that frame is
 * swapped the times are taken if the check had found content. Success, a failed load and the
 * timeout all end in finish, where the first one wins.
 */
#include "app/launchmeasure.h"

#include "app/appcontroller.h"
#include "app/composition/readinggroup.h"
#include "app/composition/shellgroup.h"
#include "app/composition/sitesgroup.h"
#include "app/uiroot.h"
#include "sites/catalogstore.h"
#include "sites/threadstore.h"
#include "ui/reading/catalog/catalogpage.h"
#include "ui/reading/thread/threadpage.h"
#include "ui/shell/router.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QQuickItem>
#include <QQuickWindow>
#include <QRegularExpression>
#include <QTimer>
#include <ctime>
#include <unistd.h>

// The clock starts here, and only differences between its readings are reported. The controller is
// held by reference and must outlive this object.
LaunchMeasure::LaunchMeasure(AppController& controller, QString location, QObject* parent)
    : QObject(parent)
    , m_controller(controller)
    , m_location(std::move(location)) {
    m_clock.start();
}

// The router must already stand at the location, and the document must not have arrived yet: only
// store signals sent after the connections below are seen.
void LaunchMeasure::start() {
    UiRoot* root = m_controller.uiRoot();
    const Router* router = &root->shell().router();
    // The thread is tested first because its path names a board too: /board/g/thread/123.
    if (!router->threadNo().isEmpty())
        m_kind = Kind::Thread;
    else if (!router->boardId().isEmpty())
        m_kind = Kind::Catalog;
    else
        m_kind = Kind::Home;
    watchDocument();
    QQuickWindow* window = m_controller.window();
    // Emitted on the GUI thread before the scene is handed to rendering, so the items can be
    // walked here.
    connect(window, &QQuickWindow::afterAnimating, this, &LaunchMeasure::checkBeforeFrame);
    // The swap may be signalled from the render thread; queuing the slot keeps the flags on this
    // object's thread.
    connect(window, &QQuickWindow::frameSwapped, this, &LaunchMeasure::frameShown, Qt::QueuedConnection);
    // After an earlier result this does nothing, as finish ignores every call but the first.
    QTimer::singleShot(timeoutMs, this, [this] {
        finish(QJsonDocument(
                   QJsonObject{{"location", m_location}, {"error", "timed out waiting for the content"}})
                   .toJson(QJsonDocument::Compact),
               1);
    });
}

void LaunchMeasure::watchDocument() {
    UiRoot* root = m_controller.uiRoot();
    // Keeps the first arrival only, so a later refresh cannot shorten the reported time.
    const auto arrived = [this] {
        if (!m_documentAt)
            m_documentAt = m_clock.elapsed();
    };
    switch (m_kind) {
    case Kind::Thread: {
        ThreadStore* threads = &root->sites().threads();
        connect(threads, &ThreadStore::threadChanged, this, [threads, arrived] {
            if (threads->document())
                arrived();
        });
        break;
    }
    case Kind::Catalog: {
        CatalogStore* catalog = &root->sites().catalogs();
        // Counts once loading is over, with or without success; checkBeforeFrame asks failure()
        // before it looks at the arrival.
        connect(catalog, &CatalogStore::catalogChanged, this, [catalog, arrived] {
            if (!catalog->isLoading())
                arrived();
        });
        break;
    }
    case Kind::Home: {
        CatalogStore* catalog = &root->sites().catalogs();
        connect(catalog, &CatalogStore::boardsChanged, this, [catalog, arrived] {
            if (catalog->boardsLoaded())
                arrived();
        });
        break;
    }
    }
}

// An empty string means no failure so far, which includes a view that is still loading.
QString LaunchMeasure::failure() const {
    UiRoot* root = m_controller.uiRoot();
    if (root->shell().router().notFound())
        return QStringLiteral("no view at this location");
    switch (m_kind) {
    case Kind::Thread:
        return root->reading().threadPage().viewState() == ThreadPage::ViewState::Error
                   ? root->reading().threadPage().errorText()
                   : QString();
    case Kind::Catalog:
        return root->reading().catalogPage().viewState() == CatalogPage::ViewState::Error
                   ? root->reading().catalogPage().errorText()
                   : QString();
    case Kind::Home:
        // An error counts only while there are no boards; with boards loaded, the tiles can still
        // be shown.
        return root->sites().catalogs().boardsLoaded() ? QString() : root->sites().catalogs().error();
    }
    return {};
}

// Walks the live item tree. A view that does not exist yet is null, and showsItem answers false
// for it.
bool LaunchMeasure::contentReady() const {
    const QQuickItem* content = m_controller.window()->contentItem();
    switch (m_kind) {
    case Kind::Thread: {
        const QQuickItem* view = findItem(content, QStringLiteral("threadView"));
        return showsItem(view, QStringLiteral("p")) || showsItem(view, QStringLiteral("postThumbnail"));
    }
    case Kind::Catalog: {
        const QQuickItem* view = findItem(content, QStringLiteral("catalogView"));
        return showsItem(view, QStringLiteral("catalogCard")) || showsItem(view, QStringLiteral("p"));
    }
    case Kind::Home:
        return showsItem(content, QStringLiteral("boardTile"));
    }
    return false;
}

// Depth first, root included, and the first match wins. Unlike showsItem it ignores visibility and
// size.
const QQuickItem* LaunchMeasure::findItem(const QQuickItem* root, const QString& objectName) {
    if (root == nullptr || root->objectName() == objectName)
        return root;
    const auto children = root->childItems();
    for (const QQuickItem* child : children)
        if (const QQuickItem* found = findItem(child, objectName))
            return found;
    return nullptr;
}

void LaunchMeasure::checkBeforeFrame() {
    if (m_done)
        return;
    // Errors come first, so a failed load ends the run at the next frame instead of waiting for
    // the timeout.
    if (const QString error = failure(); !error.isEmpty()) {
        finish(QJsonDocument(QJsonObject{{"location", m_location}, {"error", error}})
                   .toJson(QJsonDocument::Compact),
               1);
        return;
    }
    // Checked before the frame is drawn: the frame that follows shows what was found.
    m_contentInFrame = m_documentAt.has_value() && contentReady();
}

void LaunchMeasure::frameShown() {
    if (m_done || !m_contentInFrame)
        return;
    const double sinceStart = msSinceProcessStart();
    // m_contentInFrame is set only when the arrival is known, so the fallback of 0 is not reached.
    const qint64 sinceDocument = m_clock.elapsed() - m_documentAt.value_or(0);
    finish(QJsonDocument(QJsonObject{{"location", m_location},
                                     {"startToFrameMs", qRound(sinceStart)},
                                     {"documentToFrameMs", sinceDocument},
                                     {"rssKiB", residentKiB()}})
               .toJson(QJsonDocument::Compact),
           0);
}

// The flag is set before the signal, so nothing a receiver triggers can print a second line. The
// flush gets the line out before the program is asked to end.
void LaunchMeasure::finish(const QString& json, int status) {
    if (m_done)
        return;
    m_done = true;
    std::fprintf(stdout, "%s\n", qPrintable(json));
    std::fflush(stdout);
    emit finished(status);
}

double LaunchMeasure::msSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    // Field 22 (start time in clock ticks since boot) counts from after the command name, which
    // may hold blanks: split after its closing parenthesis.
    const QByteArray line = stat.readAll();
    // Skipping ") " makes field 3 the first of the list, so field 22 is at index 22 - 3 = 19 and
    // at least 20 entries are needed.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 20)
        return 0;
    const double startTicks = fields.at(19).toDouble();
    timespec now{};
    // This clock counts time spent suspended, as the kernel's start time does; a plain monotonic
    // clock would not match it.
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = double(now.tv_sec) * 1000.0 + double(now.tv_nsec) / 1e6;
    // With 100 ticks a second, a start at 5000 ticks is 50000 ms after boot; at 50350 ms the
    // result is 350.
    return nowMs - startTicks * 1000.0 / double(sysconf(_SC_CLK_TCK));
}

qint64 LaunchMeasure::residentKiB() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // /proc files report no size: read them whole rather than testing for their end.
    for (const QByteArray& line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    return 0;
}

// A hidden item rules out its whole subtree. A match without width or height is not shown, and its
// children are not searched, though its siblings still are.
bool LaunchMeasure::showsItem(const QQuickItem* root, const QString& objectName) {
    // Matches "p123" but neither "p" nor "postThumbnail".
    static const QRegularExpression anchor(QStringLiteral("^p\\d+$"));
    if (root == nullptr || !root->isVisible())
        return false;
    const QString name = root->objectName();
    if (objectName == u"p" ? anchor.match(name).hasMatch() : name == objectName)
        return root->width() > 0 && root->height() > 0;
    const auto children = root->childItems();
    return std::any_of(children.cbegin(), children.cend(),
                       [&objectName](const QQuickItem* child) { return showsItem(child, objectName); });
}
