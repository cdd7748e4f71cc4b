/*
 * Checks the rules that turn outside text into a file name, a media kind, a destination path, a
 * size text or a new id. Qt Test runs a slot ending in _data first and then the slot of the same
 * name once per row; QFETCH finds each column by its name, so names and types must match in both.
 * The rows hold the rules, and the bodies compare one call with the expected column. The sanitize
 * slot also holds each result against the host's own name check and byte limit, so the two sides
 * cannot drift apart.
 */
#include "host/newfilewriter.h"
#include "ui/downloads/downloadnaming.h"

#include <QRegularExpression>
#include <QTest>
#include <limits>

// The naming rules of the downloads queue as tables.
class TstDownloadNaming : public QObject {
    Q_OBJECT

private slots:
    void sanitize_data();
    void sanitize();
    void nameFromUrl_data();
    void nameFromUrl();
    void mediaKind_data();
    void mediaKind();
    void destPath_data();
    void destPath();
    void bytes_data();
    void bytes();
    void ids();
};

void TstDownloadNaming::sanitize_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "cat.jpg"
                           << "cat.jpg";
    QTest::newRow("reserved device name") << "con.txt"
                                          << "_con.txt";
    QTest::newRow("device name any case, no extension") << "Lpt9"
                                                        << "_Lpt9";
    // The text before the first dot decides, not the text before the last one: "aux.tar.gz" is
    // tested as "aux", while "console" merely begins like a device name and stays.
    QTest::newRow("device name only before the first dot") << "aux.tar.gz"
                                                           << "_aux.tar.gz";
    QTest::newRow("not a device name") << "console.txt"
                                       << "console.txt";
    QTest::newRow("separators and colon") << "a/b:c"
                                          << "a_b_c";
    QTest::newRow("every reserved character") << "<>:\"/\\|?*"
                                              << "_________";
    // The literal is split because a hex escape takes as many hex digits as follow it: "\x01b"
    // would be one character. The tab becomes "_" and not a space, so control characters are
    // replaced before white space is collapsed.
    QTest::newRow("control characters") << QString("a\x01"
                                                   "b\tc")
                                        << "a_b_c";
    QTest::newRow("only dots") << "..."
                               << "download";
    QTest::newRow("trailing dots and spaces") << "  name. . ..  "
                                              << "name";
    QTest::newRow("white space runs") << "a   b\u00a0\u00a0c"
                                      << "a b c";
    QTest::newRow("empty") << ""
                           << "download";
    QTest::newRow("blank") << "   "
                           << "download";
    QTest::newRow("unicode kept") << "日本語 ファイル.png"
                                  << "日本語 ファイル.png";
    // Names sent by strangers.
    QTest::newRow("dot and space") << ". ."
                                   << "download";
    QTest::newRow("dots around a space") << ".. ."
                                         << "download";
    // The slashes turn into "_" first, giving ".._.._x"; the leading dots then give way to
    // "download.", and the dots further in can stay because they no longer lead the name.
    QTest::newRow("parent folders") << "../../x"
                                    << "download._.._x";
    QTest::newRow("backslash") << "a\\b"
                               << "a_b";
    QTest::newRow("shell start-up file") << ".bashrc"
                                         << "download.bashrc";
    QTest::newRow("only an extension") << ".jpg"
                                       << "download.jpg";
    QTest::newRow("dots and spaces before an extension") << ". ..jpg"
                                                         << "download.jpg";
    // The length 7 is passed because the text holds a NUL; without it the conversion would stop
    // after "a".
    QTest::newRow("NUL") << QString::fromUtf16(u"a\0b.png", 7) << "a_b.png";
    QTest::newRow("delete and C1 controls") << "a\x7f"
                                               "b\u0085c"
                                            << "a_b_c";
    QTest::newRow("right-to-left override") << "photo\u202Egpj.exe"
                                            << "photo_gpj.exe";
    QTest::newRow("isolates and zero-width marks") << "\u2067a\u200Bb\u2069\u200F.png"
                                                   << "_a_b__.png";
    // QStringLiteral keeps the leading byte order mark. A plain literal would go through the UTF-8
    // conversion, which drops a mark at the start, and the row would test nothing.
    QTest::newRow("Arabic letter mark and byte order mark") << QStringLiteral("\uFEFFa\u061Cb") << "_a_b";
    // The long rows work to 243 bytes of UTF-8: 239 letters and the 4 bytes of ".jpg". The stem is
    // shortened and the extension kept.
    QTest::newRow("long name keeps its extension")
        << QString(300, u'a') + ".jpg" << QString(239, u'a') + ".jpg";
    // Each character takes 3 bytes, so 79 of them and ".png" make 241; one more would make 244.
    // The limit counts bytes, not characters.
    QTest::newRow("long name cut between characters")
        << QString(100, u'日') + ".png" << QString(79, u'日') + ".png";
    // Each of these takes 4 bytes and two UTF-16 units: 59 with ".gif" make 240 bytes and 60 would
    // make 244. A cut inside a pair would leave half a character.
    QTest::newRow("long name cut between surrogate pairs")
        << QStringLiteral("😀").repeated(100) + ".gif" << QStringLiteral("😀").repeated(59) + ".gif";
    // An extension this long cannot be kept whole, so the end of the name is cut: 9 bytes of
    // "download." and 234 letters make 243.
    QTest::newRow("long extension is part of the name")
        << "." + QString(300, u'x') << "download." + QString(234, u'x');
    // The cut at 239 bytes leaves 238 letters and a dot. That dot has to go as well before ".jpg"
    // is put back, so trimming is needed after the cut and not just before it.
    QTest::newRow("long name ending in dots once cut")
        << QString(238, u'a') + ". . . . . . . . .x.jpg" << QString(238, u'a') + ".jpg";
}

