// The appearance applier (Theme) over a real settings store, and its following of the desktop
// colour scheme while the theme is "system".
#include "settingstesthelpers.h"

#include "ui/settings/desktopcolorscheme.h"
#include "ui/settings/settingsstore.h"
#include "ui/settings/theme.h"

#include <QFontDatabase>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace settingstest;
using Preference = DesktopColorScheme::Preference;

namespace {

// One complete appearance setup: settings go into store, the desktop preference goes into scheme,
// and theme derives colours, sizes and fonts from both. Tests create it inside the test body, so
// each data row starts from a new directory and default settings.
struct Fixture {
    Fixture()
        : run(dir.path())
        , store(run.adapter.get())
        , theme(&store, &scheme) {}
    // Members are built in declaration order, whatever the initializer list says. The order
    // matters: run needs the directory's path, store needs run's adapter, and theme gets pointers
    // to store and scheme. Destruction runs backwards, so theme goes before the two objects it
    // points to.
    QTemporaryDir dir;
    Run run;
    SettingsStore store;
    DesktopColorScheme scheme;
    Theme theme;
};

} // namespace

class TestTheme : public QObject {
    Q_OBJECT

private slots:
    void defaultsBeforeLoad() {
        Fixture f;
        // Nothing has been loaded yet, so the comparisons up to waitHydrated() see the values
        // Theme reports without settings.
        QVERIFY(!f.store.hasHydrated());
        QCOMPARE(f.theme.dark(), true);
        QCOMPARE(f.theme.colorScheme(), QStringLiteral("dark"));
        QCOMPARE(f.theme.accent(), QColor("#0a84ff"));
        QCOMPARE(f.theme.fontScale(), 1.0);
        QCOMPARE(f.theme.lineHeight(), 1.5);
        QCOMPARE(f.theme.rootPixelSize(), 16.0);
        QCOMPARE(f.theme.reduceMotion(), false);
        QVERIFY(waitHydrated(f.store));
        QCOMPARE(f.theme.dark(), true);

        Theme detached(nullptr, nullptr); // no store yet: the defaults
        QCOMPARE(detached.dark(), true);
        QCOMPARE(detached.accent(), QColor("#0a84ff"));
    }

