/*
 * Wires the reading side of the UI: board navigation and previews, the catalog, the open thread
 * with its post cards, the command palette and the shortcuts. The constructor makes the
 * translator, runs three create steps, adds the palette and shortcuts, and only then registers the
 * finished objects with the QML instances. Needs carries the other groups, from which settings,
 * site services, library stores, overlays and notices are handed on by pointer or reference. User
 * actions flow back out through callbacks and signals to the host bridge, the download queue and
 * the notices.
 */
#include "app/composition/readinggroup.h"

#include "app/composition/downloadsgroup.h"
#include "app/composition/librarygroup.h"
#include "app/composition/settingsgroup.h"
#include "app/composition/sitesgroup.h"
#include "app/composition/viewstategroup.h"
#include "host/hostbridge.h"
#include "host/qmlinstances.h"
#include "sites/languages.h"
#include "sites/translator.h"
#include "ui/downloads/downloadsstore.h"
#include "ui/library/bookmarks/bookmarksstore.h"
#include "ui/library/history/historystore.h"
#include "ui/library/watchlist/watchliststore.h"
#include "ui/reading/catalog/boardlayout.h"
#include "ui/reading/catalog/catalogpage.h"
#include "ui/reading/navigation/boardnavigation.h"
#include "ui/reading/navigation/boardpreviews.h"
#include "ui/reading/palette/commandpalette.h"
#include "ui/reading/palette/shortcuttable.h"
#include "ui/reading/post/postcards.h"
#include "ui/reading/post/postview.h"
#include "ui/reading/post/replytreerules.h"
#include "ui/reading/thread/quotetrail.h"
#include "ui/reading/thread/threadaids.h"
#include "ui/reading/thread/threadcards.h"
#include "ui/reading/thread/threadkeys.h"
#include "ui/reading/thread/threadpage.h"
#include "ui/settings/settingsstore.h"
#include "ui/shell/notices.h"

ReadingGroup::ReadingGroup(const Needs& needs, QmlInstances& instances)
    // One cache and one table of translation requests in flight for every post view.
    : m_translator(std::make_unique<Translator>(needs.sites.requests(),
                                                needs.bridge.config().translateEndpoint, systemLocaleName)) {
    // Navigation must come before the palette, which takes m_navigation's pointer; the catalog and
    // thread steps use nothing made by the other steps.
    createNavigation(needs);
    createCatalog(needs);
    createThread(needs);
    // Designated initializers must name the fields in the order Services declares them, and a
    // field left out silently takes its default, so a new service has to be added here too.
    m_palette =
        std::make_unique<CommandPalette>(CommandPalette::Services{.settings = &needs.settings.settings(),
                                                                  .catalog = &needs.sites.catalogs(),
                                                                  .navigation = m_navigation.get(),
                                                                  .overlays = &needs.viewState.overlays(),
                                                                  .history = &needs.library.history(),
                                                                  .bookmarks = &needs.library.bookmarks(),
                                                                  .watchlist = &needs.library.watchlist()});
    m_shortcuts = std::make_unique<ShortcutTable>();
    // Each pointer is set by now; registering before the create steps would hand over null. The
    // group keeps ownership.
    instances.add(m_translator.get());
    instances.add(m_navigation.get());
    instances.add(m_previews.get());
    instances.add(m_catalogPage.get());
    instances.add(m_boardLayout.get());
    instances.add(m_threadCards.get());
    instances.add(m_postCards.get());
    instances.add(m_replyTreeRules.get());
    instances.add(m_threadPage.get());
    instances.add(m_threadKeys.get());
    instances.add(m_quoteTrail.get());
    instances.add(m_threadAids.get());
    instances.add(m_palette.get());
    instances.add(m_shortcuts.get());
}

// Deleting through unique_ptr needs the complete member types, which the includes above supply.
ReadingGroup::~ReadingGroup() = default;

void ReadingGroup::createNavigation(const Needs& needs) {
    SettingsStore& settings = needs.settings.settings();
    m_navigation =
        std::make_unique<BoardNavigation>(settings, needs.sites.catalogs(), needs.library.history());
    // The notices come through a setter, not the constructor, so navigation is not given them
    // until this call.
    m_navigation->setNotices(&needs.viewState.notices());
    m_previews = std::make_unique<BoardPreviews>(needs.sites.api(), needs.sites.config(),
                                                 needs.settings.contentSources());
    BoardPreviews* previews = m_previews.get();
    // Both settings changes lead to the same slot. The previews are the receiver, so their
    // destruction cuts the connections even if the settings store lives on.
    QObject::connect(&settings, &SettingsStore::showNsfwChanged, previews,
                     &BoardPreviews::contentSourceChanged);
    QObject::connect(&settings, &SettingsStore::selectedSourceChanged, previews,
                     &BoardPreviews::contentSourceChanged);
}

