#pragma once

#include "ui/storage/persistedstore.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <boost/json/object.hpp>
#include <boost/json/value.hpp>
#include <initializer_list>

// One entry of the accent colour table, in display order.
struct AccentColor {
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key CONSTANT)
    Q_PROPERTY(QString label MEMBER label CONSTANT)
    Q_PROPERTY(QString hex MEMBER hex CONSTANT)
public:
    QString key;
    QString label;
    QString hex;
};

// The normalisers. An empty or absent (null) value is the default.
[[nodiscard]] QString normalizeBoardViewMode(const QString& value);
[[nodiscard]] QString normalizeThreadViewMode(const QString& value);
[[nodiscard]] QString normalizeTranslationLanguage(const QString& value);

// The settings store "ostrivane-settings-v1": every user preference, one property per key
// (named as the key, with NOTIFY `<key>Changed`) and one invokable per action. Every action saves
// the 36 saved fields (all keys but hasHydrated, in table order) through PersistedStore.
//
// The state is kept as JSON exactly as loaded: stored values of a wrong type are taken as they are
// and saved back unchanged; the getters read them leniently (booleans by truthiness, numbers also
// from numeric text, texts from any scalar, favoriteBoards from the text members of a list,
// downloadsDirectory null unless it is a text). Stored keys unknown to the table are carried in the
// state until the next save drops them.
class SettingsStore : public PersistedStore {
    Q_OBJECT
    Q_PROPERTY(bool hasHydrated READ hasHydrated NOTIFY hasHydratedChanged)
    Q_PROPERTY(int defaultsRevision READ defaultsRevision NOTIFY defaultsRevisionChanged)
    Q_PROPERTY(QString theme READ theme NOTIFY themeChanged)
    Q_PROPERTY(QString accentColor READ accentColor NOTIFY accentColorChanged)
    Q_PROPERTY(bool trueBlackMode READ trueBlackMode NOTIFY trueBlackModeChanged)
    Q_PROPERTY(bool showNsfw READ showNsfw NOTIFY showNsfwChanged)
    Q_PROPERTY(bool blurNsfw READ blurNsfw NOTIFY blurNsfwChanged)
    Q_PROPERTY(bool textOnlyMode READ textOnlyMode NOTIFY textOnlyModeChanged)
    Q_PROPERTY(double fontScale READ fontScale NOTIFY fontScaleChanged)
    Q_PROPERTY(double lineHeight READ lineHeight NOTIFY lineHeightChanged)
    Q_PROPERTY(QString fontDesign READ fontDesign NOTIFY fontDesignChanged)
    Q_PROPERTY(bool autoplayVideos READ autoplayVideos NOTIFY autoplayVideosChanged)
    Q_PROPERTY(bool autoplayGifs READ autoplayGifs NOTIFY autoplayGifsChanged)
    Q_PROPERTY(bool playVideoWithAudio READ playVideoWithAudio NOTIFY playVideoWithAudioChanged)
    Q_PROPERTY(bool showLinkPreviews READ showLinkPreviews NOTIFY showLinkPreviewsChanged)
    Q_PROPERTY(bool autoTranslatePosts READ autoTranslatePosts NOTIFY autoTranslatePostsChanged)
    Q_PROPERTY(QString translationTargetLanguage READ translationTargetLanguage NOTIFY
                   translationTargetLanguageChanged)
    Q_PROPERTY(bool highlightGets READ highlightGets NOTIFY highlightGetsChanged)
    Q_PROPERTY(bool showThreadLifetime READ showThreadLifetime NOTIFY showThreadLifetimeChanged)
    Q_PROPERTY(bool showThreadMinimap READ showThreadMinimap NOTIFY showThreadMinimapChanged)
    Q_PROPERTY(
        bool showThreadScrollButtons READ showThreadScrollButtons NOTIFY showThreadScrollButtonsChanged)
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool autoSaveDyingThreads READ autoSaveDyingThreads NOTIFY autoSaveDyingThreadsChanged)
    Q_PROPERTY(bool thumbnailOnRight READ thumbnailOnRight NOTIFY thumbnailOnRightChanged)
    Q_PROPERTY(bool restoreNavigation READ restoreNavigation NOTIFY restoreNavigationChanged)
    Q_PROPERTY(QString defaultBoardViewMode READ defaultBoardViewMode NOTIFY defaultBoardViewModeChanged)
    Q_PROPERTY(QString defaultThreadViewMode READ defaultThreadViewMode NOTIFY defaultThreadViewModeChanged)
    Q_PROPERTY(QStringList favoriteBoards READ favoriteBoards NOTIFY favoriteBoardsChanged)
    Q_PROPERTY(double catalogPaneWidth READ catalogPaneWidth NOTIFY catalogPaneWidthChanged)
    Q_PROPERTY(bool useTriPaneLayout READ useTriPaneLayout NOTIFY useTriPaneLayoutChanged)
    Q_PROPERTY(bool sidebarCollapsed READ sidebarCollapsed NOTIFY sidebarCollapsedChanged)
    Q_PROPERTY(QString selectedSource READ selectedSource NOTIFY selectedSourceChanged)
    Q_PROPERTY(QVariant downloadsDirectory READ downloadsDirectory NOTIFY downloadsDirectoryChanged)
    Q_PROPERTY(bool downloadsSortByType READ downloadsSortByType NOTIFY downloadsSortByTypeChanged)
    Q_PROPERTY(QString downloadsImagesFolder READ downloadsImagesFolder NOTIFY downloadsImagesFolderChanged)
    Q_PROPERTY(QString downloadsVideosFolder READ downloadsVideosFolder NOTIFY downloadsVideosFolderChanged)
    Q_PROPERTY(QString downloadsOtherFolder READ downloadsOtherFolder NOTIFY downloadsOtherFolderChanged)
    Q_PROPERTY(QVariantList accentColorOptions READ accentColorOptions CONSTANT)

