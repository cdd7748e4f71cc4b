/*
 * Turns a thread spec into the JSON posts of an imageboard thread, or into the single entry a
 * catalog shows for it. The style picks a draft builder: fixed lists of posts for markup, media
 * and headers, seeded filler for the others. PostSerializer then writes each draft as an object,
 * and the opening post gets the thread's counts last, since they are taken from the finished
 * replies. Filler posts each have their own generator, so the opening post comes out the same
 * however many replies follow. The catalog entry of a large thread rests on that and on fixed
 * rules for time and media.
 */
#include "sampledata/samplethreadwriter.h"

#include "sampledata/sampleboards.h"
#include "sampledata/samplerandom.h"
#include "sampledata/samplethreadplanner.h"

#include <boost/json/string.hpp>

#include <QDateTime>
#include <QLocale>

#include <optional>

namespace {

using Kind = SampleMediaKind;

// Large threads follow fixed rules so that a catalog can count them without generating them.
constexpr int kLargeThreadStepSeconds = 13;
constexpr int kLargeThreadMediaEvery = 5;

// One post before serialization, with defaults that stand for an anonymous text post. Nothing
// later escapes HTML, so whoever fills in a draft has to supply text in the form it should have
// inside the JSON string.
struct PostDraft {
    qint64 no = 0;
    qint64 resto = 0;
    qint64 time = 0;
    bool sendTime = true; // false: only the site's own date text ("now") is sent
    // Without a value the field is left out, while an empty string would still be written, unlike
    // the plain strings below, which are dropped when empty.
    std::optional<QString> name = QStringLiteral("Anonymous");
    QString trip;
    QString id;
    QString capcode;
    QString country;
    QString countryName;
    QString boardFlag;
    QString flagName;
    QString sub;
    QString com;
    std::optional<Kind> media;
    QString fileName;
    bool spoiler = false;
    bool fileDeleted = false;
    bool sticky = false;
    bool closed = false;
    bool archived = false;
    bool bumpLimit = false;
};

// Boost.JSON strings hold UTF-8, so the text is converted first. The length is passed along, and
// the result owns its own copy, as the byte array ends with this call.
boost::json::string js(const QString& text) {
    const QByteArray utf8 = text.toUtf8();
    return boost::json::string(boost::json::string_view(utf8.constData(), size_t(utf8.size())));
}

// Formats in UTC so the text does not depend on the machine's time zone. Qt counts weekdays from 1
// for Monday, hence the index minus one. The time 1717243200 gives 24/06/01(土)12:00:00 for 2chan
// and 06/01/24(Sat)12:00:00 elsewhere; the C locale keeps the day name English.
QString dateText(qint64 time, const QString& site) {
    const QDateTime moment = QDateTime::fromSecsSinceEpoch(time, Qt::UTC);
    const int weekday = moment.date().dayOfWeek();
    if (site == u"2chan") {
        static const char* const days[] = {"月", "火", "水", "木", "金", "土", "日"};
        return moment.toString(QStringLiteral("yy/MM/dd")) + QLatin1Char('(') +
               QString::fromUtf8(days[weekday - 1]) + QLatin1Char(')') +
               moment.toString(QStringLiteral("HH:mm:ss"));
    }
    return moment.toString(QStringLiteral("MM/dd/yy")) + QLatin1Char('(') +
           QLocale::c().dayName(weekday, QLocale::ShortFormat) + QLatin1Char(')') +
           moment.toString(QStringLiteral("HH:mm:ss"));
}

QString quoteLink(qint64 no) {
    return QStringLiteral("<a href=\"#p%1\" class=\"quotelink\">&gt;&gt;%1</a>").arg(no);
}

// Both texts go into the HTML as they are, so an ampersand in the address must already be an
// entity. Passing both to one arg call keeps a percent sign in the address from being taken for a
// place marker.
QString webLink(const QString& url, const QString& display = {}) {
    return QStringLiteral("<a href=\"%1\" target=\"_blank\" rel=\"nofollow noopener\">%2</a>")
        .arg(url, display.isEmpty() ? url : display);
}

// The limits are cumulative, so each kind's share is the gap to the limit before it: 77 to 86 is
// WebM, 10 in 100, and the last 5 are documents. It takes a single draw whichever kind comes out.
Kind pickKind(SampleRandom& random) {
    const int roll = random.below(100);
    if (roll < 20)
        return Kind::PhotoLandscape;
    if (roll < 35)
        return Kind::PhotoPortrait;
    if (roll < 50)
        return Kind::PhotoWide;
    if (roll < 65)
        return Kind::Picture;
    if (roll < 77)
        return Kind::Animation;
    if (roll < 87)
        return Kind::WebmClip;
    if (roll < 95)
        return Kind::Mp4Clip;
    return Kind::Document;
}

// The loop finds the first other board that is not marked nsfw. On the default site that find only
// leads to v, unless the thread is itself on v. With no such board the thread's own board is
// returned, so cross-board links then stay on it.
QString otherBoardOf(const SampleThreadSpec& spec) {
    for (const auto& board : SampleBoards::boardsOf(spec.site))
        if (board.id != spec.board && !board.nsfw)
            return spec.site == QLatin1String(SampleBoards::defaultSite) && spec.board != u"v"
                       ? QStringLiteral("v")
                       : board.id;
    return spec.board;
}

// Writes drafts as the sites' JSON objects, in one fixed field order.
class PostSerializer {
public:
    PostSerializer(const SampleMediaHosts& hosts, const SampleMediaFacts& facts, const SampleThreadSpec& spec)
        : m_hosts(hosts)
        , m_facts(facts)
        , m_spec(spec) {}