// Whatever comes in, the result is one plain, visible name that fits a file system together with
// a number and ".part".
void TstDownloadNaming::sanitize() {
    QFETCH(QString, name);
    QFETCH(QString, expected);
    const QString safe = sanitizeFileName(name);
    QCOMPARE(safe, expected);
    // These checks run on each row besides the exact comparison, so a new row with a wrong
    // expected value still cannot pass with a name the host would refuse.
    QVERIFY(newfilewriter::isPlainFileName(safe));
    QVERIFY(!safe.startsWith(u'.') && !safe.endsWith(u'.') && !safe.endsWith(u' '));
    QVERIFY(safe.toUtf8().size() <= newfilewriter::maxNameBytes);
}

void TstDownloadNaming::nameFromUrl_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("expected");
    QTest::newRow("last path part") << "https://i.example/g/1700000000000.jpg"
                                    << "1700000000000.jpg";
    QTest::newRow("query and fragment dropped") << "https://i.example/a/b.webm?x=1#t"
                                                << "b.webm";
    QTest::newRow("trailing slash skipped") << "https://i.example/a/b/"
                                            << "b";
    QTest::newRow("kept encoded") << "https://i.example/my%20file.png"
                                  << "my%20file.png";
    QTest::newRow("space encoded as a URL parser does") << "https://i.example/my file.png"
                                                        << "my%20file.png";
    QTest::newRow("no path part") << "https://i.example/"
                                  << "download";
    // With no slash after the host there is no path to take a part from, and the host itself is
    // the name. The row above, with the slash, has an empty path part and gets the fallback.
    QTest::newRow("host only") << "https://i.example"
                               << "i.example";
    QTest::newRow("not a URL") << "just/some/name.gif?x"
                               << "name.gif";
    QTest::newRow("not a URL, ends in slash") << "nothing/"
                                              << "download";
    QTest::newRow("empty") << ""
                           << "download";
}

void TstDownloadNaming::nameFromUrl() {
    QFETCH(QString, url);
    QFETCH(QString, expected);
    QCOMPARE(fileNameFromUrl(url), expected);
}

void TstDownloadNaming::mediaKind_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("image") << "a.JPEG"
                           << "image";
    QTest::newRow("gif") << "a.gif"
                         << "image";
    QTest::newRow("video") << "a.b.m4v"
                           << "video";
    QTest::newRow("webm") << "clip.WebM"
                          << "video";
    QTest::newRow("other") << "doc.pdf"
                           << "other";
    QTest::newRow("dot at the end") << "name."
                                    << "other";
    // No dot gives an empty kind, not "other": the caller can tell "nothing known" from "known to
    // be neither" and look elsewhere.
    QTest::newRow("no dot") << "README"
                            << "";
    // The text after the last dot is "jpg?x=1", which matches no extension; a query is not taken
    // off here.
    QTest::newRow("url with query") << "https://x.example/a.jpg?x=1"
                                    << "other";
}

