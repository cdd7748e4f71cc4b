// The settings store on a real Host and HostBridge: defaults, merge on load (defaults
// repair, normalisation, hydration), the normalisers, the actions and what is saved.
#include "settingstesthelpers.h"

#include "storage/persistedstore.h"
#include "ui/settings/settingsstore.h"

#include <QMetaProperty>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

using namespace settingstest;

namespace {

// The order matters, since it is compared with savedKeys() and with the keys of the saved JSON.
// hasHydrated must stay first: it is run-time state, and mid(1) cuts it off to leave the 36 saved
// keys of these 37.
const QStringList kTableKeys{"hasHydrated",
                             "defaultsRevision",
                             "theme",
                             "accentColor",
                             "trueBlackMode",
                             "showNsfw",
                             "blurNsfw",
                             "textOnlyMode",
                             "fontScale",
                             "lineHeight",
                             "fontDesign",
                             "autoplayVideos",
                             "autoplayGifs",
                             "playVideoWithAudio",
                             "showLinkPreviews",
                             "autoTranslatePosts",
                             "translationTargetLanguage",
                             "highlightGets",
                             "showThreadLifetime",
                             "showThreadMinimap",
                             "showThreadScrollButtons",
                             "reduceMotion",
                             "autoSaveDyingThreads",
                             "thumbnailOnRight",
                             "restoreNavigation",
                             "defaultBoardViewMode",
                             "defaultThreadViewMode",
                             "favoriteBoards",
                             "catalogPaneWidth",
                             "useTriPaneLayout",
                             "sidebarCollapsed",
                             "selectedSource",
                             "downloadsDirectory",
                             "downloadsSortByType",
                             "downloadsImagesFolder",
                             "downloadsVideosFolder",
                             "downloadsOtherFolder"};

// The defaults of the table, saved keys only, in table order.
const char* kDefaultsJson =
    R"({"defaultsRevision":2,"theme":"dark","accentColor":"blue","trueBlackMode":false,"showNsfw":false,)"
    R"("blurNsfw":true,"textOnlyMode":false,"fontScale":1,"lineHeight":1.5E0,"fontDesign":"system",)"
    R"("autoplayVideos":false,"autoplayGifs":true,"playVideoWithAudio":false,"showLinkPreviews":true,)"
    R"("autoTranslatePosts":false,"translationTargetLanguage":"system","highlightGets":false,)"
    R"("showThreadLifetime":false,"showThreadMinimap":false,"showThreadScrollButtons":false,)"
    R"("reduceMotion":false,"autoSaveDyingThreads":false,"thumbnailOnRight":false,"restoreNavigation":false,)"
    R"("defaultBoardViewMode":"catalog","defaultThreadViewMode":"normal","favoriteBoards":["v","g","a","co","tv"],)"
    R"("catalogPaneWidth":480,"useTriPaneLayout":true,"sidebarCollapsed":false,"selectedSource":"4chan",)"
    R"("downloadsDirectory":null,"downloadsSortByType":true,"downloadsImagesFolder":"Images",)"
    R"("downloadsVideosFolder":"Videos","downloadsOtherFolder":"Other"})";

// A store over a data directory whose app-data.json holds the given settings entry (none if null).
struct Loaded {
    // The file is written before the Run is built over the directory, so the store finds it when
    // it loads. A null entry writes no file at all; the text "null" is an entry like any other.
    Loaded(const QTemporaryDir& dir, const QString& entry) {
        if (!entry.isNull())
            QVERIFY(writeAll(QDir(dir.path()).filePath("app-data.json"), appDataWithSettings(entry)));
        run = std::make_unique<Run>(dir.path());
        // The store gets a bare pointer to the run's adapter, so the run has to outlive it.
        store = std::make_unique<SettingsStore>(run->adapter.get());
    }
    // The store goes first because it still points at the adapter inside the run. Ending the run
    // then writes out what is pending, which the tests that reopen the directory rely on.
    ~Loaded() {
        store.reset();
        run.reset();
    }
    std::unique_ptr<Run> run;
    std::unique_ptr<SettingsStore> store;
};

// A value of the property's type that differs from `current` and that every setter stores as given
// (the text is one that each normaliser keeps). Whole and fractional numbers both occur.
QVariant anotherValue(QMetaType type, const QVariant& current) {
    switch (type.id()) {
    case QMetaType::Bool:
        return !current.toBool();
    case QMetaType::Int:
        return current.toInt() + 2;
    case QMetaType::Double:
        // Starting from the defaults, fontScale goes from 1 to 3 and lineHeight from 1.5 to 3.5,
        // which covers both ways a number can be saved.
        return current.toDouble() + 2;
    case QMetaType::QString:
        // Both view-mode normalisers know this word, and the language normaliser finds no
        // separator to cut at. It also differs from the defaults "catalog", "normal" and "system".
        return QStringLiteral("gallery");
    case QMetaType::QStringList:
        return current.toStringList() << QStringLiteral("b");
    case QMetaType::QVariant:
        // A property of type QVariant can be null or text, as downloadsDirectory is; its default
        // is null, so a text is a change.
        return QStringLiteral("/home/me/Downloads");
    default:
        // An invalid value for a type not handled above. The caller checks isValid(), so a
        // property of a new type fails there until it gets a case here.
        return {};
    }
}

} // namespace