    // Flags that are off and texts that are empty are left out, not sent as 0 or an empty string.
    // Boost.JSON keeps keys in the order of insertion, so the order of the statements is the order
    // in the output.
    [[nodiscard]] boost::json::object toJson(const PostDraft& post) const {
        boost::json::object object;
        object["no"] = post.no;
        object["resto"] = post.resto;
        if (post.sticky)
            object["sticky"] = 1;
        if (post.closed)
            object["closed"] = 1;
        object["now"] = js(dateText(post.time, m_spec.site));
        if (post.sendTime)
            object["time"] = post.time;
        if (post.name)
            object["name"] = js(*post.name);
        const std::pair<const char*, const QString*> texts[] = {
            {"trip", &post.trip},
            {"id", &post.id},
            {"capcode", &post.capcode},
            {"country", &post.country},
            {"country_name", &post.countryName},
            {"board_flag", &post.boardFlag},
            {"flag_name", &post.flagName},
            {"sub", &post.sub},
            {"com", &post.com},
        };
        for (const auto& [key, value] : texts)
            if (!value->isEmpty())
                object[key] = js(*value);
        if (post.media)
            addMedia(object, post);
        if (post.archived) {
            object["archived"] = 1;
            object["archived_on"] = post.time + 24 * 3600;
        }
        if (post.bumpLimit)
            object["bumplimit"] = 1;
        return object;
    }

private:
    void addMedia(boost::json::object& object, const PostDraft& post) const {
        const auto& spec = SampleMedia::spec(*post.media);
        const auto facts = m_facts.find(*post.media);
        const qint64 tim = SampleMedia::tim(post.time, int(post.no % 100), *post.media);
        object["filename"] = js(post.fileName);
        object["ext"] = spec.ext;
        object["w"] = spec.width;
        object["h"] = spec.height;
        object["tn_w"] = spec.thumbnailWidth;
        object["tn_h"] = spec.thumbnailHeight;
        object["tim"] = tim;
        // Without facts for this kind the post still goes out, with an empty checksum and the
        // nominal size.
        object["md5"] = facts == m_facts.end() ? boost::json::string() : js(facts->second.md5);
        object["fsize"] = facts == m_facts.end() ? spec.nominalSize : facts->second.size;
        if (post.spoiler)
            object["spoiler"] = 1;
        if (post.fileDeleted)
            object["filedeleted"] = 1;
        if (m_spec.site != QLatin1String(SampleBoards::defaultSite)) {
            object["archive_thumb_url"] = js(archiveUrl(post.no, tim, QStringLiteral("s.jpg"), true));
            object["archive_file_url"] = js(archiveUrl(post.no, tim, QString::fromLatin1(spec.ext), false));
        }
    }