void TstDownloadNaming::mediaKind() {
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(mediaKindFromName(text), expected);
}

void TstDownloadNaming::destPath_data() {
    QTest::addColumn<QVariant>("directory");
    QTest::addColumn<bool>("sortByType");
    QTest::addColumn<QString>("imagesFolder");
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("defaultFolder");
    QTest::addColumn<QString>("expected");
    const QString fallback = defaultDownloadsFolder("/home/me/Downloads");
    QTest::newRow("default folder, sorted")
        << QVariant() << true << "Images"
        << "image" << fallback << "/home/me/Downloads/Ostrivane/Images/a_b.jpg";
    QTest::newRow("blank folder counts as none")
        << QVariant("   ") << true << "Images"
        << "video" << fallback << "/home/me/Downloads/Ostrivane/Videos/a_b.jpg";
    QTest::newRow("chosen folder, trimmed") << QVariant(" /media/x ") << true << "Images"
                                            << "other" << fallback << "/media/x/Other/a_b.jpg";
    QTest::newRow("not sorted") << QVariant("/media/x") << false << "Images"
                                << "image" << fallback << "/media/x/a_b.jpg";
    // A blank type folder falls back to "Images", so sorting goes on and the file does not land in
    // the parent folder.
    QTest::newRow("cleared images folder") << QVariant("/media/x") << true << "  "
                                           << "image" << fallback << "/media/x/Images/a_b.jpg";
    // A slash in the folder setting makes a nested folder, unlike a slash in the file name, which
    // becomes "_".
    QTest::newRow("nested type folder") << QVariant("/media/x") << true << "pics/new"
                                        << "image" << fallback << "/media/x/pics/new/a_b.jpg";
    // With neither a chosen nor a default folder the bare name comes back, without the type folder
    // although sorting is on.
    QTest::newRow("no folder at all") << QVariant() << true << "Images"
                                      << "image" << QString() << "a_b.jpg";
}

void TstDownloadNaming::destPath() {
    QFETCH(QVariant, directory);
    QFETCH(bool, sortByType);
    QFETCH(QString, imagesFolder);
    QFETCH(QString, kind);
    QFETCH(QString, defaultFolder);
    QFETCH(QString, expected);
    DownloadFolderRules rules;
    rules.directory = directory;
    rules.sortByType = sortByType;
    rules.imagesFolder = imagesFolder;
    // The raw name goes in and "a_b.jpg" comes out in each row: the path builder cleans the name
    // itself and callers need not.
    QCOMPARE(buildDestPath("a/b.jpg", kind, rules, defaultFolder), expected);
}

void TstDownloadNaming::bytes_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "0 B";
    QTest::newRow("negative") << -5.0 << "0 B";
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << "0 B";
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity() << "0 B";
    QTest::newRow("bytes") << 512.0 << "512 B";
    QTest::newRow("just under a KB") << 1023.0 << "1023 B";
    QTest::newRow("one and a half KB") << 1536.0 << "1.5 KB";
    QTest::newRow("ten MB") << 10.0 * 1024 * 1024 << "10 MB";
    // The number of decimals is chosen before rounding: 9.96 is below 10 and gets one decimal,
    // which rounds to "10.0", while exactly 10 is shown without any.
    QTest::newRow("9.95 MB rounds") << 9.96 * 1024 * 1024 << "10.0 MB";
    // TB is the last unit, so larger values just grow: 3 * 1024 TB is "3072 TB". The leading 3.0
    // keeps the product in double, where an int would overflow.
    QTest::newRow("largest unit") << 3.0 * 1024 * 1024 * 1024 * 1024 * 1024 << "3072 TB";
}

void TstDownloadNaming::bytes() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(formatBytes(value), expected);
}

void TstDownloadNaming::ids() {
    // The fixed 4 is the version of a random UUID and [89ab] its variant. The anchors rule out
    // braces around the id, and the classes rule out capitals.
    const QRegularExpression uuid("^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$");
    const QString first = newDownloadId();
    QVERIFY2(uuid.match(first).hasMatch(), qPrintable(first));
    QVERIFY(newDownloadId() != first);
}

// Runs without a GUI application, so no display is needed.
QTEST_GUILESS_MAIN(TstDownloadNaming)
#include "tst_downloadnaming.moc"
