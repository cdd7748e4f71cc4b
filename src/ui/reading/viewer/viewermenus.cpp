/*
 * Holds the open or closed state of the viewer's panels, the short "done" flashes on its buttons,
 * and the actions behind them. Each action asks m_current for the item at the moment it runs, so
 * no item is remembered between calls. Outside effects go through the callbacks in m_actions,
 * which may be unset and are checked first, or through the collections store. Panel changes are
 * announced by panelsChanged and flash changes by flashesChanged.
 */
#include "ui/reading/viewer/viewermenus.h"

#include "sites/mediaitems.h"
#include "ui/library/collections/collectionsstore.h"
#include "ui/reading/viewer/viewerfiledetails.h"
#include "ui/viewstate/scriptvalues.h"

#include <QUrl>

namespace {

// Limits what is handed to the browser or a search service to http and https addresses; local
// files and other schemes are turned down.
bool isWebUrl(const QString& url) {
    const QUrl parsed(url);
    const QString scheme = parsed.scheme().toLower();
    return parsed.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

} // namespace

ViewerMenus::ViewerMenus(CurrentItem current, ReverseSearch reverseSearch, Actions actions, QObject* parent)
    : QObject(parent)
    , m_current(std::move(current))
    , m_reverseSearch(std::move(reverseSearch))
    , m_actions(std::move(actions)) {
    // Each flash has its own single-shot timer, so one button's flash can run out without touching
    // the others.
    for (QTimer* timer : {&m_savedTimer, &m_copiedTimer, &m_downloadTimer}) {
        timer->setSingleShot(true);
        timer->setInterval(flashMs);
    }
    connect(&m_savedTimer, &QTimer::timeout, this, [this] {
        m_saved = false;
        emit flashesChanged();
    });
    connect(&m_copiedTimer, &QTimer::timeout, this, [this] {
        m_copied = false;
        emit flashesChanged();
    });
    connect(&m_downloadTimer, &QTimer::timeout, this, [this] {
        m_downloadQueued = false;
        emit flashesChanged();
    });
}

QVariantList ViewerMenus::reverseSearchEntries() {
    QVariantList entries;
    // The count text is left empty so that these entries have the same name and countText keys as
    // those of collectionEntries.
    for (const QString& name : ReverseSearch::serviceNames())
        entries << QVariantMap{{QStringLiteral("name"), name}, {QStringLiteral("countText"), QString()}};
    return entries;
}

QString ViewerMenus::saveTitle() const {
    return m_saved ? QStringLiteral("Saved!") : QStringLiteral("Save to collection");
}

QString ViewerMenus::copyTitle() const {
    return m_copied ? QStringLiteral("Copied!") : QStringLiteral("Copy URL");
}

QString ViewerMenus::downloadState() const {
    return m_downloadQueued ? QStringLiteral("queued") : QStringLiteral("idle");
}

QString ViewerMenus::downloadTitle() const {
    return m_downloadQueued ? QStringLiteral("Added to Downloads") : QStringLiteral("Download");
}

void ViewerMenus::itemLeft() {
    m_infoOpen = false;
    m_collectionMenuOpen = false;
    emit panelsChanged();
    // "Saved!" speaks of the item just left, so it ends at once, and its timer is stopped with it.
    // The copy and download flashes run out on their own timers.
    if (m_saved) {
        m_saved = false;
        m_savedTimer.stop();
        emit flashesChanged();
    }
}

// Closes one menu per call and answers whether there was one, so a caller can go on to something
// else when nothing was open. The info panel doesn't count as a menu here.
bool ViewerMenus::closeOpenMenu() {
    if (m_reverseMenuOpen) {
        m_reverseMenuOpen = false;
    } else if (m_collectionMenuOpen) {
        m_collectionMenuOpen = false;
    } else {
        return false;
    }
    emit panelsChanged();
    return true;
}

void ViewerMenus::toggleInfo() {
    m_infoOpen = !m_infoOpen;
    emit panelsChanged();
}

void ViewerMenus::closeInfo() {
    if (!m_infoOpen)
        return;
    m_infoOpen = false;
    emit panelsChanged();
}

void ViewerMenus::toggleCollectionMenu() {
    m_collectionMenuOpen = !m_collectionMenuOpen;
    // Opening either menu shuts the other, so the two toggles never leave both open.
    m_reverseMenuOpen = false;
    emit panelsChanged();
}

void ViewerMenus::toggleReverseMenu() {
    m_reverseMenuOpen = !m_reverseMenuOpen;
    m_collectionMenuOpen = false;
    emit panelsChanged();
}

void ViewerMenus::closeMenus() {
    if (!m_collectionMenuOpen && !m_reverseMenuOpen)
        return;
    m_collectionMenuOpen = false;
    m_reverseMenuOpen = false;
    emit panelsChanged();
}

void ViewerMenus::flash(bool& flag, QTimer& timer) {
    flag = true;
    // Starting a running timer restarts it, so a repeated action shows its flash for the full
    // interval again.
    timer.start();
    emit flashesChanged();
}

void ViewerMenus::download() {
    const MediaItem* current = m_current();
    if (current == nullptr || !m_actions.enqueue)
        return;
    // An empty id stands for "not queued"; an item without a URL gets one without enqueue being
    // called.
    const QString id = current->url.isEmpty() ? QString()
                                              : m_actions.enqueue(current->url, viewerDownloadName(*current),
                                                                  viewerDownloadKind(current->type));
    // A flash from an earlier download may still be showing, so it is taken down at once rather
    // than left to suggest that this one was queued.
    if (id.isEmpty()) {
        m_downloadTimer.stop();
        m_downloadQueued = false;
        emit flashesChanged();
        return;
    }
    flash(m_downloadQueued, m_downloadTimer);
}

void ViewerMenus::copyUrl() {
    const MediaItem* current = m_current();
    if (current == nullptr || current->url.isEmpty() || !m_actions.copyText)
        return;
    // An empty answer from copyText counts as success, and only then does the button flash.
    if (m_actions.copyText(current->url).isEmpty())
        flash(m_copied, m_copiedTimer);
}

void ViewerMenus::openInBrowser() {
    const MediaItem* current = m_current();
    if (current != nullptr && isWebUrl(current->url) && m_actions.openUrl)
        (void)m_actions.openUrl(current->url);
}

void ViewerMenus::reverseSearch(int service) {
    const MediaItem* current = m_current();
    // The menu closes on every choice, even when the checks below then stop the search.
    closeMenus();
    if (current == nullptr || !isStillKind(current->type) || !isWebUrl(current->url) || !m_actions.openUrl)
        return;
    const QString address = m_reverseSearch.searchUrl(service, current->url);
    if (!address.isEmpty())
        (void)m_actions.openUrl(address);
}

void ViewerMenus::setCollections(CollectionsStore* collections) {
    // The old store must be cut off first, or its changes would still be forwarded. This also
    // keeps setting the same store twice from connecting it twice.
    if (m_collections != nullptr)
        disconnect(m_collections, nullptr, this, nullptr);
    m_collections = collections;
    if (collections != nullptr)
        connect(collections, &CollectionsStore::collectionsChanged, this, &ViewerMenus::collectionsChanged);
    // The lists are read from the store on demand, so readers must ask again after a swap, also
    // when it is now null.
    emit collectionsChanged();
}

QVariantList ViewerMenus::collectionEntries() const {
    QVariantList entries;
    if (m_collections == nullptr)
        return entries;
    for (const QVariant& entry : m_collections->collections()) {
        const QVariantMap collection = scriptvalues::mapOf(entry);
        // Only the number of items is passed on, as text: a collection with three items gets "3".
        const qsizetype count = scriptvalues::listOf(collection.value(QStringLiteral("items"))).size();
        entries << QVariantMap{{QStringLiteral("id"), collection.value(QStringLiteral("id"))},
                               {QStringLiteral("name"), collection.value(QStringLiteral("name"))},
                               {QStringLiteral("countText"), QString::number(count)}};
    }
    return entries;
}

bool ViewerMenus::hasCollections() const {
    return m_collections != nullptr && !m_collections->collections().isEmpty();
}

// The keys are the record handed to the store's addItem. threadNo comes from threadNoOf, so an
// opening post is saved with its own number as its thread.
QVariantMap ViewerMenus::collectionItemOf(const MediaItem& item) {
    return {{QStringLiteral("boardId"), item.boardId},
            {QStringLiteral("threadNo"), threadNoOf(item.post)},
            {QStringLiteral("postNo"), item.post.no()},
            {QStringLiteral("url"), item.url},
            {QStringLiteral("thumbnailUrl"), item.thumbnailUrl},
            {QStringLiteral("filename"), item.filename},
            {QStringLiteral("imageHash"), item.post.md5()},
            {QStringLiteral("type"), item.type}};
}

void ViewerMenus::saveToCollection(const QString& collectionId) {
    const MediaItem* current = m_current();
    if (current == nullptr || m_collections == nullptr || collectionId.isEmpty())
        return;
    m_collections->addItem(collectionId, collectionItemOf(*current));
    // Remembers the choice in the store along with the save; quickSave, which comes through here
    // too, also updates it.
    m_collections->setLastUsedCollection(collectionId);
    m_collectionMenuOpen = false;
    emit panelsChanged();
    flash(m_saved, m_savedTimer);
}

void ViewerMenus::quickSave() {
    if (m_collections == nullptr)
        return;
    // The store picks the target; an empty id means there is none, and nothing is saved or
    // flashed.
    const QString target = m_collections->quickSaveCollectionId();
    if (!target.isEmpty())
        saveToCollection(target);
}
