#pragma once

#include "host/qmlinstances.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QVariantList>
#include <QtQmlIntegration/qqmlintegration.h>
#include <functional>

class CatalogCardListModel;
class CatalogStore;
struct ViewButton;
class ViewButtonListModel;
class FiltersStore;
class OverlayStore;
class Prefetcher;
class SettingsStore;
class SiteConfig;
struct ThreadMenuEntry;

// What the thread menu's items hand to the rest of the program.
struct ThreadMenuActions {
    // Returns the clipboard's refusal, or an empty text.
    std::function<QString(const QString& text)> copyText;
    std::function<void(const QString& url)> openUrl;
    std::function<void(const QString& url, const QString& filename, const QString& kindHint)> download;
    // Tells the reader what a chosen entry did (a copy, a queued download) or that it failed.
    std::function<void(const QString& message, bool isError)> notify;
};

// The catalog view's state over the catalog store: which board is shown, its visible threads after
// the user's filters, the shown layout and state, and the header's texts. The view binds to it and
// calls its actions.
class CatalogPage : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_MOC_INCLUDE("ui/reading/catalog/catalogcardlistmodel.h")
    Q_MOC_INCLUDE("ui/viewstate/viewbuttonlistmodel.h")
    // The board of the catalog view shown last.
    Q_PROPERTY(QString boardId READ boardId NOTIFY boardIdChanged)
    Q_PROPERTY(CatalogCardListModel* cards READ cards CONSTANT)
    // The layout drawn: the stored mode, or "list" for the picture modes in text-only mode.
    Q_PROPERTY(QString effectiveViewMode READ effectiveViewMode NOTIFY stateChanged)
    // What the view shows: a placeholder, a panel, or the threads.
    Q_PROPERTY(ViewState viewState READ viewState NOTIFY stateChanged)
    // 5 large, 10 row or 24 grid placeholders, after the effective mode.
    Q_PROPERTY(int skeletonCount READ skeletonCount NOTIFY stateChanged)
    Q_PROPERTY(QString errorText READ errorText NOTIFY stateChanged)
    Q_PROPERTY(QString emptyDescription READ emptyDescription NOTIFY stateChanged)
    Q_PROPERTY(QString threadCountText READ threadCountText NOTIFY stateChanged)
    Q_PROPERTY(bool refreshingShown READ refreshingShown NOTIFY stateChanged)
    Q_PROPERTY(QString refreshingText READ refreshingText NOTIFY boardIdChanged)
    Q_PROPERTY(QString boardTitle READ boardTitle NOTIFY stateChanged)
    Q_PROPERTY(QString searchPlaceholder READ searchPlaceholder NOTIFY boardIdChanged)
    // The view mode buttons, in button order.
    Q_PROPERTY(ViewButtonListModel* modeButtons READ modeButtons CONSTANT)
    // [{value, label}] for the sort menu.
    Q_PROPERTY(QVariantList sortOptions READ sortOptions CONSTANT)
public:
    enum class ViewState { Skeleton, Error, Empty, Content };
    Q_ENUM(ViewState)

    static CatalogPage* create(QQmlEngine* engine, QJSEngine*) {
        return QmlInstances::singleton<CatalogPage>(engine);
    }
    CatalogPage(CatalogStore& catalog, SettingsStore& settings, FiltersStore& filters,
                const SiteConfig& sites, OverlayStore& overlays, Prefetcher* prefetcher,
                ThreadMenuActions actions, QObject* parent = nullptr);

    [[nodiscard]] QString boardId() const { return m_boardId; }
    [[nodiscard]] CatalogCardListModel* cards() const { return m_cards; }
    [[nodiscard]] QString effectiveViewMode() const;
    [[nodiscard]] ViewState viewState() const;
    [[nodiscard]] int skeletonCount() const;
    [[nodiscard]] QString errorText() const;
    [[nodiscard]] QString emptyDescription() const;
    [[nodiscard]] QString threadCountText() const;
    [[nodiscard]] bool refreshingShown() const;
    [[nodiscard]] QString refreshingText() const;
    [[nodiscard]] QString boardTitle() const;
    [[nodiscard]] QString searchPlaceholder() const;
    [[nodiscard]] ViewButtonListModel* modeButtons() const { return m_modeButtons; }
    [[nodiscard]] static QVariantList sortOptions();
    [[nodiscard]] bool blurCards() const { return m_blur; }

    // Grid and gallery columns for a catalog area this wide (px at font scale 1).
    Q_INVOKABLE static int columnCount(double widthPx);
    // "list" for the picture modes while text-only mode is on, else the mode.
    [[nodiscard]] static QString effectiveMode(const QString& mode, bool textOnly);

    // A catalog view shows this board: a new board loads and takes the default view mode; the same
    // board is loaded again through the cache (a stale catalog refreshes).
    Q_INVOKABLE void open(const QString& boardId);
    // Loads the board's catalog again, bypassing the cache.
    Q_INVOKABLE void refresh();
    // A view-mode button was pressed.
    Q_INVOKABLE void pickViewMode(const QString& mode);
    // Warms the thread and its opening post's pictures before a click.
    Q_INVOKABLE void prefetch(int row);
    // Opens the thread menu of the card at row at a window position; the reduced menu is the
    // compact rows' one.
    Q_INVOKABLE void openThreadMenu(int row, double x, double y, bool reduced = false);

signals:
    void boardIdChanged();
    void stateChanged();

private:
    void setBoardId(const QString& boardId);
    void load();
    void applyDefaultViewMode();
    void rebuildCards();
    void updatePresentation();
    void run(const ThreadMenuEntry& entry);
    void notify(const QString& message, bool isError) const;
    [[nodiscard]] QList<ViewButton> modeButtonRow() const;

    CatalogStore& m_catalog;
    SettingsStore& m_settings;
    FiltersStore& m_filters;
    const SiteConfig& m_sites;
    OverlayStore& m_overlays;
    QPointer<Prefetcher> m_prefetcher;
    ThreadMenuActions m_actions;
    CatalogCardListModel* m_cards;
    ViewButtonListModel* m_modeButtons;
    QString m_boardId;
    bool m_blur = false;
};