void ReadingGroup::createCatalog(const Needs& needs) {
    HostBridge* bridge = &needs.bridge;
    DownloadsStore* queue = &needs.downloads.queue();
    Notices* notices = &needs.viewState.notices();
    // The callbacks capture pointers to the bridge, queue and notices themselves, not the Needs
    // reference, so they stay usable after this method returns, for as long as those three objects
    // live.
    ThreadMenuActions menuActions{
        .copyText = [bridge](const QString& text) { return bridge->copyText(text); },
        .openUrl = [bridge](const QString& url) { bridge->openUrl(url); },
        .download = [queue](const QString& url, const QString& filename,
                            const QString& kindHint) { queue->enqueue(url, filename, kindHint); },
        .notify =
            [notices](const QString& message, bool isError) {
                // Errors take showError(); other messages take show() with the text alone, without
                // the action label and callback that the library's undo notices pass.
                if (isError)
                    notices->showError(message);
                else
                    notices->show(message);
            },
    };
    // The callbacks are moved into the call, so nothing below may rely on menuActions still
    // holding them.
    m_catalogPage = std::make_unique<CatalogPage>(
        needs.sites.catalogs(), needs.settings.settings(), needs.library.filters(), needs.sites.config(),
        needs.viewState.overlays(), &needs.viewState.prefetcher(), std::move(menuActions));
    m_boardLayout = std::make_unique<BoardLayout>(needs.settings.settings());
}

// Builds in order of dependency: the cards exist before the page that takes them, and the page
// before the keys, quote trail and aids that take it. Swapping these steps would pass on or
// dereference a null unique_ptr.
void ReadingGroup::createThread(const Needs& needs) {
    const LibraryGroup& library = needs.library;
    // Post cards: the open thread's posts as cards see them, and the cards' actions.
    const PostView::Context postContext{needs.sites.commentParser().get(), &needs.sites.config()};
    // ThreadCards and PostCards get the same context, so both are given one comment parser and one
    // site configuration. The context is filled with bare pointers and does not keep either alive.
    m_threadCards =
        std::make_unique<ThreadCards>(needs.sites.threads(), postContext, needs.viewState.viewer());
    m_postCards = std::make_unique<PostCards>(PostCards::Services{.bridge = &needs.bridge,
                                                                  .overlays = &needs.viewState.overlays(),
                                                                  .viewer = &needs.viewState.viewer(),
                                                                  .bookmarks = &library.bookmarks(),
                                                                  .hidden = &library.hidden(),
                                                                  .blocked = &library.blocked(),
                                                                  .filters = &library.filters(),
                                                                  .notices = &needs.viewState.notices()},
                                              postContext);
    m_replyTreeRules = std::make_unique<ReplyTreeRules>();
    // A direct link from signal to slot: the signal's arguments go straight into enqueue(), the
    // same call the catalog menu's download callback makes with the URL, filename and kind hint.
    QObject::connect(m_postCards.get(), &PostCards::downloadRequested, &needs.downloads.queue(),
                     &DownloadsStore::enqueue);

    // The page gets the same threads object as the cards above and the keys below, so the three
    // must not be given different ones.
    m_threadPage = std::make_unique<ThreadPage>(ThreadPage::Services{.threads = &needs.sites.threads(),
                                                                     .cards = m_threadCards.get(),
                                                                     .settings = &needs.settings.settings(),
                                                                     .catalog = &needs.sites.catalogs(),
                                                                     .filters = &library.filters(),
                                                                     .hidden = &library.hidden(),
                                                                     .blocked = &library.blocked(),
                                                                     .history = &library.history(),
                                                                     .watchlist = &library.watchlist(),
                                                                     .stats = &library.stats(),
                                                                     .sites = &needs.sites.config()});
    m_threadKeys = std::make_unique<ThreadKeys>(*m_threadPage, needs.sites.threads());
    // The back stack of quote jumps inside the open thread.
    m_quoteTrail = std::make_unique<QuoteTrail>(*m_threadPage);
    // The aids share the page and cards built above instead of making their own, and also get the
    // archive store, file saver and viewer, which the page itself is not given.
    m_threadAids = std::make_unique<ThreadAids>(ThreadAids::Services{.page = m_threadPage.get(),
                                                                     .cards = m_threadCards.get(),
                                                                     .settings = &needs.settings.settings(),
                                                                     .catalog = &needs.sites.catalogs(),
                                                                     .archives = &library.archives(),
                                                                     .saver = &needs.viewState.fileSaver(),
                                                                     .viewer = &needs.viewState.viewer(),
                                                                     .sites = &needs.sites.config()});
}
