#pragma once

#include "host/qmlinstances.h"

#include <QObject>
#include <QString>
#include <QtQmlIntegration/qqmlintegration.h>

class BoardNavigation;
class BookmarksStore;
class CatalogStore;
class HistoryStore;
class OverlayStore;
class PaletteEntryListModel;
class SettingsStore;
class WatchlistStore;
struct PaletteEntry;

// The command palette: go anywhere, open a board or a pasted thread link, toggle three display
// settings, or reopen a thread read before. Its query and selection live while the overlay store
// shows it; entries are rebuilt per query from texts lower-cased once per change of the board list
// or the library, so a keystroke costs a scan of plain strings.
class CommandPalette : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("ui/reading/palette/paletteentrylistmodel.h")
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(PaletteEntryListModel* entries READ entries CONSTANT)
    Q_PROPERTY(bool empty READ empty NOTIFY emptyChanged)
public:
    static CommandPalette* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<CommandPalette>(engine);
    }

    // Most remembered threads listed under the Part's entries.
    static constexpr int maxRecentThreads = 8;
    static constexpr int maxFavorites = 10;
    static constexpr int maxBoards = 12;

    struct Services {
        SettingsStore* settings = nullptr;
        CatalogStore* catalog = nullptr;
        BoardNavigation* navigation = nullptr;
        OverlayStore* overlays = nullptr;
        HistoryStore* history = nullptr;
        BookmarksStore* bookmarks = nullptr;
        WatchlistStore* watchlist = nullptr;
    };
    explicit CommandPalette(const Services& services, QObject* parent = nullptr);
    ~CommandPalette() override;

    [[nodiscard]] QString query() const { return m_query; }
    void setQuery(const QString& query);
    [[nodiscard]] int selectedIndex() const { return m_selected; }
    [[nodiscard]] PaletteEntryListModel* entries() const { return m_entries; }
    [[nodiscard]] bool empty() const;

    // The selection stops at the first and the last entry.
    Q_INVOKABLE void moveUp();
    Q_INVOKABLE void moveDown();
    // Hovering an entry.
    Q_INVOKABLE void select(int index);
    // Performs the entry's action, then closes the palette. Outside the list: nothing.
    Q_INVOKABLE void run(int index);
    Q_INVOKABLE void runSelected() { run(m_selected); }
    Q_INVOKABLE void close();
    // A key pressed in the palette's input: arrows move, Enter runs. Whether it was one of them.
    Q_INVOKABLE bool handleKey(int key);

signals:
    void queryChanged();
    void selectedIndexChanged();
    void emptyChanged();
    // The palette was shown: its input takes the focus.
    void opened();
    void navigationRequested(const QString& location);

private:
    struct BoardText;
    struct RecentThread;

    void openedOrClosed();
    void rebuild();
    void setSelected(int index);
    [[nodiscard]] QList<PaletteEntry> actionEntries() const;
    [[nodiscard]] const QList<BoardText>& boardTexts();
    [[nodiscard]] const QList<RecentThread>& recentThreads();
    void appendBoards(QList<PaletteEntry>& entries, const QString& needle);
    void appendFavorites(QList<PaletteEntry>& entries);
    void appendRecentThreads(QList<PaletteEntry>& entries, const QString& needle);

    Services m_services;
    PaletteEntryListModel* m_entries;
    QString m_query;
    int m_selected = 0;
    bool m_open = false;
    // Lower-cased once per change of their sources; empty optional = to be rebuilt.
    std::unique_ptr<QList<BoardText>> m_boardTexts;
    std::unique_ptr<QList<RecentThread>> m_recentThreads;
};
