// The translate control and the translated comment offscreen in the real UI layer, bound to a
// PostTranslation created in QML, against a loopback stand-in of the translation endpoint: what a
// person sees before, during and after translating, switching back, and the error line.
#include "sitesnet/translationtesthelpers.h"

#include "app/uiroot.h"
#include "ui/settings/settingsstore.h"
#include "ui/settings/theme.h"

#include "support/viewtesthelpers.h"
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <QtQuickTest/quicktest.h>

using namespace viewtest;

namespace {

// The alias puts the comment on the root item, where C++ can set it by name without reaching the
// inner PostTranslation. The control and the comment share that one object, so a click on the
// first changes what the second shows.
const QByteArray kPostView = R"(
    import QtQuick
    import Ostrivane
    import Ostrivane.Reading
    Column {
        property alias comment: translation.comment
        width: 400
        PostTranslation { id: translation; postNo: 5; site: "4chan" }
        TranslateControl { translation: translation }
        TranslatedComment { translation: translation; width: parent.width }
    })";

} // namespace

class TstTranslationView : public QObject {
    Q_OBJECT

private slots:
    // The types must be registered before an engine loads the Ostrivane imports, and once for the
    // whole run is enough.
    void initTestCase() { UiRoot::registerQmlTypes(); }
    // The rule lasts for a single test function, so it is set again before each one. It turns a
    // QML binding error, which would otherwise only be logged, into a failure.
    void init() { QTest::failOnWarning(QRegularExpression(".*")); }
    void translateAndSwitchBack();
    void errorUnderTheComment();
    void noControlWithoutText();

private:
    // Members are destroyed in reverse order, so the order here matters: the post goes before the
    // root that owns its engine, then the window, and the server last.
    struct Ui {
        ProxyFixture server;
        QQuickWindow window;
        std::unique_ptr<UiRoot> root;
        std::unique_ptr<QQuickItem> post;

        explicit Ui(const QString& comment) {
            translationtest::answerByEcho(server);
            root = std::make_unique<UiRoot>(server.host(), &window, QStringLiteral("/bookmarks"));
            window.resize(800, 600);
            QVERIFY(root->start());
            root->rootItem()->setVisible(false); // only the post is looked at
            auto* settings = root->store<SettingsStore>();
            QVERIFY(QTest::qWaitFor([settings] { return settings->hasHydrated(); }, 5000));
            settings->setTranslationTargetLanguage(QStringLiteral("en"));
            QQmlComponent component(root->engine());
            component.setData(kPostView, QUrl());
            // Creation is split in two so that the comment is set before the component completes.
            // The view then starts with its text, as it would in a list, instead of starting empty
            // and changing.
            QObject* created = component.beginCreate(root->engine()->rootContext());
            QVERIFY2(created != nullptr, qPrintable(component.errorString()));
            created->setProperty("comment", comment);
            component.completeCreate();
            post.reset(qobject_cast<QQuickItem*>(created));
            // This places the item in the window's visual tree so that it is drawn and can be
            // clicked; the unique_ptr still owns it.
            post->setParentItem(window.contentItem());
            window.show();
            QVERIFY(QTest::qWaitForWindowExposed(&window));
        }
        [[nodiscard]] QStringList texts() const { return visibleTexts(post.get()); }
        [[nodiscard]] QQuickItem* control() const { return findNamed(post.get(), "translateControl"); }
        // A tooltip is a popup, not an item of the tree.
        [[nodiscard]] QString tooltip() const {
            // findChild follows QObject parents, so it reaches the popup that a search through
            // visual items would miss.
            return control()->findChild<QObject*>("translateTooltip")->property("text").toString();
        }
        void click(QQuickItem* item) {
            // The label's width changes with its text, so the layout must settle before the centre
            // of the item is computed; otherwise the click could miss.
            QVERIFY(QQuickTest::qWaitForPolish(&window));
            QTest::mouseClick(&window, Qt::LeftButton, {}, centreOf(item));
        }
    };
};

void TstTranslationView::translateAndSwitchBack() {
    Ui ui(QStringLiteral("こんにちは<br>&lt;b&gt;世界&lt;/b&gt;"));
    QTRY_COMPARE(ui.texts(), (QStringList{"🌐", "Translate"}));
    QCOMPARE(ui.tooltip(), QStringLiteral("Translate this post"));

    // Holding the answer keeps the control in its disabled, translating state while the checks
    // look at it.
    ui.server.holdAnswers(true);
    ui.click(ui.control());
    QTRY_COMPARE(ui.texts(), (QStringList{"🌐", "Translating..."}));
    QVERIFY(!ui.control()->isEnabled());
    ui.server.release();
    // The translation with its line break, as plain text: the decoded markup is not drawn as markup.
    QTRY_COMPARE(ui.texts(),
                 (QStringList{"🌐", "Original", "Translated from Japanese", "[en] こんにちは\n<b>世界</b>"}));
    auto* text = findNamed(ui.post.get(), "translatedText");
    QCOMPARE(text->property("textFormat").toInt(), int(Qt::PlainText));
    QCOMPARE(ui.tooltip(), QStringLiteral("Show original post text"));
    QCOMPARE(findNamed(ui.control(), "translateLabel")->property("color").value<QColor>(),
             ui.root->store<Theme>()->accent());

    ui.click(ui.control());
    QTRY_COMPARE(ui.texts(), (QStringList{"🌐", "Translation"}));
    ui.click(ui.control());
    // value(1) yields an empty string while the list is still short, so polling can go on where an
    // index would be out of range.
    QTRY_COMPARE(ui.texts().value(1), QStringLiteral("Original"));
    QCOMPARE(ui.server.hits(translationtest::path), 1);
}

void TstTranslationView::errorUnderTheComment() {
    Ui ui(QStringLiteral("w"));
    // The null check comes first because the control is looked up by name and may not be found
    // yet.
    QTRY_VERIFY(ui.control() != nullptr && ui.control()->isVisible());
    ui.click(ui.control());
    QTRY_COMPARE(ui.texts(), (QStringList{"🌐", "Translate", "Text is too short to translate."}));
    QCOMPARE(findNamed(ui.post.get(), "translationError")->property("color").value<QColor>(),
             ui.root->store<Theme>()->danger());
    // The message comes from the local length check, so the endpoint must not have been asked.
    QCOMPARE(ui.server.hits(translationtest::path), 0);
}

// The comment holds tags and a space but no text. The control still exists in the tree and is
// merely hidden, which is why it can be looked up and asked for its visibility.
void TstTranslationView::noControlWithoutText() {
    Ui ui(QStringLiteral("<br> <wbr>"));
    QTest::qWait(50);
    QVERIFY(ui.texts().isEmpty());
    QVERIFY(!ui.control()->isVisible());
}

QTEST_MAIN(TstTranslationView)
#include "tst_translationview.moc"