    // Each site keeps its files under its own path layout; the scheme varies so that the program meets
    // absolute and scheme-relative URLs.
    [[nodiscard]] QString archiveUrl(qint64 no, qint64 tim, const QString& suffix, bool thumbnail) const {
        const QString& site = m_spec.site;
        const QString& board = m_spec.board;
        // The post number picks the layout, so neighbouring posts differ. Post 100 has remainder
        // 1: on 8kun that means host index 1, the per-board path and https, while post 102 with
        // remainder 0 gets the shared file store and a URL that starts with two slashes.
        const int variant = int(no % 3);
        const QString name = QString::number(tim) + suffix;
        QString host;
        QString path;
        if (site == u"8kun") {
            if (variant == 1) {
                host = m_hosts.host(site, 1);
                path = QStringLiteral("/%1/%2/%3").arg(board, thumbnail ? u"thumb" : u"src", name);
            } else {
                host = m_hosts.host(site, 0);
                path = (thumbnail ? QStringLiteral("/file_store/thumb/") : QStringLiteral("/file_store/")) +
                       name;
            }
        } else if (site == u"endchan" || site == u"kohlchan") {
            // Files and thumbnails share one folder here, so the t_ prefix marks a thumbnail.
            host = m_hosts.host(site, 0);
            path = QStringLiteral("/.media/") + (thumbnail ? QStringLiteral("t_") : QString()) + name;
        } else {
            host = m_hosts.host(site, site == u"2chan" ? int(no % 3) : 0);
            path = QStringLiteral("/%1/%2/%3").arg(board, thumbnail ? u"thumb" : u"src", name);
        }
        const QString scheme = variant == 0                       ? QStringLiteral("//")
                               : site == u"2chan" && variant == 2 ? QStringLiteral("http://")
                                                                  : QStringLiteral("https://");
        return scheme + host + path;
    }

