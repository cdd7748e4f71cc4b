/*
 * Bundles the objects behind the reading views and owns them through unique pointers. What they
 * draw on comes in as a Needs of references to the bridge and the groups below. Other groups reach
 * the members through the accessors: ShellGroup, for one, connects the navigation requests of the
 * thread page, the board navigation and the palette to its router.
 */
#pragma once

#include <memory>

class BoardLayout;
class BoardNavigation;
class BoardPreviews;
class CatalogPage;
class CommandPalette;
class ViewStateGroup;
class DownloadsGroup;
class HostBridge;
class LibraryGroup;
class PostCards;
class QmlInstances;
class QuoteTrail;
class ReplyTreeRules;
class SettingsGroup;
class ShortcutTable;
class SitesGroup;
class ThreadAids;
class ThreadCards;
class ThreadKeys;
class ThreadPage;
class Translator;

// The reading views' own state: post translation, board navigation (the sidebar and the home
// overview), the board page and its catalog, the post cards and their actions, and the thread
// view with its keyboard, its trail of quote jumps and its reading aids; the command palette.
class ReadingGroup {
public:
    // References only, so building a Needs copies no group. ViewerGroup takes the same struct, so
    // a field added here must be supplied for both.
    struct Needs {
        HostBridge& bridge;
        const SettingsGroup& settings;
        const SitesGroup& sites;
        const ViewStateGroup& viewState;
        const LibraryGroup& library;
        const DownloadsGroup& downloads;
    };
    ReadingGroup(const Needs& needs, QmlInstances& instances);
    // Declared here and defined where the member types are complete, because unique_ptr cannot
    // delete a type that is only forward-declared.
    ~ReadingGroup();

    // The accessors dereference without a check, so they need a filled member. The group keeps
    // ownership, and a reference is valid only while the group lives.
    [[nodiscard]] Translator& translator() const { return *m_translator; }
    [[nodiscard]] BoardNavigation& navigation() const { return *m_navigation; }
    [[nodiscard]] BoardPreviews& previews() const { return *m_previews; }
    [[nodiscard]] CatalogPage& catalogPage() const { return *m_catalogPage; }
    [[nodiscard]] BoardLayout& boardLayout() const { return *m_boardLayout; }
    [[nodiscard]] ThreadCards& threadCards() const { return *m_threadCards; }
    [[nodiscard]] PostCards& postCards() const { return *m_postCards; }
    [[nodiscard]] ThreadPage& threadPage() const { return *m_threadPage; }
    [[nodiscard]] ThreadKeys& threadKeys() const { return *m_threadKeys; }
    [[nodiscard]] QuoteTrail& quoteTrail() const { return *m_quoteTrail; }
    [[nodiscard]] ThreadAids& threadAids() const { return *m_threadAids; }
    [[nodiscard]] CommandPalette& palette() const { return *m_palette; }

private:
    void createNavigation(const Needs& needs);
    void createCatalog(const Needs& needs);
    void createThread(const Needs& needs);

    // Members are destroyed in reverse order, m_shortcuts first and m_translator last. Keep an
    // object below those it refers to.
    std::unique_ptr<Translator> m_translator;
    std::unique_ptr<BoardNavigation> m_navigation;
    std::unique_ptr<BoardPreviews> m_previews;
    std::unique_ptr<CatalogPage> m_catalogPage;
    std::unique_ptr<BoardLayout> m_boardLayout;
    std::unique_ptr<ThreadCards> m_threadCards;
    std::unique_ptr<PostCards> m_postCards;
    std::unique_ptr<ReplyTreeRules> m_replyTreeRules;
    std::unique_ptr<ThreadPage> m_threadPage;
    std::unique_ptr<ThreadKeys> m_threadKeys;
    std::unique_ptr<QuoteTrail> m_quoteTrail;
    std::unique_ptr<ThreadAids> m_threadAids;
    std::unique_ptr<CommandPalette> m_palette;
    std::unique_ptr<ShortcutTable> m_shortcuts;
};