    // Rows with an explicit theme pair it with a desktop preference that points the other way:
    // "dark" with Light, "light" and "sepia" with Dark. A Theme that consulted the desktop there
    // would fail them. Only "system" rows expect the preference to count, and NoPreference then
    // gives light.
    void palette_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<int>("preference");
        QTest::addColumn<bool>("dark");
        QTest::newRow("dark") << "dark" << int(Preference::Light) << true;
        QTest::newRow("light") << "light" << int(Preference::Dark) << false;
        QTest::newRow("other value is light") << "sepia" << int(Preference::Dark) << false;
        QTest::newRow("system, desktop dark") << "system" << int(Preference::Dark) << true;
        QTest::newRow("system, desktop light") << "system" << int(Preference::Light) << false;
        QTest::newRow("system, no preference is light") << "system" << int(Preference::NoPreference) << false;
    }

    void palette() {
        QFETCH(QString, theme);
        QFETCH(int, preference);
        QFETCH(bool, dark);
        Fixture f;
        QVERIFY(waitHydrated(f.store));
        // The table carries the enum as an int, cast back here. The preference is set first, so
        // setTheme("system") has to pick up a value that is already there.
        f.scheme.setPreference(Preference(preference));
        f.store.setTheme(theme);
        QCOMPARE(f.theme.dark(), dark);
        QCOMPARE(f.theme.colorScheme(), dark ? QStringLiteral("dark") : QStringLiteral("light"));
        // Text stands out from the background in both palettes.
        QVERIFY(qAbs(f.theme.text().lightnessF() - f.theme.background().lightnessF()) > 0.6);
        // The background must lie on the dark side of 0.5 exactly when dark is expected. Together
        // with the 0.6 gap this also fixes the direction of the contrast: with a background of 0.1
        // the text has to be above 0.7, since it can't be below zero.
        QCOMPARE(f.theme.background().lightnessF() < 0.5, dark);
    }

    void followsTheDesktopWhileSystem() {
        Fixture f;
        QVERIFY(waitHydrated(f.store));
        // The theme is still the default "dark" here, and the spy is created after this call, so
        // the counts below start at the switch to "system".
        f.scheme.setPreference(Preference::Light);
        QSignalSpy changed(&f.theme, &Theme::changed);

        // Switching to "system" while the desktop is light removes the dark palette.
        f.store.setTheme(QStringLiteral("system"));
        QCOMPARE(f.theme.dark(), false);
        QCOMPARE(changed.count(), 1);
        // A later switch of the desktop to dark applies without any action in the program.
        f.scheme.setPreference(Preference::Dark);
        QCOMPARE(f.theme.dark(), true);
        QCOMPARE(changed.count(), 2);
        f.scheme.setPreference(Preference::NoPreference);
        QCOMPARE(f.theme.dark(), false);
        QCOMPARE(changed.count(), 3);

        // With another theme the desktop preference is ignored (the listener is gone).
        f.store.setTheme(QStringLiteral("light"));
        QCOMPARE(changed.count(), 3); // still light: nothing visible changed
        f.scheme.setPreference(Preference::Dark);
        QCOMPARE(f.theme.dark(), false);
        QCOMPARE(changed.count(), 3);
        f.store.setTheme(QStringLiteral("dark"));
        QCOMPARE(changed.count(), 4);
        // The desktop really changes here, from Dark to Light, so the steady count shows that an
        // explicit theme ignores it. It also leaves Light as the value that "system" finds below.
        f.scheme.setPreference(Preference::Light);
        QCOMPARE(f.theme.dark(), true);
        QCOMPARE(changed.count(), 4);

        // Back to "system": the current preference applies at once.
        f.store.setTheme(QStringLiteral("system"));
        QCOMPARE(f.theme.dark(), false);
        QCOMPARE(changed.count(), 5);
    }

    // A null scheme is accepted: "system" then resolves to light, the same result as a desktop
    // with no preference.
    void systemThemeWithoutADesktopSchemeIsLight() {
        QTemporaryDir dir;
        Run run(dir.path());
        SettingsStore store(run.adapter.get());
        Theme theme(&store, nullptr);
        QVERIFY(waitHydrated(store));
        store.setTheme(QStringLiteral("system"));
        QCOMPARE(theme.dark(), false);
    }

    void trueBlack_data() {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("trueBlackMode");
        QTest::addColumn<bool>("black");
        QTest::newRow("dark + true black") << "dark" << true << true;
        QTest::newRow("dark") << "dark" << false << false;
        QTest::newRow("light + true black has no effect") << "light" << true << false;
    }

    void trueBlack() {
        QFETCH(QString, theme);
        QFETCH(bool, trueBlackMode);
        QFETCH(bool, black);
        Fixture f;
        QVERIFY(waitHydrated(f.store));
        f.store.setTheme(theme);
        f.store.setTrueBlackMode(trueBlackMode);
        // trueBlack() reports the stored setting, while trueBlackActive() also needs the dark
        // palette. With "light" and the mode on, the first is true and the second false.
        QCOMPARE(f.theme.trueBlack(), trueBlackMode);
        QCOMPARE(f.theme.trueBlackActive(), black);
        // Comparing the equality with the expected flag checks both directions: the colour is pure
        // black when the mode is active and something else when it isn't. Raised surfaces stay off
        // black in either case, so they remain visible on a black background.
        QCOMPARE(f.theme.background() == QColor(Qt::black), black);
        QCOMPARE(f.theme.surface() == QColor(Qt::black), black);
        QVERIFY(f.theme.surfaceRaised() != QColor(Qt::black));
    }

    void accent_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("hex");
        QTest::newRow("red") << "red"
                             << "#ff3b30";
        QTest::newRow("navy") << "navy"
                              << "#000080";
        // A key that isn't known falls back to the default accent, not to an invalid colour.
        QTest::newRow("unknown") << "nope"
                                 << "#0a84ff";
    }

    void accent() {
        QFETCH(QString, key);
        QFETCH(QString, hex);
        Fixture f;
        QVERIFY(waitHydrated(f.store));
        f.store.setAccentColor(key);
        QCOMPARE(f.theme.accent(), QColor(hex));
        // rgb() leaves out the real alpha, so this compares the colour channels alone. The opacity
        // is checked separately with a tolerance, because alpha is stored in integer steps: 41 of
        // 255, for example, reads back as about 0.1608.
        QCOMPARE(f.theme.accentTint().rgb(), QColor(hex).rgb());
        QVERIFY(qAbs(f.theme.accentTint().alphaF() - 0.16) < 0.01);
    }

    void motionAndSizes() {
        Fixture f;
        QVERIFY(waitHydrated(f.store));
        QCOMPARE(f.theme.animationDuration(200), 200);
        f.store.setReduceMotion(true);
        QCOMPARE(f.theme.reduceMotion(), true);
        QCOMPARE(f.theme.animationDuration(200), 0);
        f.store.setFontScale(1.25);
        f.store.setLineHeight(1.8);
        QCOMPARE(f.theme.fontScale(), 1.25);
        QCOMPARE(f.theme.lineHeight(), 1.8);
        // The root size is 16 px times the font scale: 16 * 1.25 = 20. px() scales a pixel value
        // by the same factor, 10 * 1.25 = 12.5, and rem() multiplies the root size, 0.5 * 20 = 10.
        QCOMPARE(f.theme.rootPixelSize(), 20.0);
        QCOMPARE(f.theme.px(10), 12.5);
        QCOMPARE(f.theme.rem(1), 20.0);
        QCOMPARE(f.theme.rem(0.5), 10.0);
    }

    // stackOf names the design whose stack is expected. It differs from design in the last row,
    // where an unknown value must end up with the system stack.
    void fonts_data() {
        QTest::addColumn<QString>("design");
        QTest::addColumn<QString>("stackOf");
        QTest::addColumn<bool>("fixedPitch");
        QTest::newRow("system") << "system"
                                << "system" << false;
        QTest::newRow("mono") << "mono"
                              << "mono" << true;
        QTest::newRow("serif") << "serif"
                               << "serif" << false;
        QTest::newRow("rounded") << "rounded"
                                 << "rounded" << false;
        QTest::newRow("unknown is system") << "comic"
                                           << "system" << false;
    }

    void fonts() {
        QFETCH(QString, design);
        QFETCH(QString, stackOf);
        QFETCH(bool, fixedPitch);
        Fixture f;
        QVERIFY(waitHydrated(f.store));
        f.store.setFontDesign(design);
        QCOMPARE(f.theme.fontStack(), SettingsStore::fontStackFor(stackOf));
        const QString family = f.theme.fontFamily();
        QVERIFY(!family.isEmpty());
        // The stack is a list of wishes, but the family must be one that is installed, so this
        // test depends on the machine's fonts. The mono row needs a fixed-pitch one.
        QVERIFY2(QFontDatabase::families().contains(family, Qt::CaseInsensitive), qPrintable(family));
        QCOMPARE(QFontDatabase::isFixedPitch(family), fixedPitch);
        QVERIFY(QFontDatabase::isFixedPitch(f.theme.monoFontFamily()));
    }

    // The first installed name in the stack wins, with its quotes removed. If none is installed,
    // the fallbacks are tried in order: a generic name such as sans-serif doesn't stop the search.
    // If those are missing too, the first fallback is returned, so the result isn't empty.
    void resolveFontFamily() {
        QCOMPARE(Theme::resolveFontFamily(QStringLiteral("'No Such Font', \"DejaVu Serif\", serif"),
                                          {"Noto Sans"}),
                 QStringLiteral("DejaVu Serif"));
        QCOMPARE(Theme::resolveFontFamily(QStringLiteral("'No Such Font', sans-serif"),
                                          {"Missing", "DejaVu Sans"}),
                 QStringLiteral("DejaVu Sans"));
        QCOMPARE(Theme::resolveFontFamily(QStringLiteral("serif"), {"Missing A", "Missing B"}),
                 QStringLiteral("Missing A"));
    }

    void changedOnlyForAppearanceKeys() {
        Fixture f;
        QVERIFY(waitHydrated(f.store));
        QSignalSpy changed(&f.theme, &Theme::changed);
        // These two settings are stored like the others but don't affect the look, so they must
        // not make views restyle.
        f.store.setShowNsfw(true);
        f.store.toggleFavoriteBoard(QStringLiteral("g"));
        f.store.setTheme(QStringLiteral("dark")); // unchanged value
        QCOMPARE(changed.count(), 0);
        f.store.setAccentColor(QStringLiteral("mint"));
        QCOMPARE(changed.count(), 1);
        f.store.setFontScale(1.1);
        QCOMPARE(changed.count(), 2);
    }

    void followsTheLoadedSettings() {
        QTemporaryDir dir;
        // The file has to be in place before the store loads, otherwise hydration would find no
        // settings and the defaults would stay.
        QVERIFY(
            writeAll(QDir(dir.path()).filePath("app-data.json"),
                     appDataWithSettings(envelope(
                         R"({"defaultsRevision":2,"theme":"light","accentColor":"red","fontScale":1.5})"))));
        Run run(dir.path());
        SettingsStore store(run.adapter.get());
        Theme theme(&store, nullptr);
        QCOMPARE(theme.dark(), true); // defaults until loaded
        // The spy is attached before hydration, because the load itself has to announce the new
        // look. How many signals that takes is left open, hence the check for at least one.
        QSignalSpy changed(&theme, &Theme::changed);
        QVERIFY(waitHydrated(store));
        QCOMPARE(theme.dark(), false);
        QCOMPARE(theme.accent(), QColor("#ff3b30"));
        QCOMPARE(theme.rootPixelSize(), 24.0);
        QVERIFY(changed.count() >= 1);
    }
};

// The font database needs a GUI application object, which this macro creates when the test is
// built with Qt Gui or Widgets.
QTEST_MAIN(TestTheme)
#include "tst_theme.moc"