    // References, not copies: the hosts, facts and spec must outlive the serializer.
    const SampleMediaHosts& m_hosts;
    const SampleMediaFacts& m_facts;
    const SampleThreadSpec& m_spec;
};

// Comment bodies of filler posts: text with now and then a quote, greentext, spoiler, code or link.
QString fillerComment(SampleRandom& random, const SampleThreadSpec& spec, qint64 no, int quoteWindow) {
    QStringList lines;
    // The opening post has nothing earlier to quote, and the range for it would be empty. For
    // others the target lies from earliest up to the post just before: with a window of 50, post
    // 10100 of thread 10000 quotes 10050 to 10099, or in a quarter of cases the opening post.
    if (no > spec.no && random.chance(40)) {
        const qint64 earliest = qMax(spec.no, no - quoteWindow);
        const qint64 target = random.chance(25) ? spec.no : earliest + random.below(int(no - earliest));
        lines.append(quoteLink(target));
        if (random.chance(15))
            lines.append(quoteLink(earliest + random.below(int(no - earliest))));
    }
    if (random.chance(20))
        lines.append(QStringLiteral("<span class=\"quote\">&gt;%1</span>")
                         .arg(SampleText::escapeHtml(SampleText::sentence(random, spec.language))));
    lines.append(SampleText::escapeHtml(SampleText::paragraph(random, random.between(1, 3), spec.language)));
    // One roll settles the extra, so a comment gets at most one: 0 to 4 a spoiler, 5 to 7 a video
    // link, 8 or 9 a code block, and nothing from 10 up.
    const int extra = random.below(100);
    if (extra < 5)
        lines.append(QStringLiteral("<s>%1</s>").arg(SampleText::escapeHtml(SampleText::sentence(random))));
    else if (extra < 8)
        lines.append(
            webLink(QStringLiteral("https://www.youtube.com/watch?v=") + SampleText::videoId(random)));
    else if (extra < 10)
        lines.append(
            QStringLiteral("<pre class=\"prettyprint\">for (int i = 0; i &lt; %1; ++i)<br>    step(i);</pre>")
                .arg(random.between(2, 99)));
    return lines.join(QStringLiteral("<br>"));
}

// Makes the opening post and replyCount replies, with numbers that run on from the thread number.
// The country list is read only when flags are wanted and must then not be empty.
QList<PostDraft> fillerPosts(const SampleThreadSpec& spec, const QList<SampleMedia::Country>& countries,
                             bool withCountries) {
    SampleRandom threadRandom(spec.seed);
    const bool large = spec.style == SampleThreadStyle::Large;
    // The thread's own generator is used only here: other threads draw one step of 60 to 1800
    // seconds for all their posts, large ones keep the fixed 13.
    const int step = large ? kLargeThreadStepSeconds : threadRandom.between(60, 1800);
    QList<PostDraft> posts;
    posts.reserve(spec.replyCount + 1);
    for (int k = 0; k <= spec.replyCount; ++k) {
        // Seeding by position makes each post independent of the others: a draw added for one post
        // leaves the rest as they were, and a thread cut to its opening post still opens with the
        // same one. Within a post, each draw shifts the ones after it.
        SampleRandom random(SampleRandom::mix(spec.seed, quint64(k) + 1));
        PostDraft post;
        post.no = spec.no + k;
        post.resto = k == 0 ? 0 : spec.no;
        // The random part is less than one step, so times never run backwards. With a step of 600,
        // reply 2 falls 1200 to 1799 seconds after the opening post; in a large thread it is
        // exactly 26 seconds.
        post.time = spec.startTime + qint64(k) * step + (large || k == 0 ? 0 : random.below(step));
        if (random.chance(8)) {
            post.name = SampleText::posterName(random);
            if (random.chance(40))
                post.trip = QStringLiteral("!") + SampleText::videoId(random).left(10);
        }
        if (withCountries) {
            const auto& country = countries.at(random.below(int(countries.size())));
            post.country = QString::fromLatin1(country.code);
            post.countryName = QString::fromLatin1(country.name);
        }
        if (k == 0 && random.chance(70))
            post.sub = SampleText::escapeHtml(SampleText::threadSubject(random));
        post.com = fillerComment(random, spec, post.no, large ? 50 : 1000);
        const bool hasMedia = large ? k % kLargeThreadMediaEvery == 0 : (k == 0 || random.chance(35));
        if (hasMedia) {
            post.media = pickKind(random);
            post.fileName = SampleText::fileName(random);
            post.spoiler = random.chance(5);
            // Large threads never lose a file: hasLiveMedia would leave it out, and the image
            // count would no longer match the one catalogEntry works out by division. The test on
            // k keeps the opening post's file too.
            post.fileDeleted = !large && k > 0 && random.chance(2);
            if (random.chance(10))
                post.com.clear();
        }
        posts.append(post);
    }
    return posts;
}

// Position in the list decides everything set here, overwriting what the draft held. Text that
// names a post by its offset is therefore right only while the list keeps its order.
QList<PostDraft> numbered(const SampleThreadSpec& spec, QList<PostDraft> posts, int step) {
    for (int k = 0; k < posts.size(); ++k) {
        posts[k].no = spec.no + k;
        posts[k].resto = k == 0 ? 0 : spec.no;
        posts[k].time = spec.startTime + qint64(k) * step;
    }
    return posts;
}

PostDraft textPost(const QString& com, std::optional<Kind> media = std::nullopt,
                   const QString& fileName = {}) {
    PostDraft post;
    post.com = com;
    post.media = media;
    post.fileName = fileName;
    return post;
}

// Builds 17 posts, 100 to 116 in thread 100, that quote each other by offset. A post inserted in
// the middle shifts the later ones, so offsets that point past it have to be raised too.
QList<PostDraft> markupPosts(const SampleThreadSpec& spec) {
    SampleRandom random(spec.seed);
    const QString b = spec.board;
    const QString o = otherBoardOf(spec);
    const auto p = [&](int k) { return spec.no + k; };
    QStringList videos;
    for (int i = 0; i < 5; ++i)
        videos.append(SampleText::videoId(random));

    QList<PostDraft> posts;
    PostDraft op = textPost(
        QStringLiteral("Every way a comment can be written has a post in this thread.<br>"
                       "<b>Bold words</b>, <i>italic words</i>, <strong>strong words</strong> and "
                       "<em>emphasised words</em>.<br>"
                       "Entities: fish &amp; chips, &quot;quoted&quot;, it&#039;s, 3 &lt; 4 &gt; 2."),
        Kind::PhotoLandscape, QStringLiteral("markup-cover"));
    op.sub = QStringLiteral("Markup sampler &amp; friends");
    op.sticky = true;
    posts.append(op);
    posts.append(textPost(quoteLink(p(0)) + QStringLiteral("<br>A plain quote link to the opening post.")));
    posts.append(textPost(QStringLiteral("<span class=\"quote\">&gt;a greentext line</span><br>"
                                         "<span class=\"quote\">&gt;implying %1 was right</span><br>"
                                         "Plain text after the green lines.")
                              .arg(quoteLink(p(1)))));
    posts.append(
        textPost(QStringLiteral("<span class=\"deadlink\">&gt;&gt;789</span><br>That post is gone. "
                                "So is this board: <span class=\"deadlink\">&gt;&gt;&gt;/qq/</span>")));
    // Each arg call fills the lowest markers still open, so the order of the calls matters: after
    // the two boards, 200 and 203 go to the media thread link, 100 and 105 to the other board, and
    // 300 to the last line. These numbers lead to posts because featured threads have the same
    // numbers on each board that holds them.
    posts.append(textPost(
        QStringLiteral(
            "<a href=\"/%1/thread/%3#p%4\" class=\"quotelink\">&gt;&gt;%4</a> is in the media thread.<br>"
            "<a href=\"/%2/thread/%5#p%6\" class=\"quotelink\">&gt;&gt;&gt;/%2/%6</a> is on another "
            "board.<br>"
            "<a href=\"/%2/\" class=\"quotelink\">&gt;&gt;&gt;/%2/</a> is a whole board.<br>"
            "<a href=\"/%1/thread/%7\" class=\"quotelink\">&gt;&gt;%7</a> is a thread without a post.")
            .arg(b, o)
            .arg(SampleThreadPlanner::mediaThread)
            .arg(SampleThreadPlanner::mediaThread + 3)
            .arg(SampleThreadPlanner::markupThread)
            .arg(SampleThreadPlanner::markupThread + 5)
            .arg(SampleThreadPlanner::headersThread)));
    posts.append(textPost(QStringLiteral("Spoiler ahead: <s>the lantern was empty all along</s>.<br>"
                                         "Another one with an entity: <s>5 &lt; 7</s>")));
    posts.append(textPost(
        QStringLiteral("<pre class=\"prettyprint\">int main() {<br>    if (a &lt; b &amp;&amp; c) {<br>"
                       "        return 0;<br>    }<br>}</pre>Code above, text below.")));
    posts.append(
        textPost(QStringLiteral("<span class=\"sjis\">　┌──────────────┐<br>　│　ＳＪＩＳ　ＡＲＴ　│<br>"
                                "　└──────────────┘<br>　　 ＼　(ﾟーﾟ)　／</span>")));
    posts.append(textPost(
        QStringLiteral("Videos:<br>%1<br>%2<br>%3<br>%4<br>%5 has no preview: v is not its first key.")
            .arg(webLink(QStringLiteral("https://www.youtube.com/watch?v=") + videos[0]),
                 webLink(QStringLiteral("https://youtu.be/") + videos[1]),
                 webLink(QStringLiteral("https://www.youtube.com/shorts/") + videos[2]),
                 webLink(QStringLiteral("https://www.youtube.com/live/") + videos[3]),
                 webLink(QStringLiteral("https://www.youtube.com/watch?t=42&amp;v=") + videos[4]))));
    posts.append(textPost(
        QStringLiteral("Posts: %1<br>%2<br>Services: %3<br>%4<br>Other: %5<br>%6<br>%7")
            .arg(webLink(QStringLiteral("https://twitter.com/sample_account/status/1790000000000000001")),
                 webLink(QStringLiteral("https://x.com/sample_account/status/1790000000000000002")),
                 webLink(QStringLiteral("https://github.com/example/sample-lanterns")),
                 webLink(QStringLiteral("https://www.reddit.com/r/example/comments/abc123/")),
                 webLink(QStringLiteral("https://example.org/notes?page=2&amp;sort=new")),
                 webLink(QStringLiteral("https://example.org/a/really/long/path/that/the/site/broke/up"),
                         QStringLiteral(
                             "https://example.org/a/really/long/<wbr>path/that/the/site/<wbr>broke/up")),
                 webLink(QStringLiteral("https://www.YouTube.com/watch?v=") + videos[0],
                         QStringLiteral("a capitalised host is no video link")))));
    posts.append(textPost(
        QStringLiteral("First raw line\nSecond raw line\r\nThird raw line<br/>After a self-closing br"
                       "<br />After a spaced br<BR>After an upper-case br")));
    // The double-escaped entities must be decoded once only: one pass leaves the words of a bold
    // tag as text, a second would make it a real tag.
    posts.append(
        textPost(QStringLiteral("Escaped markup stays text: &amp;lt;b&amp;gt;not bold&amp;lt;/b&amp;gt;<br>"
                                "Apostrophes: &#39;single&#39;, &apos;named&apos;, &#039;padded&#039;<br>"
                                "Word breaks: Supercalifragi<wbr>listicexpiali<wbr>docious")));
    // The first marker appears twice, so one argument yields two links to the same post. The last
    // link uses offset 12 because this is the thirteenth post in the list, counting the opening
    // post.
    posts.append(
        textPost(QStringLiteral("Several quotes: %1 %1 %2<br>An unlinked quote with a blank: &gt;&gt; %3<br>"
                                "A raw quote: >>%4<br>This post quotes itself: %5")
                     .arg(quoteLink(p(1)), quoteLink(p(2)))
                     .arg(p(5))
                     .arg(p(4))
                     .arg(quoteLink(p(12)))));
    posts.append(
        textPost(QStringLiteral("<span class=\"mu-s\">Coloured text</span>, <u>underlined</u>, "
                                "<font color=\"red\">an old font tag</font> and "
                                "<a href=\"mailto:someone@example.org\">a mail link</a> keep their words.")));
    posts.append(textPost(QString(), Kind::Picture, QStringLiteral("file-without-comment")));
    posts.append(
        textPost(QStringLiteral("<s>%1 quoted in secret</s><br><b>bold with <i>italic</i> inside</b><br>"
                                "<i>an italic line</i>")
                     .arg(quoteLink(p(0)))));
    posts.append(textPost(QStringLiteral("Unlinked address: https://example.com/plain-text-link<br>"
                                         "This comment ends with a stray bracket <")));
    return numbered(spec, posts, 611);
}

QList<PostDraft> mediaPosts(const SampleThreadSpec& spec) {
    struct Row {
        std::optional<Kind> kind;
        const char* fileName;
        const char* com;
        bool spoiler = false;
        bool deleted = false;
    };
    // The order counts: row 10, counted from 0, is the one without a file, and the code below adds
    // a quote of row 3, the PNG, to it by index. In thread 200 that is post 210 quoting 203.
    const Row rows[] = {
        {Kind::PhotoLandscape, "hills-at-dusk", "One post per kind of file."},
        {Kind::PhotoPortrait, "tall-window", "A tall JPEG."},
        {Kind::PhotoWide, "wide-plasma", "A wide JPEG."},
        {Kind::Picture, "two-circles", "A PNG with transparent parts."},
        {Kind::Animation, "rolling-ball", "An animated GIF."},
        {Kind::WebmClip, "test-pattern", "A two-second WebM (VP9 and Opus)."},
        {Kind::Mp4Clip, "test-pattern-h264", "A two-second MP4 (H.264 and AAC)."},
        {Kind::Document, "lantern-field-notes", "A two-page PDF."},
        {Kind::PhotoWide, "hidden-surprise", "A spoilered picture.", true},
        {Kind::PhotoLandscape, "removed", "This file was deleted.", false, true},
        {std::nullopt, "", "A reply without a file."},
        {Kind::Animation, "写真_アニメ", ""},
        {Kind::WebmClip, "hidden-clip", "A spoilered video.", true},
        {Kind::PhotoPortrait,
         "an-extremely-long-file-name-written-to-see-how-the-viewer-shortens-it-in-small-boxes",
         "A file with a very long name."},
    };
    QList<PostDraft> posts;
    for (const auto& row : rows) {
        PostDraft post = textPost(QString::fromUtf8(row.com), row.kind, QString::fromUtf8(row.fileName));
        post.spoiler = row.spoiler;
        post.fileDeleted = row.deleted;
        posts.append(post);
    }
    posts[0].sub = QStringLiteral("Media sampler");
    posts[10].com += QStringLiteral("<br>") + quoteLink(spec.no + 3);
    return numbered(spec, posts, 397);
}

QList<PostDraft> headerPosts(const SampleThreadSpec& spec) {
    struct Row {
        const char* name; // nullptr: no name field
        const char* trip;
        const char* id;
        const char* capcode;
        const char* country;
        const char* countryName;
        const char* boardFlag;
        const char* flagName;
        const char* com;
    };
    // Empty strings stand for absent fields, as toJson skips them. Rows 0 and 4 are given a file
    // below by index and rows 0 and 2 a subject, so a row inserted above them would move these
    // extras.
    const Row rows[] = {
        {"Anonymous", "", "Ab3dEf9X", "", "US", "United States", "", "",
         "Names, trips, IDs, capcodes and flags."},
        {"Marigold", "!Q3vT8xKp2w", "Zx81Qq0P", "", "GB", "United Kingdom", "", "", "A name with a trip."},
        {"Kestrel", "!!aB9cD8eF7gH", "Lm4Nn2Rt", "", "DE", "Germany", "", "", "A name with a secure trip."},
        {"Anonymous", "", "Mo7Dq1Xa", "mod", "", "", "", "", "A moderator."},
        {"Juniper", "", "Ad9Mn3Ls", "admin", "", "", "", "", "An administrator with a name."},
        {"Anonymous", "", "Dv2Kp8Wq", "developer", "", "", "", "", "A developer."},
        {"Anonymous", "", "Mg5Rt6Yu", "manager", "", "", "", "", "A manager."},
        {"Anonymous", "", "Kf3Jd8Ls", "", "", "", "KN", "Frog", "A board flag without a country."},
        {"Anonymous", "", "Qw1Er2Ty", "", "JP", "Japan", "EU", "European", "A country and a board flag."},
        {"Anonymous", "", "Xx0Yy1Zz", "", "X", "Unknown Land", "", "", "A one-letter country code."},
        {"Anonymous", "", "Fi9Nn8Ll", "", "fi", "", "", "", "A lower-case country code without a name."},
        {nullptr, "", "No0Na1Me", "", "", "", "", "",
         "No name field and no time, only the site's date text."},
        {"Tom &amp; Jerry", "", "Tj4Am5Pr", "", "CA", "Canada", "", "", "A name with an entity."},
        {"Anonymous", "", "Ab3dEf9X", "", "US", "United States", "", "",
         "The opening poster again (same ID)."},
        {"Anonymous", "", "Zz9Yy8Xx", "", "", "", "ZZ", "Mystery Flag",
         "A board flag outside the emoji table."},
        {"Anonymous", "", "Pc7Pi8Ra", "", "BR", "Brazil", "PC", "Pirate", "Another flag pair."},
    };
    QList<PostDraft> posts;
    for (const auto& row : rows) {
        PostDraft post = textPost(QString::fromUtf8(row.com));
        post.name = row.name ? std::optional<QString>(QString::fromUtf8(row.name)) : std::nullopt;
        // A missing name also withholds the time field; numbered still sets a time, from which the
        // date text is made.
        post.sendTime = row.name != nullptr;
        post.trip = QString::fromUtf8(row.trip);
        post.id = QString::fromUtf8(row.id);
        post.capcode = QString::fromUtf8(row.capcode);
        post.country = QString::fromUtf8(row.country);
        post.countryName = QString::fromUtf8(row.countryName);
        post.boardFlag = QString::fromUtf8(row.boardFlag);
        post.flagName = QString::fromUtf8(row.flagName);
        posts.append(post);
    }
    posts[0].sub = QStringLiteral("Poster headers");
    posts[0].media = Kind::PhotoPortrait;
    posts[0].fileName = QStringLiteral("portrait");
    posts[2].sub = QStringLiteral("A reply with a subject");
    posts[4].media = Kind::PhotoLandscape;
    posts[4].fileName = QStringLiteral("admin-photo");
    return numbered(spec, posts, 173);
}

// Returns at least the opening post, which posts() and the branches below index without a check.
// Only filler threads show country flags by board; the fixed lists ignore both that setting and
// the reply count.
QList<PostDraft> draftsOf(const SampleThreadSpec& spec) {
    const auto& countries = SampleMedia::countries();
    const SampleBoard* board = SampleBoards::find(spec.site, spec.board);
    const bool withCountries = board != nullptr && board->countryFlags;
    switch (spec.style) {
    case SampleThreadStyle::Markup:
        return markupPosts(spec);
    case SampleThreadStyle::Media:
        return mediaPosts(spec);
    case SampleThreadStyle::Headers:
        return headerPosts(spec);
    case SampleThreadStyle::Archived: {
        auto posts = fillerPosts(spec, countries, withCountries);
        posts[0].closed = true;
        posts[0].archived = true;
        posts[0].sub = QStringLiteral("An archived thread");
        return posts;
    }
    case SampleThreadStyle::BumpLimit: {
        auto posts = fillerPosts(spec, countries, withCountries);
        posts[0].bumpLimit = true;
        posts[0].sub = QStringLiteral("Past the bump limit");
        return posts;
    }
    case SampleThreadStyle::Regular:
    case SampleThreadStyle::Large:
        break;
    }
    return fillerPosts(spec, countries, withCountries);
}

// Looks at the finished JSON, where addMedia always writes tim. In the media thread, 13 replies
// minus the deleted file and the one without a file give 11.
bool hasLiveMedia(const boost::json::object& post) {
    const auto* deleted = post.if_contains("filedeleted");
    return post.contains("tim") && !(deleted != nullptr && deleted->is_int64() && deleted->get_int64() == 1);
}

} // namespace