// Tests that touch the disk use a temporary directory of their own, so they do not depend on each
// other. The usual course is to build a Loaded, wait for hydration, act on the store and then
// compare its getters with the entry in storage.
class TestSettingsStore : public QObject {
    Q_OBJECT

private slots:
    void propertiesAreNamedAsTheKeys() {
        const QMetaObject& meta = SettingsStore::staticMetaObject;
        for (const QString& key : kTableKeys) {
            // The meta-object is searched by the same text that serves as JSON key, so renaming a
            // property without its key, or the reverse, fails here.
            const int index = meta.indexOfProperty(key.toLatin1().constData());
            QVERIFY2(index >= 0, qPrintable(key));
            const QMetaProperty property = meta.property(index);
            QVERIFY2(property.isReadable() && property.hasNotifySignal(), qPrintable(key));
            // For the key "theme" the signal has to be called "themeChanged". The store's naming
            // is uniform, and this keeps it so.
            QCOMPARE(property.notifySignal().name(), (key + QStringLiteral("Changed")).toLatin1());
        }
        QCOMPARE(SettingsStore::savedKeys(), kTableKeys.mid(1));
        QCOMPARE(SettingsStore::savedKeys().size(), 36);
        QCOMPARE(keysOf(SettingsStore::defaults()), kTableKeys.mid(1));
        // Comparing the dumped text checks the order of the keys and the way numbers are written
        // as well as the values, for example 1 for fontScale but 1.5E0 for lineHeight.
        QCOMPARE(dump(SettingsStore::defaults()), std::string(kDefaultsJson));
    }

    void firstRunWithNothingStored() {
        QTemporaryDir dir;
        Loaded loaded(dir, QString());
        SettingsStore& store = *loaded.store;
        // The spy is attached before the wait. Hydration is not finished when the constructor
        // returns, so the signal can still be caught.
        QSignalSpy hydrated(&store, &SettingsStore::hasHydratedChanged);
        QVERIFY(!store.hasHydrated());
        QVERIFY(waitHydrated(store));
        QCOMPARE(hydrated.count(), 1);
        QCOMPARE(store.defaultsRevision(), 2);
        QCOMPARE(store.theme(), QStringLiteral("dark"));
        QCOMPARE(store.favoriteBoards(), (QStringList{"v", "g", "a", "co", "tv"}));
        QVERIFY(store.downloadsDirectory().isNull());
        QCOMPARE(store.fontScale(), 1.0);
        QCOMPARE(store.lineHeight(), 1.5);
        QCOMPARE(store.catalogPaneWidth(), 480.0);
        boost::json::object saved = store.savedState();
        QCOMPARE(dump(saved), std::string(kDefaultsJson));
        // The merge writes nothing back.
        QVERIFY(loaded.run->storedEntry().is_null());
        QCOMPARE(store.savesIssued(), 0);
    }

    void savedEnvelope() {
        QTemporaryDir dir;
        Loaded loaded(dir, QString());
        SettingsStore& store = *loaded.store;
        QVERIFY(waitHydrated(store));
        // Any setter saves the whole state, not just the changed field, so this one call is enough
        // to inspect the full envelope.
        store.setTheme(QStringLiteral("light"));
        const auto entry = loaded.run->storedEntry();
        QVERIFY(entry.is_object());
        QCOMPARE(keysOf(entry.get_object()), (QStringList{"state", "version"}));
        // The envelope's version is separate from defaultsRevision inside the state. A different
        // version makes the load ignore the state, as foreignVersionIsIgnoredThenOverwritten
        // shows.
        QCOMPARE(entry.at("version"), boost::json::value(0));
        const auto& state = entry.at("state").get_object();
        QCOMPARE(keysOf(state), kTableKeys.mid(1)); // 36 keys in table order, no hasHydrated
        QCOMPARE(state.at("theme"), boost::json::value("light"));
    }

