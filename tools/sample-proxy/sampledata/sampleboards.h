#pragma once

#include "sampledata/sampletext.h"

#include <boost/json/object.hpp>

#include <QList>
#include <QString>
#include <QStringList>

// One board of the sample data set.
struct SampleBoard {
    QString site;
    QString id;
    QString title;
    boost::json::object markers; // NSFW marker fields exactly as the board list sends them
    bool nsfw = false;           // what the program's board NSFW rule makes of id and markers
    int regularThreads = 0;
    SampleText::Language language = SampleText::Language::English;
    bool countryFlags = false;
};

// The fixed board tables of the six sites. 4chan uses real board ids (every board of its category table,
// so the sidebar groups fill) plus "bench" for the large benchmark threads; the other sites use invented
// ids, each board sending its NSFW marker in another of the forms the program reads.
class SampleBoards {
public:
    static constexpr const char* defaultSite = "4chan";
    static constexpr const char* benchBoard = "bench";

    [[nodiscard]] static const QStringList& siteIds();
    // Empty for an unknown site.
    [[nodiscard]] static const QList<SampleBoard>& boardsOf(const QString& site);
    [[nodiscard]] static const SampleBoard* find(const QString& site, const QString& board);

    // The board NSFW rule: ws_board, then is_nsfw, then nsfw, then category, then the fixed id set.
    [[nodiscard]] static bool isNsfw(const QString& id, const boost::json::object& markers);
};