SampleThreadWriter::SampleThreadWriter(SampleMediaHosts hosts, SampleMediaFacts facts)
    : m_hosts(std::move(hosts))
    , m_facts(std::move(facts)) {}

boost::json::array SampleThreadWriter::posts(const SampleThreadSpec& spec) const {
    QList<PostDraft> drafts = draftsOf(spec);
    // Filler builders do not look at the spec's sticky flag, so it is merged in here, without
    // clearing one that a builder has set.
    drafts[0].sticky = drafts[0].sticky || spec.sticky;
    const PostSerializer serializer(m_hosts, m_facts, spec);
    boost::json::array posts;
    posts.reserve(size_t(drafts.size()));
    for (const auto& draft : drafts)
        posts.push_back(serializer.toJson(draft));
    // The opening post carries the thread's counts in threads as in catalogs.
    qint64 images = 0;
    for (size_t i = 1; i < posts.size(); ++i)
        images += hasLiveMedia(posts[i].as_object()) ? 1 : 0;
    const auto& last = posts.back().as_object();
    // Falls back to the opening post's time when the last post sends none. The value is copied
    // because the keys added below can move the opening post's storage, and in a one-post thread
    // the last post is that same object.
    const boost::json::value lastModified =
        last.contains("time") ? last.at("time") : posts[0].as_object().at("time");
    auto& op = posts[0].as_object();
    op["replies"] = qint64(posts.size()) - 1;
    op["images"] = images;
    op["last_modified"] = lastModified;
    return posts;
}

boost::json::object SampleThreadWriter::catalogEntry(const SampleThreadSpec& spec) const {
    if (spec.style != SampleThreadStyle::Large)
        return posts(spec).at(0).as_object();
    // Counted, not generated: a catalog of the bench board must not build 11,500 posts.
    SampleThreadSpec opening = spec;
    // With no replies, posts() makes only the opening post, which comes out as in the full thread
    // since its generator depends on seed and position. The counts it stores describe a one-post
    // thread and are replaced below.
    opening.replyCount = 0;
    boost::json::object op = posts(opening).at(0).as_object();
    op["replies"] = spec.replyCount;
    // Whole division matches the generated files: 9999 replies have one at 5, 10 and so on to
    // 9995, which makes 1999. The file on the opening post is not counted.
    op["images"] = spec.replyCount / kLargeThreadMediaEvery;
    // The time of the last post, since large threads add no random part: 9999 replies end 129987
    // seconds after the start.
    op["last_modified"] = spec.startTime + qint64(spec.replyCount) * kLargeThreadStepSeconds;
    return op;
}