public:
    static const QString storeName; // "ostrivane-settings-v1"
    static constexpr int currentDefaultsRevision = 2;

    explicit SettingsStore(PersistenceAdapter* storage, QObject* parent = nullptr);

    [[nodiscard]] bool hasHydrated() const { return m_hasHydrated; }
    [[nodiscard]] int defaultsRevision() const { return intAt("defaultsRevision", 2); }
    [[nodiscard]] QString theme() const { return stringAt("theme"); }
    [[nodiscard]] QString accentColor() const { return stringAt("accentColor"); }
    [[nodiscard]] bool trueBlackMode() const { return boolAt("trueBlackMode"); }
    [[nodiscard]] bool showNsfw() const { return boolAt("showNsfw"); }
    [[nodiscard]] bool blurNsfw() const { return boolAt("blurNsfw"); }
    [[nodiscard]] bool textOnlyMode() const { return boolAt("textOnlyMode"); }
    [[nodiscard]] double fontScale() const { return numberAt("fontScale", 1); }
    [[nodiscard]] double lineHeight() const { return numberAt("lineHeight", 1.5); }
    [[nodiscard]] QString fontDesign() const { return stringAt("fontDesign"); }
    [[nodiscard]] bool autoplayVideos() const { return boolAt("autoplayVideos"); }
    [[nodiscard]] bool autoplayGifs() const { return boolAt("autoplayGifs"); }
    [[nodiscard]] bool playVideoWithAudio() const { return boolAt("playVideoWithAudio"); }
    [[nodiscard]] bool showLinkPreviews() const { return boolAt("showLinkPreviews"); }
    [[nodiscard]] bool autoTranslatePosts() const { return boolAt("autoTranslatePosts"); }
    [[nodiscard]] QString translationTargetLanguage() const { return stringAt("translationTargetLanguage"); }
    [[nodiscard]] bool highlightGets() const { return boolAt("highlightGets"); }
    [[nodiscard]] bool showThreadLifetime() const { return boolAt("showThreadLifetime"); }
    [[nodiscard]] bool showThreadMinimap() const { return boolAt("showThreadMinimap"); }
    [[nodiscard]] bool showThreadScrollButtons() const { return boolAt("showThreadScrollButtons"); }
    [[nodiscard]] bool reduceMotion() const { return boolAt("reduceMotion"); }
    [[nodiscard]] bool autoSaveDyingThreads() const { return boolAt("autoSaveDyingThreads"); }
    [[nodiscard]] bool thumbnailOnRight() const { return boolAt("thumbnailOnRight"); }
    [[nodiscard]] bool restoreNavigation() const { return boolAt("restoreNavigation"); }
    [[nodiscard]] QString defaultBoardViewMode() const { return stringAt("defaultBoardViewMode"); }
    [[nodiscard]] QString defaultThreadViewMode() const { return stringAt("defaultThreadViewMode"); }
    [[nodiscard]] QStringList favoriteBoards() const { return listAt("favoriteBoards"); }
    [[nodiscard]] double catalogPaneWidth() const { return numberAt("catalogPaneWidth", 480); }
    [[nodiscard]] bool useTriPaneLayout() const { return boolAt("useTriPaneLayout"); }
    [[nodiscard]] bool sidebarCollapsed() const { return boolAt("sidebarCollapsed"); }
    [[nodiscard]] QString selectedSource() const { return stringAt("selectedSource"); }
    [[nodiscard]] QVariant downloadsDirectory() const { return nullableStringAt("downloadsDirectory"); }
    [[nodiscard]] bool downloadsSortByType() const { return boolAt("downloadsSortByType"); }
    [[nodiscard]] QString downloadsImagesFolder() const { return stringAt("downloadsImagesFolder"); }
    [[nodiscard]] QString downloadsVideosFolder() const { return stringAt("downloadsVideosFolder"); }
    [[nodiscard]] QString downloadsOtherFolder() const { return stringAt("downloadsOtherFolder"); }

    // Plain setters: store the value unchanged, without checks (one change, one save).
    Q_INVOKABLE void setTheme(const QString& value);
    Q_INVOKABLE void setAccentColor(const QString& value);
    Q_INVOKABLE void setTrueBlackMode(bool value);
    Q_INVOKABLE void setBlurNsfw(bool value);
    Q_INVOKABLE void setTextOnlyMode(bool value);
    Q_INVOKABLE void setFontScale(double value);
    Q_INVOKABLE void setLineHeight(double value);
    Q_INVOKABLE void setFontDesign(const QString& value);
    Q_INVOKABLE void setAutoplayVideos(bool value);
    Q_INVOKABLE void setAutoplayGifs(bool value);
    Q_INVOKABLE void setPlayVideoWithAudio(bool value);
    Q_INVOKABLE void setShowLinkPreviews(bool value);
    Q_INVOKABLE void setAutoTranslatePosts(bool value);
    Q_INVOKABLE void setHighlightGets(bool value);
    Q_INVOKABLE void setShowThreadLifetime(bool value);
    Q_INVOKABLE void setShowThreadMinimap(bool value);
    Q_INVOKABLE void setShowThreadScrollButtons(bool value);
    Q_INVOKABLE void setReduceMotion(bool value);
    Q_INVOKABLE void setAutoSaveDyingThreads(bool value);
    Q_INVOKABLE void setThumbnailOnRight(bool value);
    Q_INVOKABLE void setRestoreNavigation(bool value);
    Q_INVOKABLE void setCatalogPaneWidth(double value);
    Q_INVOKABLE void setUseTriPaneLayout(bool value);
    Q_INVOKABLE void setSidebarCollapsed(bool value);
    Q_INVOKABLE void setSelectedSource(const QString& value);
    Q_INVOKABLE void setDownloadsDirectory(const QVariant& value);
    Q_INVOKABLE void setDownloadsSortByType(bool value);
    Q_INVOKABLE void setDownloadsImagesFolder(const QString& value);
    Q_INVOKABLE void setDownloadsVideosFolder(const QString& value);
    Q_INVOKABLE void setDownloadsOtherFolder(const QString& value);
    Q_INVOKABLE void setFavoriteBoards(const QStringList& value);
    // Stores the value; false also selects "4chan" in the same change.
    Q_INVOKABLE void setShowNsfw(bool value);
    // Store the value after its normaliser.
    Q_INVOKABLE void setTranslationTargetLanguage(const QString& value);
    Q_INVOKABLE void setDefaultBoardViewMode(const QString& value);
    Q_INVOKABLE void setDefaultThreadViewMode(const QString& value);
    // Removes the board id when it is a favourite (every occurrence), else appends it.
    Q_INVOKABLE void toggleFavoriteBoard(const QString& boardId);
    // Resets the nine layout keys in one change; no other key changes.
    Q_INVOKABLE void resetUiLayout();
    // The hex of the current accent key; "#0a84ff" when the key is not in the table.
    Q_INVOKABLE QString getAccentHex() const;

    // The accent colour table, in display order.
    [[nodiscard]] static const QList<AccentColor>& accentColors();
    [[nodiscard]] static QString accentHexFor(const QString& key);
    [[nodiscard]] static QVariantList accentColorOptions();
    // The font family list of a font design; the "system" stack for any other value.
    [[nodiscard]] static QString fontStackFor(const QString& fontDesign);
    // The saved keys, in table order (36 keys).
    [[nodiscard]] static const QStringList& savedKeys();
    // The defaults of the saved keys, in table order.
    [[nodiscard]] static boost::json::object defaults();

    // PersistedStore: {"hasHydrated": ..., every saved key in table order, carried unknown keys}.
    [[nodiscard]] boost::json::object state() const override;
    // The raw stored value of a key (null when absent).
    [[nodiscard]] boost::json::value rawValue(const QString& key) const;

