// The command palette's speed with the real QML offscreen, with 2,000 boards in the loaded list and
// 500 threads in the reading history: (a) the time from a keystroke in the palette's input to the
// frame showing the new entries (median and slowest 1 %, goal under 8 ms); (b) the time from
// opening the palette to its first frame, the first time (goal under 50 ms) and later (goal under
// 16.7 ms).
//
//   bench_palette [--rounds N]
#include "benchsupport.h"
#include "framestats.h"

#include "app/uiroot.h"
#include "host/host.h"
#include "sites/catalogstore.h"
#include "ui/library/history/historystore.h"
#include "ui/reading/palette/commandpalette.h"
#include "ui/reading/palette/paletteentrylistmodel.h"
#include "ui/settings/settingsstore.h"
#include "ui/viewstate/overlaystore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHttpServer>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <cstdio>

namespace {

// Used twice: boardList() makes this many boards, and run() waits until the catalog store holds
// exactly this many before it times anything.
constexpr int boardCount = 2000;
constexpr int historyCount = 500;

// Both the test data and the typed queries come from these words. Keep them in lower-case a to z:
// the typing loop turns a letter into its key code by its distance from 'a'.
const QStringList kWords = {"technology", "science",    "anime",       "music",    "film",
                            "history",    "travel",     "cooking",     "fitness",  "games",
                            "comics",     "literature", "photography", "sports",   "politics",
                            "weapons",    "fashion",    "automotive",  "outdoors", "retro"};

// Board names are three letters plus the index, so they stay unique although the words repeat
// every 20 boards. Board 27 takes word 7, "cooking", and word 27 / 7 = 3, "music": its name is
// "coo27" and its title "cooking and music 27".
QByteArray boardList() {
    QJsonArray boards;
    for (int i = 0; i < boardCount; ++i)
        boards.append(
            QJsonObject{{"board", QStringLiteral("%1%2").arg(kWords.at(i % kWords.size()).left(3)).arg(i)},
                        {"title", QStringLiteral("%1 and %2 %3")
                                      .arg(kWords.at(i % kWords.size()), kWords.at((i / 7) % kWords.size()))
                                      .arg(i)},
                        {"ws_board", 1}});
    return QJsonDocument(QJsonObject{{"boards", boards}}).toJson(QJsonDocument::Compact);
}

// An app-data file whose history holds 500 threads with titles made of the same words.
bool seedHistory(const QTemporaryDir& dir) {
    QJsonArray entries;
    // The strides 3 and 5 pair the words differently from the board titles: entry 7 takes words 21
    // % 20 = 1 and 35 % 20 = 15, "science" and "weapons". Timestamps step back one minute per
    // entry, so the list runs from newest to oldest.
    for (int i = 0; i < historyCount; ++i)
        entries.append(QJsonObject{
            {"boardId", QStringLiteral("%1%2").arg(kWords.at(i % kWords.size()).left(3)).arg(i)},
            {"threadNo", 100000 + i},
            {"title", QStringLiteral("A thread about %1, %2 and more (%3)")
                          .arg(kWords.at((i * 3) % kWords.size()), kWords.at((i * 5) % kWords.size()))
                          .arg(i)},
            {"timestamp", 1'700'000'000'000 - qint64(i) * 60'000}});
    // The store's envelope goes into the file as a string, so it is JSON encoded inside JSON.
    const QJsonObject envelope{{"state", QJsonObject{{"entries", entries}}}, {"version", 0}};
    const QJsonObject file{
        {HistoryStore::storeName, QString::fromUtf8(QJsonDocument(envelope).toJson(QJsonDocument::Compact))}};
    QFile out(QDir(dir.path()).filePath(QStringLiteral("app-data.json")));
    // False when the file cannot be opened or written, which ends run() with an empty result. The
    // file closes on return, so its content is written out before run() creates the Host.
    return out.open(QIODevice::WriteOnly) && out.write(QJsonDocument(file).toJson()) > 0;
}

struct Server {
    QHttpServer http;
    QByteArray boards = boardList();
    quint16 port = 0;

    Server() {
        http.route("/api/auth/token", [] {
            return QHttpServerResponse("application/json", R"({"token":"bench","expiresIn":3600})");
        });
        // The board list is serialised once, when the server is built, so a request just sends
        // ready bytes. Other paths get an immediate 404 with an empty object.
        http.setMissingHandler([this](const QHttpServerRequest& request, QHttpServerResponder&& responder) {
            if (request.url().path() == "/api/boards.json")
                responder.write(boards, "application/json");
            else
                responder.write("{}", "application/json", QHttpServerResponder::StatusCode::NotFound);
        });
        // Port 0 lets the system pick a free port; origin() puts the chosen one into the
        // endpoints.
        port = http.listen(QHostAddress::LocalHost, 0);
    }
    [[nodiscard]] QString origin() const { return QStringLiteral("http://127.0.0.1:%1").arg(port); }
};

// Delivers the key straight to the window and returns once it is handled, so the time taken counts
// towards the frame being measured. The window passes keys to its focused item, which is why run()
// waits for the palette's input first. Letters need their text to be inserted; Backspace works by
// its key code alone.
void press(QQuickWindow& window, int key, const QString& text = {}) {
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QGuiApplication::sendEvent(&window, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QGuiApplication::sendEvent(&window, &up);
}

struct Result {
    QList<double> keystrokes;
    // Stays -1 when run() stops before the first opening, or when that opening got no frame in
    // time.
    double firstOpenMs = -1;
    QList<double> laterOpens;
    int lastEntries = 0;
};

// Seeds the history, starts the whole UI against the local server, waits until settings, history
// and boards are loaded, then times openings and keystrokes. A set-up step that fails returns the
// result as it stands, and main() turns missing keystrokes into a failing exit code.
Result run(Server& server, int rounds) {
    Result result;
    // Declared before the Host, so the directory is removed after the Host is gone.
    QTemporaryDir data;
    if (!seedHistory(data))
        return result;
    Host host(loopbackEndpoints(server.origin()), data.path());
    QQuickWindow window;
    window.resize(1200, 800);
    UiRoot root(host, &window, QStringLiteral("/settings"));
    auto* settings = root.store<SettingsStore>();
    auto* history = root.store<HistoryStore>();
    auto* catalog = root.store<CatalogStore>();
    if (!waitFor([&] { return settings->hasHydrated() && history->isLoadFinished(); }))
        return result;
    if (!root.start())
        return result;
    root.rootItem()->setSize(window.size());
    window.show();
    waitFor([&] { return window.isExposed(); });
    if (!waitFor([&] { return catalog->boardsLoaded() && catalog->boardList().size() == boardCount; }))
        return result;
    // A condition that is never true makes waitFor() a plain pause with the event loop running.
    // Work left over from start-up finishes here and does not fall into the first opening.
    waitFor([] { return false; }, 300);

    auto* overlays = root.store<OverlayStore>();
    auto* palette = root.store<CommandPalette>();
    FrameClock frames(window);
    // Timed outside the loop because it can happen just once per process run. Round 0 then types
    // into this open palette, so 5 rounds give one first opening and four later ones.
    result.firstOpenMs = frames.time([&] { overlays->openCommandPalette(); });
    for (int round = 0; round < rounds; ++round) {
        if (round > 0)
            result.laterOpens << frames.time([&] { overlays->openCommandPalette(); });
        if (!waitFor([&] {
                return window.activeFocusItem() != nullptr &&
                       window.activeFocusItem()->objectName() == u"paletteInput";
            }))
            return result;
        // Each word typed, then erased: every keystroke changes the entries.
        for (const QString& word : kWords) {
            // One sample per letter typed and one per letter erased: "film" gives 8, and the 20
            // words with their 141 letters give 282 per round. For 's' the key is Key_A + 18,
            // which is Key_S.
            for (const QChar c : word)
                result.keystrokes << frames.time(
                    [&] { press(window, Qt::Key_A + (c.unicode() - 'a'), QString(c)); });
            result.lastEntries = palette->entries()->rowCount();
            for (qsizetype i = 0; i < word.size(); ++i)
                result.keystrokes << frames.time([&] { press(window, Qt::Key_Backspace); });
        }
        // The closing frame is waited for but not recorded, and the short pause lets its clean-up
        // run before the next opening is timed.
        frames.time([&] { overlays->closeCommandPalette(); });
        waitFor([] { return false; }, 20);
    }
    return result;
}

} // namespace

int main(int argc, char** argv) {
    // Must come before the application object, which reads the platform setting as it is
    // constructed.
    useImmediateFrames();
    QGuiApplication app(argc, argv);
    int rounds = 5;
    const QStringList args = app.arguments();
    // A missing or non-numeric value cannot give zero rounds: toInt() yields 0 for "abc", and
    // max() raises it to 1.
    if (const auto at = args.indexOf("--rounds"); at > 0 && at + 1 < args.size())
        rounds = std::max(1, args.at(at + 1).toInt());
    UiRoot::registerQmlTypes();
    Server server;
    const Result r = run(server, rounds);
    std::printf("command palette, 1200 x 800 offscreen (%s), %d boards, %d history entries\n",
                qPrintable(QGuiApplication::platformName()), boardCount, historyCount);
    std::printf(
        "  (a) keystroke to frame: %lld keystrokes, median %.2f ms, slowest 1%% %.2f ms (goal under 8 ms)\n",
        qint64(r.keystrokes.size()), percentile(r.keystrokes, 0.5), percentile(r.keystrokes, 0.99));
    // The percentile at 1.0 picks the last sorted sample, the slowest. With --rounds 1 there are
    // no later openings, and percentile() gives 0 for both figures.
    std::printf("  (b) opening to first frame: first %.2f ms (goal under 50 ms), later median %.2f ms, "
                "slowest %.2f ms (goal under 16.7 ms)\n",
                r.firstOpenMs, percentile(r.laterOpens, 0.5), percentile(r.laterOpens, 1.0));
    return r.keystrokes.isEmpty() ? 1 : 0;
}
