#pragma once

#include <QList>
#include <QString>

struct SiteFeatures {
    bool posting = false;
    bool archive = false;
    bool categories = false;
};

// One imageboard the reader can browse. Ids are "4chan", "8kun", "lainchan", "endchan", "kohlchan", "2chan".
struct Site {
    QString id;
    QString name;
    QString shortName;
    QString description;
    bool isDefault = false;
    SiteFeatures features;
};

// Every site in display order; fixed for the process.
[[nodiscard]] const QList<Site>& siteRegistry();

// The default site, plus every other site while NSFW content is shown.
[[nodiscard]] QList<Site> availableSites(bool showNsfw);

[[nodiscard]] bool isKnownSite(const QString& id);

// The registry entry with that id, or nullptr.
[[nodiscard]] const Site* findSite(const QString& id);

[[nodiscard]] QString defaultSiteId();