    // A row lists just the keys it is about; mergeOnLoad compares those and leaves the rest alone.
    // Both columns hold JSON text, so a row can show a value of the wrong type.
    void mergeOnLoad_data() {
        QTest::addColumn<QString>("stored");   // the stored "state" object
        QTest::addColumn<QString>("expected"); // key -> expected value after the merge

        // A null QString, not an empty one: mergeOnLoad passes it on as null and no file is
        // written.
        QTest::newRow("nothing stored is the defaults")
            << QString()
            << R"({"defaultsRevision":2,"autoplayVideos":false,"showThreadLifetime":false,"theme":"dark"})";
        // Without a revision the entry counts as older than 2. A stored true for autoplayVideos is
        // then turned off, while the true for showThreadMinimap is respected.
        QTest::newRow("no revision: autoplay true off, minimap true kept, missing ones off")
            << R"({"autoplayVideos":true,"showThreadMinimap":true})"
            << R"({"autoplayVideos":false,"showThreadMinimap":true,"showThreadLifetime":false,"showThreadScrollButtons":false,"defaultsRevision":2})";
        QTest::newRow("revision 2 keeps autoplay true")
            << R"({"defaultsRevision":2,"autoplayVideos":true,"showThreadLifetime":true})"
            << R"({"autoplayVideos":true,"showThreadLifetime":true,"defaultsRevision":2})";
        // The repair does not touch all the options alike: showThreadLifetime goes from true to
        // false, showThreadScrollButtons keeps its true, and the revision is raised from 1 to 2.
        QTest::newRow("revision 1: explicit false survives, lifetime true repaired")
            << R"({"defaultsRevision":1,"autoplayVideos":false,"showThreadLifetime":true,"showThreadScrollButtons":true})"
            << R"({"autoplayVideos":false,"showThreadLifetime":false,"showThreadScrollButtons":true,"defaultsRevision":2})";
        // The text "2" is not converted. The entry is handled as if it had no revision, so
        // autoplayVideos is repaired although the text looks current.
        QTest::newRow("revision as text is not a number")
            << R"({"defaultsRevision":"2","autoplayVideos":true})"
            << R"({"autoplayVideos":false,"defaultsRevision":2})";
        // A revision above the current 2 needs no repair and is not lowered, so the number
        // survives the load.
        QTest::newRow("revision 3 is kept as is") << R"({"defaultsRevision":3,"autoplayVideos":true})"
                                                  << R"({"autoplayVideos":true,"defaultsRevision":3})";
        // Values already in storage pass through the normalisers during the load too, not just
        // those given to the setters.
        QTest::newRow("board view Large Card with blanks") << R"({"defaultBoardViewMode":"  Large Card "})"
                                                           << R"({"defaultBoardViewMode":"large"})";
        QTest::newRow("board view LARGECARD") << R"({"defaultBoardViewMode":"LARGECARD"})"
                                              << R"({"defaultBoardViewMode":"large"})";
        QTest::newRow("board view grid") << R"({"defaultBoardViewMode":"grid"})"
                                         << R"({"defaultBoardViewMode":"catalog"})";
        QTest::newRow("board view Gallery") << R"({"defaultBoardViewMode":"Gallery"})"
                                            << R"({"defaultBoardViewMode":"gallery"})";
        QTest::newRow("board view empty") << R"({"defaultBoardViewMode":""})"
                                          << R"({"defaultBoardViewMode":"catalog"})";
        // A null or a number has no text to normalise and ends at the default view, the same as an
        // unknown word.
        QTest::newRow("board view null") << R"({"defaultBoardViewMode":null})"
                                         << R"({"defaultBoardViewMode":"catalog"})";
        QTest::newRow("board view number") << R"({"defaultBoardViewMode":5})"
                                           << R"({"defaultBoardViewMode":"catalog"})";
        QTest::newRow("thread view LIST") << R"({"defaultThreadViewMode":"LIST"})"
                                          << R"({"defaultThreadViewMode":"normal"})";
        QTest::newRow("thread view Compact") << R"({"defaultThreadViewMode":" Compact"})"
                                             << R"({"defaultThreadViewMode":"compact"})";
        QTest::newRow("language pt-BR") << R"({"translationTargetLanguage":"pt-BR"})"
                                        << R"({"translationTargetLanguage":"pt"})";
        QTest::newRow("language zh_TW") << R"({"translationTargetLanguage":"zh_TW"})"
                                        << R"({"translationTargetLanguage":"zh"})";
        QTest::newRow("language AUTO") << R"({"translationTargetLanguage":"AUTO"})"
                                       << R"({"translationTargetLanguage":"system"})";
        QTest::newRow("stored fields win, others default")
            << R"({"defaultsRevision":2,"theme":"system","accentColor":"mint","showNsfw":true,"selectedSource":"8kun","favoriteBoards":["b"],"downloadsDirectory":"/media/x"})"
            << R"({"theme":"system","accentColor":"mint","showNsfw":true,"selectedSource":"8kun","favoriteBoards":["b"],"downloadsDirectory":"/media/x","blurNsfw":true,"fontDesign":"system"})";
        // The merge does not check types, so the raw values stay as stored. Turning them into
        // usable ones is left to the getters, which lenientGetters covers.
        QTest::newRow("wrong types are taken as they are")
            << R"({"defaultsRevision":2,"fontScale":"1.2","showNsfw":"yes","favoriteBoards":"g","theme":7})"
            << R"({"fontScale":"1.2","showNsfw":"yes","favoriteBoards":"g","theme":7})";
        // The load itself sets hasHydrated to true at its end, so a false in the file cannot leave
        // the store waiting.
        QTest::newRow("a stored hasHydrated false does not matter")
            << R"({"defaultsRevision":2,"hasHydrated":false})"
            << R"({"hasHydrated":true})";
        // Keys outside the table stay in memory after the load. They are left out when the state
        // is next saved, as unknownKeysAreDroppedByTheNextSave shows.
        QTest::newRow("unknown keys are carried") << R"({"defaultsRevision":2,"legacyOption":{"a":1}})"
                                                  << R"({"legacyOption":{"a":1}})";
    }

    void mergeOnLoad() {
        QFETCH(QString, stored);
        QFETCH(QString, expected);
        QTemporaryDir dir;
        // The null check keeps "no entry" apart from an entry with an empty state; envelope()
        // wraps the row's object into the stored form.
        Loaded loaded(dir, stored.isNull() ? QString() : envelope(stored));
        SettingsStore& store = *loaded.store;
        QVERIFY(waitHydrated(store));
        // True also for the row with nothing stored: finding no entry is a successful load, unlike
        // finding an unreadable one.
        QVERIFY(store.isLoaded());
        const auto want = parseJson(expected.toUtf8());
        QVERIFY(want.is_object());
        for (const auto& member : want.get_object()) {
            // The key is a view with its own length, so the size is passed along instead of
            // relying on a terminating zero.
            const QString key = QString::fromUtf8(member.key().data(), qsizetype(member.key().size()));
            // rawValue is compared because a getter would hide the type: fontScale() gives 1.2 for
            // the text "1.2", and the row wants to see the text.
            QVERIFY2(store.rawValue(key) == member.value(),
                     qPrintable(QStringLiteral("%1: %2 != %3")
                                    .arg(key, QString::fromStdString(dump(store.rawValue(key))),
                                         QString::fromStdString(dump(member.value())))));
        }
        QCOMPARE(store.state().at("hasHydrated"), boost::json::value(true));
        QCOMPARE(store.savesIssued(), 0); // the merge is not written back
    }

    void lenientGetters() {
        QTemporaryDir dir;
        // Each field here has a type its getter does not expect, except the entries "g" and "a" in
        // the list and the revision, which is 2 so that no repair interferes.
        Loaded loaded(
            dir,
            envelope(
                R"({"defaultsRevision":2,"fontScale":"1.2","showNsfw":"yes","blurNsfw":0,"favoriteBoards":["g",3,"a"],"theme":7,"downloadsDirectory":5})"));
        SettingsStore& store = *loaded.store;
        QVERIFY(waitHydrated(store));
        // Text that holds a number is read as that number, so "1.2" gives 1.2.
        QCOMPARE(store.fontScale(), 1.2);
        QCOMPARE(store.showNsfw(), true);
        // A number serves as a truth value: 0 reads as false, although the default of blurNsfw is
        // true.
        QCOMPARE(store.blurNsfw(), false);
        // The 3 is skipped and the texts around it keep their order, so one bad element does not
        // cost the whole list.
        QCOMPARE(store.favoriteBoards(), (QStringList{"g", "a"}));
        // A number in a text field is turned into its digits, whereas the 5 in downloadsDirectory
        // reads as null.
        QCOMPARE(store.theme(), QStringLiteral("7"));
        QVERIFY(store.downloadsDirectory().isNull());
        // accentColor is not in the stored entry, so this is the hex value of the default, blue.
        QCOMPARE(store.getAccentHex(), QStringLiteral("#0a84ff"));
    }

