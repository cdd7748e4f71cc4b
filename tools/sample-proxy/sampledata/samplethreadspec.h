#pragma once

#include "sampledata/sampletext.h"

#include <QString>
#include <QtGlobal>

// What a thread of the sample data set is about; the writer turns a spec into posts.
enum class SampleThreadStyle {
    Regular,   // filler posts with some quotes, greentext and media
    Markup,    // one post per comment markup form, written as the sites send it
    Media,     // one post per media kind, plus spoiler, deleted file and file-only posts
    Headers,   // names, trips, IDs, capcodes, country and board flags
    Archived,  // closed and archived
    BumpLimit, // more replies than the bump limit
    Large,     // benchmark thread: posts numbered from the thread number on, media on every fifth post
};

struct SampleThreadSpec {
    QString site;
    QString board;
    qint64 no = 0;
    SampleThreadStyle style = SampleThreadStyle::Regular;
    int replyCount = 0;
    qint64 startTime = 0; // UNIX seconds of the opening post
    quint64 seed = 0;
    bool sticky = false;
    SampleText::Language language = SampleText::Language::English;
};