signals:
    void hasHydratedChanged();
    void defaultsRevisionChanged();
    void themeChanged();
    void accentColorChanged();
    void trueBlackModeChanged();
    void showNsfwChanged();
    void blurNsfwChanged();
    void textOnlyModeChanged();
    void fontScaleChanged();
    void lineHeightChanged();
    void fontDesignChanged();
    void autoplayVideosChanged();
    void autoplayGifsChanged();
    void playVideoWithAudioChanged();
    void showLinkPreviewsChanged();
    void autoTranslatePostsChanged();
    void translationTargetLanguageChanged();
    void highlightGetsChanged();
    void showThreadLifetimeChanged();
    void showThreadMinimapChanged();
    void showThreadScrollButtonsChanged();
    void reduceMotionChanged();
    void autoSaveDyingThreadsChanged();
    void thumbnailOnRightChanged();
    void restoreNavigationChanged();
    void defaultBoardViewModeChanged();
    void defaultThreadViewModeChanged();
    void favoriteBoardsChanged();
    void catalogPaneWidthChanged();
    void useTriPaneLayoutChanged();
    void sidebarCollapsedChanged();
    void selectedSourceChanged();
    void downloadsDirectoryChanged();
    void downloadsSortByTypeChanged();
    void downloadsImagesFolderChanged();
    void downloadsVideosFolderChanged();
    void downloadsOtherFolderChanged();
    // Any key changed (after its own NOTIFY); key is the property name.
    void settingChanged(const QString& key);

