#pragma once

// The saved settings, one line per key, in the order they are saved (the order of the file).
// SettingsStore generates from each line its property, getter, NOTIFY signal, setter, key-table
// entry and default, so adding a setting is adding a line.
//
//   X(setter kind, Type, key, setter, default)
//
//   setter kind  plain:  the setter is generated and stores the value unchanged, without checks
//                custom: the setter is declared from this line and written by hand (settingsstore.cpp)
//                none:   the key has no setter
//   Type         the property type; it also picks how a stored value of any JSON kind is read:
//                  bool         by truthiness
//                  int, double  from a number or numeric text, else the default (int clamps)
//                  QString      the text of any scalar (null reads as empty)
//                  QStringList  the text members of a list
//                  QVariant     a text, else null
//   key          the key in the file, the property name and, with "Changed", its NOTIFY signal
//   setter       the setter's name ("-" for none)
//   default      the default, as JSON text
//
// clang-format off
#define OSTRIVANE_SETTINGS(X)                                                                                     \
    X(none,   int,         defaultsRevision,          -,                            "2")                          \
    X(plain,  QString,     theme,                     setTheme,                     R"("dark")")                  \
    X(plain,  QString,     accentColor,               setAccentColor,               R"("blue")")                  \
    X(plain,  bool,        trueBlackMode,             setTrueBlackMode,             "false")                      \
    X(custom, bool,        showNsfw,                  setShowNsfw,                  "false")                      \
    X(plain,  bool,        blurNsfw,                  setBlurNsfw,                  "true")                       \
    X(plain,  bool,        textOnlyMode,              setTextOnlyMode,              "false")                      \
    X(plain,  double,      fontScale,                 setFontScale,                 "1")                          \
    X(plain,  double,      lineHeight,                setLineHeight,                "1.5")                        \
    X(plain,  QString,     fontDesign,                setFontDesign,                R"("system")")                \
    X(plain,  bool,        autoplayVideos,            setAutoplayVideos,            "false")                      \
    X(plain,  bool,        autoplayGifs,              setAutoplayGifs,              "true")                       \
    X(plain,  bool,        playVideoWithAudio,        setPlayVideoWithAudio,        "false")                      \
    X(plain,  bool,        showLinkPreviews,          setShowLinkPreviews,          "true")                       \
    X(plain,  bool,        autoTranslatePosts,        setAutoTranslatePosts,        "false")                      \
    X(custom, QString,     translationTargetLanguage, setTranslationTargetLanguage, R"("system")")                \
    X(plain,  bool,        highlightGets,             setHighlightGets,             "false")                      \
    X(plain,  bool,        showThreadLifetime,        setShowThreadLifetime,        "false")                      \
    X(plain,  bool,        showThreadMinimap,         setShowThreadMinimap,         "false")                      \
    X(plain,  bool,        showThreadScrollButtons,   setShowThreadScrollButtons,   "false")                      \
    X(plain,  bool,        reduceMotion,              setReduceMotion,              "false")                      \
    X(plain,  bool,        autoSaveDyingThreads,      setAutoSaveDyingThreads,      "false")                      \
    X(plain,  bool,        thumbnailOnRight,          setThumbnailOnRight,          "false")                      \
    X(plain,  bool,        restoreNavigation,         setRestoreNavigation,         "false")                      \
    X(custom, QString,     defaultBoardViewMode,      setDefaultBoardViewMode,      R"("catalog")")               \
    X(custom, QString,     defaultThreadViewMode,     setDefaultThreadViewMode,     R"("normal")")                \
    X(plain,  QStringList, favoriteBoards,            setFavoriteBoards,            R"(["v","g","a","co","tv"])") \
    X(plain,  double,      catalogPaneWidth,          setCatalogPaneWidth,          "480")                        \
    X(plain,  bool,        useTriPaneLayout,          setUseTriPaneLayout,          "true")                       \
    X(plain,  bool,        sidebarCollapsed,          setSidebarCollapsed,          "false")                      \
    X(plain,  QString,     selectedSource,            setSelectedSource,            R"("4chan")")                 \
    X(plain,  QVariant,    downloadsDirectory,        setDownloadsDirectory,        "null")                       \
    X(plain,  bool,        downloadsSortByType,       setDownloadsSortByType,       "true")                       \
    X(plain,  QString,     downloadsImagesFolder,     setDownloadsImagesFolder,     R"("Images")")                \
    X(plain,  QString,     downloadsVideosFolder,     setDownloadsVideosFolder,     R"("Videos")")                \
    X(plain,  QString,     downloadsOtherFolder,      setDownloadsOtherFolder,      R"("Other")")
// clang-format on
