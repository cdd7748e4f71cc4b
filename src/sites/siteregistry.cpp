/*
 * Keeps one fixed table of imageboards and finds sites in it by walking the entries in order.
 * Callers get the table itself, a filtered copy, or a pointer to one entry, and the check for a
 * known id rests on that same search. Ids are compared exactly, so letter case counts.
 */
#include "sites/siteregistry.h"

const QList<Site>& siteRegistry() {
    // Built on the first call and constant afterwards, so references and pointers into it stay
    // valid until static destruction.
    static const QList<Site> registry = {
        {QStringLiteral("4chan"),
         QStringLiteral("4chan"),
         QStringLiteral("4CH"),
         QStringLiteral("The original imageboard"),
         true,
         {true, true, true}},
        {QStringLiteral("8kun"),
         QStringLiteral("8kun"),
         QStringLiteral("8K"),
         QStringLiteral("User-created boards"),
         false,
         {}},
        {QStringLiteral("lainchan"),
         QStringLiteral("Lainchan"),
         QStringLiteral("LAIN"),
         QStringLiteral("Cyberpunk-themed imageboard"),
         false,
         {}},
        {QStringLiteral("endchan"),
         QStringLiteral("Endchan"),
         QStringLiteral("END"),
         QStringLiteral("Decentralized, privacy-focused imageboard"),
         false,
         {}},
        {QStringLiteral("kohlchan"),
         QStringLiteral("Kohlchan"),
         QStringLiteral("KOH"),
         QStringLiteral("German-origin imageboard"),
         false,
         {}},
        {QStringLiteral("2chan"),
         QStringLiteral("2chan/Futaba"),
         QStringLiteral("2CH"),
         QStringLiteral("Original Japanese Futaba imageboard"),
         false,
         {}},
    };
    return registry;
}

QList<Site> availableSites(bool showNsfw) {
    QList<Site> sites;
    // False gives one site, true gives all six.
    for (const Site& site : siteRegistry())
        if (site.isDefault || showNsfw)
            sites.append(site);
    return sites;
}

bool isKnownSite(const QString& id) {
    return findSite(id) != nullptr;
}

const Site* findSite(const QString& id) {
    for (const Site& site : siteRegistry())
        if (site.id == id)
            return &site;
    return nullptr;
}

QString defaultSiteId() {
    // Repeats the id of the entry flagged isDefault above; the two must change together.
    return QStringLiteral("4chan");
}
