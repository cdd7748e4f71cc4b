#pragma once

#include "sites/records.h"

#include <QList>
#include <QString>

class SiteConfig;

// One item of a catalog thread's context menu and what choosing it does.
struct ThreadMenuEntry {
    enum class Action { CopyText, OpenUrl, Download, AddFilter };

    QString id;
    QString label;
    Action action = Action::CopyText;
    QString url;          // CopyText, OpenUrl, Download
    QString filename;     // Download
    QString kindHint;     // Download: "video", "image" or "other"
    QString filterType;   // AddFilter: "userId", "tripcode", "country" or "imageHash"
    QString filterAction; // AddFilter: "hide" or "highlight"
    QString pattern;      // AddFilter

    bool operator==(const ThreadMenuEntry&) const = default;
};

// The menu's title: "/g/ Thread No.123".
[[nodiscard]] QString threadMenuTitle(const CatalogThread& thread);

// The items for a thread, in menu order. The reduced menu (compact rows) leaves out the tripcode,
// country and image-hash items.
[[nodiscard]] QList<ThreadMenuEntry> threadMenuEntries(const CatalogThread& thread, const SiteConfig& sites,
                                                       bool reduced = false);