    // The rows come from savedKeys() itself, so a key added to the store is tested without an edit
    // here.
    void everySavedKeyIsAPropertyWithAPersistentSetter_data() {
        QTest::addColumn<QString>("key");
        for (const QString& key : SettingsStore::savedKeys())
            QTest::newRow(qPrintable(key)) << key;
    }

    // The setter is found and called by name through the meta-object. One body can thus check each
    // key for its getter, setter, signals, stored form and survival across a restart.
    void everySavedKeyIsAPropertyWithAPersistentSetter() {
        QFETCH(QString, key);
        const QMetaObject& meta = SettingsStore::staticMetaObject;
        const QMetaProperty property = meta.property(meta.indexOfProperty(key.toLatin1().constData()));
        QVERIFY(property.isValid() && property.isReadable() && property.hasNotifySignal());
        QCOMPARE(property.notifySignal().name(), (key + QStringLiteral("Changed")).toLatin1());

        // "fontScale" becomes "setFontScale". With the property's type appended, the signature
        // looked up next is "setFontScale(double)".
        const QByteArray setterName = "set" + key.left(1).toUpper().toLatin1() + key.mid(1).toLatin1();
        // Signatures are stored normalised, with a const reference reduced to the plain type.
        // Normalising the built text lets setters that take a const QString& be found by the type
        // name alone.
        const QMetaMethod setter = meta.method(meta.indexOfMethod(
            QMetaObject::normalizedSignature(setterName + '(' + property.typeName() + ')')));
        // A missing setter is accepted for defaultsRevision alone. For another key the comparison
        // fails and names it.
        if (!setter.isValid()) {
            QCOMPARE(key, QStringLiteral("defaultsRevision")); // kept by the store itself
            return;
        }

        QTemporaryDir dir;
        QVariant value;
        {
            // The block ends this first run before the second one opens the directory, so the
            // value read back at the end must come from the disk.
            Loaded loaded(dir, QString());
            SettingsStore& store = *loaded.store;
            QVERIFY(waitHydrated(store));
            value = anotherValue(property.metaType(), property.read(&store));
            // Guards the checks below: with an unchanged or invalid value, the signal counts would
            // say nothing about the setter.
            QVERIFY(value.isValid() && value != property.read(&store));
            QSignalSpy notified(&store, property.notifySignal());
            QSignalSpy anyChanged(&store, &SettingsStore::settingChanged);
            // The call wants a pointer to the argument itself. For a QVariant parameter that is
            // the variant, for other types the data held inside it; mixing the two would make the
            // setter read the wrong memory.
            const void* argument = property.metaType().id() == QMetaType::QVariant
                                       ? static_cast<const void*>(&value)
                                       : value.constData();
            // A direct call runs the setter before invoke returns, so the property and the spies
            // can be checked right after it.
            QVERIFY(setter.invoke(&store, Qt::DirectConnection,
                                  QGenericArgument(setter.parameterTypeName(0).constData(), argument)));
            QCOMPARE(property.read(&store), value);
            QCOMPARE(notified.count(), 1);
            // One change gives two signals, the property's own and the general settingChanged,
            // whose first argument is the key.
            QCOMPARE(anyChanged.count(), 1);
            QCOMPARE(anyChanged.first().first().toString(), key);

            const auto stored = loaded.run->storedEntry().at("state").at(key.toStdString());
            // A double without a fraction is saved as a JSON integer: 3 for fontScale is an int64,
            // while 3.5 for lineHeight stays a double.
            if (property.metaType().id() == QMetaType::Double) // whole numbers as integers
                QCOMPARE(stored.is_int64(), std::trunc(value.toDouble()) == value.toDouble());
        } // the host flushes at exit
        Loaded reloaded(dir, QString());
        QVERIFY(waitHydrated(*reloaded.store));
        QCOMPARE(property.read(reloaded.store.get()), value);
    }