protected:
    void setState(boost::json::object next) override;
    [[nodiscard]] boost::json::object partialize(boost::json::object state) const override;
    [[nodiscard]] boost::json::object merge(const boost::json::object* saved,
                                            boost::json::object current) const override;
    void afterLoad(const QString& error) override;

private:
    using Notifier = void (SettingsStore::*)();
    struct KeyInfo {
        const char* name;
        Notifier notify;
    };
    static const QList<KeyInfo>& keyTable();

    // Applies several key values as one change: notifies the changed keys, then saves once.
    void change(std::initializer_list<std::pair<const char*, boost::json::value>> values);
    void setHasHydrated(bool value);
    void notifyKey(const std::string& key);

    [[nodiscard]] const boost::json::value* valueAt(const char* key) const;
    [[nodiscard]] bool boolAt(const char* key) const;
    [[nodiscard]] int intAt(const char* key, int fallback) const;
    [[nodiscard]] double numberAt(const char* key, double fallback) const;
    [[nodiscard]] QString stringAt(const char* key) const;
    [[nodiscard]] QStringList listAt(const char* key) const;
    [[nodiscard]] QVariant nullableStringAt(const char* key) const;

    boost::json::object m_values; // the saved keys in table order, then carried unknown keys
    bool m_hasHydrated = false;
};
