/*
 * Builds a catalog thread's context menu as plain values: nothing is copied, opened, downloaded or
 * filtered here, an entry just names its action and carries the data for it. Entries are appended
 * in menu order, links and media first, then hide and highlight pairs for the attributes the
 * opening post has. An attribute that is empty adds no entries.
 */
#include "ui/reading/catalog/threadmenu.h"

#include "sites/flags.h"
#include "sites/mediaitems.h"
#include "sites/siteconfig.h"
#include "ui/reading/viewer/viewerfiledetails.h"

namespace {

// Appends a hide entry and then a highlight entry for one attribute. The stem "trip" with the
// label "Trip: !abc" gives the ids "hide-trip" and "highlight-trip" and the labels "Hide Trip:
// !abc" and "Highlight Trip: !abc".
void addFilterPair(QList<ThreadMenuEntry>& entries, const QString& idStem, const QString& labelStem,
                   const QString& type, const QString& pattern) {
    for (const auto& [action, idPrefix, labelPrefix] :
         {std::tuple{QStringLiteral("hide"), QStringLiteral("hide-"), QStringLiteral("Hide ")},
          std::tuple{QStringLiteral("highlight"), QStringLiteral("highlight-"),
                     QStringLiteral("Highlight ")}}) {
        ThreadMenuEntry entry;
        entry.id = idPrefix + idStem;
        entry.label = labelPrefix + labelStem;
        entry.action = ThreadMenuEntry::Action::AddFilter;
        entry.filterType = type;
        entry.filterAction = action;
        entry.pattern = pattern;
        entries.append(entry);
    }
}

// Leaves the filter fields empty, as well as filename and kindHint, which a Download entry needs
// its caller to set.
ThreadMenuEntry urlEntry(const char* id, const char* label, ThreadMenuEntry::Action action,
                         const QString& url) {
    ThreadMenuEntry entry;
    entry.id = QString::fromLatin1(id);
    entry.label = QString::fromLatin1(label);
    entry.action = action;
    entry.url = url;
    return entry;
}

} // namespace

QString threadMenuTitle(const CatalogThread& thread) {
    return QStringLiteral("/%1/ Thread No.%2").arg(thread.boardId).arg(thread.op.no());
}

QList<ThreadMenuEntry> threadMenuEntries(const CatalogThread& thread, const SiteConfig& sites, bool reduced) {
    const Post& op = thread.op;
    const QString link = sites.threadWebUrl(thread.boardId, op.no());
    QList<ThreadMenuEntry> entries{
        urlEntry("copy-link", "Copy Link", ThreadMenuEntry::Action::CopyText, link),
        urlEntry("open-browser", "Open in Browser", ThreadMenuEntry::Action::OpenUrl, link),
    };
    // Without live media there is no URL to offer, so both media items are left out together.
    if (op.hasLiveMedia()) {
        const QString mediaUrl = sites.fullMediaUrl(thread.boardId, op.tim(), op.ext(), op.archiveFileUrl());
        entries.append(
            urlEntry("copy-media-link", "Copy Media Link", ThreadMenuEntry::Action::CopyText, mediaUrl));
        ThreadMenuEntry download =
            urlEntry("download-media", "Download OP Media", ThreadMenuEntry::Action::Download, mediaUrl);
        // The name the viewer gives the same file.
        const MediaItem media = mediaItemOf(op, thread.boardId, sites);
        download.filename = viewerDownloadName(media);
        download.kindHint = viewerDownloadKind(media.type);
        entries.append(download);
    }
    if (const QString id = op.posterId(); !id.isEmpty())
        addFilterPair(entries, QStringLiteral("id"), QStringLiteral("ID: ") + id, QStringLiteral("userId"),
                      id);
    // The poster ID pair is added before this return and so stays in the reduced menu; whatever is
    // appended below appears in the full menu only.
    if (reduced)
        return entries;
    if (const QString trip = op.trip(); !trip.isEmpty())
        addFilterPair(entries, QStringLiteral("trip"), QStringLiteral("Trip: ") + trip,
                      QStringLiteral("tripcode"), trip);
    // A post can carry several flags, so the code is part of the id to tell the pairs apart. It is
    // lowercased there alone: "US" gives "hide-country-us" but keeps "US" in the label and
    // pattern.
    for (const QString& code : flagCodesOf(op))
        addFilterPair(entries, QStringLiteral("country-") + code.toLower(),
                      QStringLiteral("Country: ") + code, QStringLiteral("country"), code);
    // The label leaves the hash out; the pattern carries it.
    if (const QString md5 = op.md5(); !md5.isEmpty())
        addFilterPair(entries, QStringLiteral("md5"), QStringLiteral("Image Hash (md5)"),
                      QStringLiteral("imageHash"), md5);
    return entries;
}