    // The stored JSON number may be fractional or huge, while the property is an int. These rows
    // fix how the one is turned into the other.
    void defaultsRevisionReadsAsAClampedInt_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("revision");
        // 3.7 is above the current revision 2, so the load leaves it alone and the getter cuts off
        // the fraction.
        QTest::newRow("3.7 truncates") << "3.7" << 3;
        // One more than the largest 32-bit int, 2147483647. The getter has to stop at that limit
        // and not wrap around to a negative number.
        QTest::newRow("just above the int range") << "2147483648" << std::numeric_limits<int>::max();
        QTest::newRow("1e300") << "1e300" << std::numeric_limits<int>::max();
        // Below the current revision, so the load repairs it before it is read.
        QTest::newRow("-1e300") << "-1e300" << 2;
    }

    void defaultsRevisionReadsAsAClampedInt() {
        QFETCH(QString, stored);
        QFETCH(int, revision);
        QTemporaryDir dir;
        // The number is put into the JSON unquoted. In quotes it would be text and would be
        // treated as no revision.
        Loaded loaded(dir, envelope(QStringLiteral(R"({"defaultsRevision":%1})").arg(stored)));
        QVERIFY(waitHydrated(*loaded.store));
        QCOMPARE(loaded.store->defaultsRevision(), revision);
    }

    void revisionOutOfRange_data() {
        QTest::addColumn<QString>("stored");
        QTest::newRow("1e300") << "1e300";
        // A double ends near 1.8e308, so this value is beyond its range while 1e300 is within it.
        // Both must read as the largest int.
        QTest::newRow("1e999") << "1e999";
    }

    void revisionOutOfRange() {
        QFETCH(QString, stored);
        QTemporaryDir dir;
        Loaded loaded(dir, envelope(QStringLiteral(R"({"defaultsRevision":%1})").arg(stored)));
        SettingsStore& store = *loaded.store;
        QVERIFY(waitHydrated(store));
        QCOMPARE(store.defaultsRevision(), std::numeric_limits<int>::max());
        // A number that cannot be written as valid JSON would spoil the whole entry. The next line
        // therefore checks that the saved entry can still be read as an object.
        store.setTheme(QStringLiteral("light")); // saves the whole state, the odd number with it
        QVERIFY(loaded.run->storedEntry().is_object());
    }

    void unknownKeysAreDroppedByTheNextSave() {
        QTemporaryDir dir;
        Loaded loaded(dir, envelope(R"({"defaultsRevision":2,"legacyOption":true,"theme":"light"})"));
        SettingsStore& store = *loaded.store;
        QVERIFY(waitHydrated(store));
        QVERIFY(store.state().contains("legacyOption"));
        // Changing an unrelated field is enough, as the whole state is written anew. It is built
        // from the 36 saved keys, so legacyOption has no place in it.
        store.setAccentColor(QStringLiteral("red"));
        const auto entry = loaded.run->storedEntry();
        QCOMPARE(keysOf(entry.at("state").get_object()), kTableKeys.mid(1));
        // The loaded theme has to come along with the changed colour, otherwise dropping the
        // unknown key would have cost known ones.
        QCOMPARE(entry.at("state").at("theme"), boost::json::value("light"));
        QCOMPARE(entry.at("state").at("accentColor"), boost::json::value("red"));
    }

    void foreignVersionIsIgnoredThenOverwritten() {
        QTemporaryDir dir;
        // The second argument is the envelope's version. With 1 in place of 0 the state is
        // ignored, valid as it is.
        Loaded loaded(dir, envelope(R"({"theme":"light","showNsfw":true})", 1));
        SettingsStore& store = *loaded.store;
        // Announced before the wait because the warning comes during the load, and a message that
        // is announced but never appears fails the test. The text is escaped so that it matches
        // literally.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QRegularExpression::escape(PersistedStore::migrationErrorText)));
        QVERIFY(waitHydrated(store));
        QCOMPARE(store.theme(), QStringLiteral("dark"));
        QCOMPARE(store.showNsfw(), false);
        QCOMPARE(store.defaultsRevision(), 2);
        // Untouched until the next change, which replaces it with a version-0 envelope.
        QCOMPARE(loaded.run->storedEntry().at("version"), boost::json::value(1));
        store.setFontScale(1.1);
        const auto entry = loaded.run->storedEntry();
        QCOMPARE(entry.at("version"), boost::json::value(0));
        // "dark" and not the "light" of the old entry, so nothing of the ignored state slips into
        // the new envelope.
        QCOMPARE(entry.at("state").at("theme"), boost::json::value("dark"));
        QCOMPARE(entry.at("state").at("fontScale"), boost::json::value(1.1));
    }

    void nullTextLoadsAsNothingSaved() {
        QTemporaryDir dir;
        // Here a file is written, with the JSON word null as its entry. It can be parsed, so the
        // load succeeds and gives the defaults, unlike the broken text in the next test.
        Loaded loaded(dir, QStringLiteral("null"));
        QVERIFY(waitHydrated(*loaded.store));
        QVERIFY(loaded.store->isLoaded());
        QCOMPARE(dump(loaded.store->savedState()), std::string(kDefaultsJson));
    }

    void invalidTextKeepsDefaultsAndIsNotWritten() {
        QTemporaryDir dir;
        // Both closing braces are missing, so the entry cannot be parsed although the app-data
        // file around it is intact.
        Loaded loaded(dir, QStringLiteral(R"({"state":{"theme":"light")"));
        SettingsStore& store = *loaded.store;
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("not valid JSON")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("settings not loaded")));
        QVERIFY(waitHydrated(store));
        // Hydrated and loaded are different things. The store stops waiting and works with the
        // defaults, but isLoaded() tells that the stored entry could not be used.
        QVERIFY(!store.isLoaded());
        QCOMPARE(store.theme(), QStringLiteral("dark"));
        // The flush forces out anything that might be pending, so the count of 0 shows that no
        // write was requested and not just that none was due yet.
        loaded.run->appDataFile()->flush();
        QCOMPARE(loaded.run->appDataFile()->writesCompleted(), 0);
        // A change made by the user does replace the unreadable entry; the load alone does not.
        store.setTheme(QStringLiteral("light"));
        QCOMPARE(loaded.run->storedEntry().at("state").at("theme"), boost::json::value("light"));
    }

    // Here the whole file is damaged, not just the settings entry in it. Other data may sit in the
    // same file, so in this run it must not be written even when settings change.
    void unusableAppDataFileIsLeftUntouched() {
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath("app-data.json");
        // A torn file: the settings member, then nothing.
        const QByteArray broken = "{\"ostrivane-settings-v1\": "
                                  "\"{\\\"state\\\":{\\\"theme\\\":\\\"light\\\"},\\\"version\\\":0}\" ,";
        QVERIFY(writeAll(path, broken));
        // Four warnings are expected on the way up, two about the file and two about the settings
        // that could not be read from it.
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unusable")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("unusable in this run")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("loading .* failed")));
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("settings not loaded")));
        {
            // The null entry matters: with a text, Loaded would overwrite the broken file just
            // prepared.
            Loaded loaded(dir, QString());
            SettingsStore& store = *loaded.store;
            QVERIFY(waitHydrated(store)); // hydrated with the defaults
            QCOMPARE(store.theme(), QStringLiteral("dark"));
            // Changes still take effect in memory, so the program stays usable for this run
            // although nothing can be kept.
            store.setTheme(QStringLiteral("system"));
            store.toggleFavoriteBoard(QStringLiteral("g"));
            QCOMPARE(store.theme(), QStringLiteral("system"));
        }
        // Compared after the block has closed, so the flush at the end of the run has had its
        // chance to write as well.
        QCOMPARE(readAll(path), broken);
    }

    // The kind column picks the function in normalizers(), which lets one table serve the three of
    // them.
    void normalizers_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("output");
        const QString b = QStringLiteral("board"), t = QStringLiteral("thread"),
                      l = QStringLiteral("language");
        QTest::newRow("board catalog") << b << "catalog"
                                       << "catalog";
        QTest::newRow("board gallery") << b << "gallery"
                                       << "gallery";
        QTest::newRow("board list") << b << "list"
                                    << "list";
        QTest::newRow("board compact") << b << "COMPACT"
                                       << "compact";
        QTest::newRow("board large") << b << "large"
                                     << "large";
        // The blanks around the text are trimmed and the case is ignored. Together with
        // "LargeCard" below it shows that the blank inside the name is optional.
        QTest::newRow("board Large Card") << b << "  Large Card "
                                          << "large";
        QTest::newRow("board largecard") << b << "LargeCard"
                                         << "large";
        // Not a view of its own: it falls to "catalog" as "mosaic" does.
        QTest::newRow("board grid") << b << "grid"
                                    << "catalog";
        QTest::newRow("board empty") << b << ""
                                     << "catalog";
        // Null and empty are different QStrings, so both have a row. Either one gives the default.
        QTest::newRow("board null") << b << QString() << "catalog";
        QTest::newRow("board blanks") << b << "   "
                                      << "catalog";
        QTest::newRow("board unknown") << b << "mosaic"
                                       << "catalog";
        QTest::newRow("thread normal") << t << "normal"
                                       << "normal";
        // "list" is a valid board view but not a thread view; for threads it becomes "normal".
        QTest::newRow("thread list") << t << "list"
                                     << "normal";
        QTest::newRow("thread LIST") << t << "LIST"
                                     << "normal";
        QTest::newRow("thread gallery") << t << " Gallery "
                                        << "gallery";
        QTest::newRow("thread compact") << t << "compact"
                                        << "compact";
        QTest::newRow("thread empty") << t << ""
                                      << "normal";
        QTest::newRow("thread unknown") << t << "tree"
                                        << "normal";
        QTest::newRow("language empty") << l << ""
                                        << "system";
        QTest::newRow("language null") << l << QString() << "system";
        QTest::newRow("language blanks") << l << "  "
                                         << "system";
        QTest::newRow("language system") << l << "System"
                                         << "system";
        QTest::newRow("language AUTO") << l << "AUTO"
                                       << "system";
        // The text is cut at the separator, which leaves the lower-case language and drops the
        // region.
        QTest::newRow("language de_AT") << l << "de_AT"
                                        << "de";
        QTest::newRow("language pt-BR") << l << "pt-BR"
                                        << "pt";
        QTest::newRow("language zh_TW") << l << " zh_TW "
                                        << "zh";
        // The separator comes first, so cutting leaves an empty text, and that means "system" just
        // as empty input does.
        QTest::newRow("language -x") << l << "-x"
                                     << "system";
        QTest::newRow("language _x") << l << "_x"
                                     << "system";
        QTest::newRow("language EN") << l << "EN"
                                     << "en";
        // The cut is made at the first separator, so the script and the region both go.
        QTest::newRow("language sr-Latn-RS") << l << "sr-Latn-RS"
                                             << "sr";
        // Both separators occur here, and the earlier one decides. Cutting at the "-" alone would
        // give "a_b".
        QTest::newRow("language a_b-c") << l << "a_b-c"
                                        << "a";
    }

    void normalizers() {
        QFETCH(QString, kind);
        QFETCH(QString, input);
        QFETCH(QString, output);
        // Any kind other than board or thread goes to the language normaliser, so a misspelt kind
        // in the table would be checked against the wrong function.
        if (kind == QLatin1String("board"))
            QCOMPARE(normalizeBoardViewMode(input), output);
        else if (kind == QLatin1String("thread"))
            QCOMPARE(normalizeThreadViewMode(input), output);
        else
            QCOMPARE(normalizeTranslationLanguage(input), output);
    }

    // The setters have to pass their argument through the same normalisers as the load, otherwise
    // a value would change its meaning at the next start.
    void normalisingSetters() {
        QTemporaryDir dir;
        Loaded loaded(dir, QString());
        SettingsStore& store = *loaded.store;
        QVERIFY(waitHydrated(store));
        store.setTranslationTargetLanguage(QStringLiteral("AUTO"));
        QCOMPARE(store.translationTargetLanguage(), QStringLiteral("system"));
        store.setTranslationTargetLanguage(QStringLiteral("de_AT"));
        QCOMPARE(store.translationTargetLanguage(), QStringLiteral("de"));
        // Set while the value is "de", so that the fall back to "system" is a visible change.
        store.setTranslationTargetLanguage(QStringLiteral("-x"));
        QCOMPARE(store.translationTargetLanguage(), QStringLiteral("system"));
        store.setDefaultBoardViewMode(QStringLiteral("Large Card"));
        QCOMPARE(store.defaultBoardViewMode(), QStringLiteral("large"));
        store.setDefaultThreadViewMode(QStringLiteral("LIST"));
        QCOMPARE(store.defaultThreadViewMode(), QStringLiteral("normal"));
        // Storage must hold the normalised word, not the "Large Card" that was passed in.
        QCOMPARE(loaded.run->storedEntry().at("state").at("defaultBoardViewMode"),
                 boost::json::value("large"));
    }

    void plainSettersStoreValuesUnchecked() {
        QTemporaryDir dir;
        Loaded loaded(dir, QString());
        SettingsStore& store = *loaded.store;
        QVERIFY(waitHydrated(store));
        QSignalSpy themeChanged(&store, &SettingsStore::themeChanged);
        QSignalSpy anyChanged(&store, &SettingsStore::settingChanged);
        // "sepia" is not among the values used elsewhere for the theme, yet it is stored as given.
        // Code that reads a setting has to cope with unknown values itself.
        store.setTheme(QStringLiteral("sepia"));
        QCOMPARE(store.theme(), QStringLiteral("sepia"));
        QCOMPARE(themeChanged.count(), 1);
        QCOMPARE(anyChanged.count(), 1);
        QCOMPARE(anyChanged.first().first().toString(), QStringLiteral("theme"));
        store.setTheme(QStringLiteral("sepia")); // same value: no notification, still saved
        QCOMPARE(themeChanged.count(), 1);
        // One save for each of the two calls. Signals depend on a difference, saves do not.
        QCOMPARE(store.savesIssued(), 2);
        // No limit is applied to the width. Being whole, it is found below as the integer 9999 in
        // storage.
        store.setCatalogPaneWidth(9999);
        QCOMPARE(store.catalogPaneWidth(), 9999.0);
        store.setFontScale(1.3);
        QCOMPARE(store.fontScale(), 1.3);
        store.setSelectedSource(QStringLiteral("lainchan"));
        QCOMPARE(store.selectedSource(), QStringLiteral("lainchan"));
        store.setDownloadsDirectory(QStringLiteral("/home/me/Pictures"));
        QCOMPARE(store.downloadsDirectory().toString(), QStringLiteral("/home/me/Pictures"));
        // An invalid QVariant clears the directory and is saved as JSON null, so the key stays in
        // the entry.
        store.setDownloadsDirectory(QVariant());
        QVERIFY(store.downloadsDirectory().isNull());
        store.setFavoriteBoards({"x", "y"});
        QCOMPARE(store.favoriteBoards(), (QStringList{"x", "y"}));
        const auto state = loaded.run->storedEntry().at("state");
        QCOMPARE(state.at("catalogPaneWidth"), boost::json::value(9999));
        QCOMPARE(state.at("fontScale"), boost::json::value(1.3));
        QVERIFY(state.at("downloadsDirectory").is_null());
        QCOMPARE(state.at("theme"), boost::json::value("sepia"));
    }

    // Just one combination touches the second field: turning the option off while "8kun" is
    // selected. The other two rows make sure the source is otherwise left alone.
    void setShowNsfw_data() {
        QTest::addColumn<QString>("sourceBefore");
        QTest::addColumn<bool>("value");
        QTest::addColumn<QString>("sourceAfter");
        QTest::newRow("off while 8kun selects 4chan") << "8kun" << false << "4chan";
        QTest::newRow("on leaves the source") << "8kun" << true << "8kun";
        QTest::newRow("off while 4chan") << "4chan" << false << "4chan";
    }

    void setShowNsfw() {
        QFETCH(QString, sourceBefore);
        QFETCH(bool, value);
        QFETCH(QString, sourceAfter);
        QTemporaryDir dir;
        Loaded loaded(
            dir, envelope(QStringLiteral(R"({"defaultsRevision":2,"showNsfw":true,"selectedSource":"%1"})")
                              .arg(sourceBefore)));
        SettingsStore& store = *loaded.store;
        QVERIFY(waitHydrated(store));
        // The count is taken first, so that the check below measures this one call.
        const int saves = store.savesIssued();
        store.setShowNsfw(value);
        QCOMPARE(store.showNsfw(), value);
        QCOMPARE(store.selectedSource(), sourceAfter);
        // Even in the row where both fields change there is one save, so storage never holds the
        // option off together with the old source.
        QCOMPARE(store.savesIssued(), saves + 1); // one change
        const auto state = loaded.run->storedEntry().at("state");
        QCOMPARE(state.at("showNsfw"), boost::json::value(value));
        QCOMPARE(state.at("selectedSource"), boost::json::value(sourceAfter.toStdString()));
    }

    // The first toggle removes "g" from the middle and the second appends it at the end. Toggling
    // twice restores the content of the list but not its order.
    void toggleFavoriteBoard() {
        QTemporaryDir dir;
        Loaded loaded(dir, QString());
        SettingsStore& store = *loaded.store;
        QVERIFY(waitHydrated(store));
        QSignalSpy changed(&store, &SettingsStore::favoriteBoardsChanged);
        store.toggleFavoriteBoard(QStringLiteral("g"));
        QCOMPARE(store.favoriteBoards(), (QStringList{"v", "a", "co", "tv"}));
        store.toggleFavoriteBoard(QStringLiteral("g"));
        QCOMPARE(store.favoriteBoards(), (QStringList{"v", "a", "co", "tv", "g"}));
        QCOMPARE(changed.count(), 2);
        QCOMPARE(loaded.run->storedEntry().at("state").at("favoriteBoards"),
                 parseJson(R"(["v","a","co","tv","g"])"));
    }

    void resetUiLayout() {
        QTemporaryDir dir;
        // The nine layout keys are stored with values that differ from their defaults, so each has
        // something to reset. The other keys are changed as well, to show that the reset spares
        // them.
        Loaded loaded(
            dir, envelope(R"({"defaultsRevision":2,"theme":"light","accentColor":"gold",)"
                          R"("favoriteBoards":["x"],"downloadsDirectory":"/d","downloadsSortByType":false,)"
                          R"("downloadsImagesFolder":"Img","catalogPaneWidth":700,"useTriPaneLayout":false,)"
                          R"("sidebarCollapsed":true,"thumbnailOnRight":true,"restoreNavigation":true,)"
                          R"("defaultBoardViewMode":"gallery","defaultThreadViewMode":"compact",)"
                          R"("showThreadMinimap":true,"showThreadScrollButtons":true,"showNsfw":true,)"
                          R"("selectedSource":"8kun","fontScale":1.4})"));
        SettingsStore& store = *loaded.store;
        QVERIFY(waitHydrated(store));
        // A copy taken before the reset, against which the untouched keys are compared.
        const boost::json::object before = store.savedState();
        QSignalSpy anyChanged(&store, &SettingsStore::settingChanged);
        store.resetUiLayout();
        // The nine fields are reset in one step with one save, though each sends its own signal.
        QCOMPARE(store.savesIssued(), 1);
        QCOMPARE(anyChanged.count(), 9);
        const boost::json::object after = store.savedState();
        // These nine make up the layout. A key that resetUiLayout starts to reset must be added
        // here, otherwise it fails the comparison with the earlier state.
        const QStringList layoutKeys{"catalogPaneWidth",      "useTriPaneLayout",  "sidebarCollapsed",
                                     "thumbnailOnRight",      "restoreNavigation", "defaultBoardViewMode",
                                     "defaultThreadViewMode", "showThreadMinimap", "showThreadScrollButtons"};
        const auto defaults = SettingsStore::defaults();
        // Going through the saved keys and not just the layout keys also catches a reset that
        // reaches too far.
        for (const QString& key : SettingsStore::savedKeys()) {
            const std::string k = key.toStdString();
            if (layoutKeys.contains(key))
                QVERIFY2(after.at(k) == defaults.at(k), qPrintable(key));
            else
                QVERIFY2(after.at(k) == before.at(k), qPrintable(key));
        }
        QCOMPARE(store.theme(), QStringLiteral("light"));
        // The hex value of the stored "gold", which shows that the accent colour survived the
        // reset.
        QCOMPARE(store.getAccentHex(), QStringLiteral("#ffd700"));
        QCOMPARE(store.favoriteBoards(), QStringList{"x"});
        QCOMPARE(store.downloadsDirectory().toString(), QStringLiteral("/d"));
    }

    void accentColors_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("hex");
        QTest::newRow("blue") << "blue"
                              << "#0a84ff";
        QTest::newRow("neonGreen") << "neonGreen"
                                   << "#33ff33";
        QTest::newRow("skyBlue") << "skyBlue"
                                 << "#87ceeb";
        QTest::newRow("turquoise") << "turquoise"
                                   << "#40e0d0";
        // setAccentColor stores the key unchecked, and getAccentHex falls back to blue when the
        // list does not have it.
        QTest::newRow("unknown key") << "ultraviolet"
                                     << "#0a84ff";
        QTest::newRow("empty") << ""
                               << "#0a84ff";
    }

    void accentColors() {
        QFETCH(QString, key);
        QFETCH(QString, hex);
        QTemporaryDir dir;
        Loaded loaded(dir, QString());
        QVERIFY(waitHydrated(*loaded.store));
        loaded.store->setAccentColor(key);
        QCOMPARE(loaded.store->getAccentHex(), hex);
        // Size, first and last entry pin down the order of the list as well as its length.
        QCOMPARE(SettingsStore::accentColors().size(), 24);
        QCOMPARE(SettingsStore::accentColors().first().label, QStringLiteral("Blue"));
        QCOMPARE(SettingsStore::accentColors().last().key, QStringLiteral("turquoise"));
        QCOMPARE(SettingsStore::accentColorOptions().size(), 24);
    }

    void fontStacks() {
        QCOMPARE(SettingsStore::fontStackFor("mono"),
                 QStringLiteral(
                     "'JetBrains Mono', 'SF Mono', 'Fira Code', 'Cascadia Code', 'Consolas', monospace"));
        QCOMPARE(SettingsStore::fontStackFor("serif"),
                 QStringLiteral("'Iowan Old Style', Georgia, 'Times New Roman', 'Noto Serif', serif"));
        QCOMPARE(SettingsStore::fontStackFor("rounded"),
                 QStringLiteral("'SF Pro Rounded', 'Nunito Sans', 'Avenir Next Rounded', sans-serif"));
        // An unknown design falls back to the system stack instead of giving an empty font name.
        QCOMPARE(SettingsStore::fontStackFor("comic"), SettingsStore::fontStackFor("system"));
    }

    void changesPersistAcrossRuns() {
        QTemporaryDir dir;
        {
            Loaded loaded(dir, QString());
            QVERIFY(waitHydrated(*loaded.store));
            loaded.store->setTheme(QStringLiteral("system"));
            loaded.store->setShowNsfw(true);
            loaded.store->setSelectedSource(QStringLiteral("lainchan"));
            loaded.store->setAutoplayVideos(true);
        } // the host flushes at exit
        // Built by hand rather than with Loaded, as there is no entry to write. The store is
        // declared after the run and so is destroyed before it.
        Run run(dir.path());
        SettingsStore store(run.adapter.get());
        QVERIFY(waitHydrated(store));
        QCOMPARE(store.theme(), QStringLiteral("system"));
        QCOMPARE(store.showNsfw(), true);
        QCOMPARE(store.selectedSource(), QStringLiteral("lainchan"));
        // Had the entry been saved without its revision, the load would have repaired this to
        // false.
        QCOMPARE(store.autoplayVideos(), true); // revision 2 saved with it
    }

    // A store that saved at once would overwrite the entry with defaults plus the one change. The
    // early change has to wait and be combined with what the file holds.
    void changeBeforeLoadKeepsTheStoredEntry() {
        QTemporaryDir dir;
        Loaded loaded(
            dir,
            envelope(R"({"defaultsRevision":2,"theme":"light","showNsfw":true,"selectedSource":"8kun"})"));
        SettingsStore& store = *loaded.store;
        // No event loop has run since construction, so the store is certain to be still
        // unhydrated, as the next line confirms.
        store.setReduceMotion(true); // before the load: held back
        QVERIFY(!store.hasHydrated());
        QVERIFY(waitHydrated(store));
        QCOMPARE(store.theme(), QStringLiteral("light"));
        QCOMPARE(store.selectedSource(), QStringLiteral("8kun"));
        QCOMPARE(store.reduceMotion(), true); // the file did not hold it
        // The delayed save has taken place after the load: it holds the file's theme and source
        // together with the early change.
        const auto state = loaded.run->storedEntry().at("state");
        QCOMPARE(state.at("theme"), boost::json::value("light"));
        QCOMPARE(state.at("selectedSource"), boost::json::value("8kun"));
        QCOMPARE(state.at("reduceMotion"), boost::json::value(true));
    }

    // Without storage behind the adapter there is nothing to read, yet hydration must still
    // finish, or code waiting for it would hang.
    void nullStorageHydrates() {
        PersistenceAdapter adapter(nullptr);
        SettingsStore store(&adapter);
        QVERIFY(waitHydrated(store));
        QCOMPARE(store.theme(), QStringLiteral("dark"));
    }
};

// No window system is needed, as only the store is tested. The core application still provides the
// event loop in which hydration takes place.
QTEST_GUILESS_MAIN(TestSettingsStore)
#include "tst_settingsstore.moc"
