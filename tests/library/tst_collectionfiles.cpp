// What leaves the collections view: the selection export file name and content, and reading a
// dropped drag payload.
#include "host/json.h"
#include "ui/library/collections/collectionfiles.h"

#include <QTest>
#include <boost/json/parse.hpp>

using namespace collectionfiles;

class TestCollectionFiles : public QObject {
    Q_OBJECT

private slots:
    void selectionFileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("fileName");
        // The blanks at both ends are trimmed, the letters lowered, and each run of other
        // characters becomes one hyphen: the "!! " before 2024 counts as a single run.
        QTest::newRow("blanks around, runs of others") << "  My Stuff!! 2024 "
                                                       << "ostrivane-my-stuff-2024-selection.json";
        // Only blanks are trimmed at the ends. The final exclamation mark turns into a hyphen and
        // meets the one before "selection", which gives two in a row.
        QTest::newRow("two separate runs") << "My Pics!"
                                           << "ostrivane-my-pics--selection.json";
        // The whole name is one run and becomes a single hyphen, so three stand together. The name
        // is not empty, so the fallback word is not used.
        QTest::newRow("only disallowed characters") << "!!!"
                                                    << "ostrivane---selection.json";
        QTest::newRow("question marks") << "???"
                                        << "ostrivane---selection.json";
        // Trimming leaves nothing, and the word "collection" takes the place of the name.
        QTest::newRow("blanks only") << "   "
                                     << "ostrivane-collection-selection.json";
        QTest::newRow("empty") << ""
                               << "ostrivane-collection-selection.json";
        QTest::newRow("kept characters") << "a_b-c9"
                                         << "ostrivane-a_b-c9-selection.json";
        // The leading "../" is one run and gives one hyphen, the later slash another. Neither a
        // dot nor a slash of the name reaches the file name.
        QTest::newRow("path characters") << "../etc/x"
                                         << "ostrivane--etc-x-selection.json";
        // The accented letters count as other characters. The é, the blank and the ü form one run,
        // so "caf" and "nder" are joined by one hyphen.
        QTest::newRow("letters outside a-z") << "Café Ünder"
                                             << "ostrivane-caf-nder-selection.json";
    }
    void selectionFileNames() {
        QFETCH(QString, name);
        QFETCH(QString, fileName);
        QCOMPARE(selectionFileName(name), fileName);
    }

    void selectionHoldsTheSelectedItemsInCollectionOrder() {
        // The collection is held in a variable because as_object() refers into it. Its createdAt
        // and updatedAt must not appear in the export.
        const auto collection =
            boost::json::parse("{\"id\":\"c1\",\"name\":\"Walls\",\"createdAt\":1,\"updatedAt\":2,\"items\":["
                               "{\"id\":\"a\",\"postNo\":1},"
                               "{\"id\":\"b\",\"postNo\":2,\"extra\":[1]},{\"id\":\"c\",\"postNo\":3}]}");
        // The ids are passed as c, b but the items must come out as b, c. The export time is an
        // argument, so the expected text can be exact.
        const QByteArray text = selectionJson(collection.as_object(), {"c", "b"},
                                              QDateTime::fromMSecsSinceEpoch(1717243200000, Qt::UTC));
        // Checks the text to the last character: two blanks of indent, members in their given
        // order, the unknown "extra" kept, the time in UTC with milliseconds, and no line break at
        // the end.
        QCOMPARE(QString::fromUtf8(text), QStringLiteral("{\n"
                                                         "  \"exportedAt\": \"2024-06-01T12:00:00.000Z\",\n"
                                                         "  \"collectionId\": \"c1\",\n"
                                                         "  \"collectionName\": \"Walls\",\n"
                                                         "  \"items\": [\n"
                                                         "    {\n"
                                                         "      \"id\": \"b\",\n"
                                                         "      \"postNo\": 2,\n"
                                                         "      \"extra\": [\n"
                                                         "        1\n"
                                                         "      ]\n"
                                                         "    },\n"
                                                         "    {\n"
                                                         "      \"id\": \"c\",\n"
                                                         "      \"postNo\": 3\n"
                                                         "    }\n"
                                                         "  ]\n"
                                                         "}"));
    }

    void payloads_data() {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("readable");
        // A full round trip: what dragPayload writes, itemOfPayload must be able to read.
        QTest::newRow("as dragged")
            << dragPayload("c1", boost::json::parse("{\"id\":\"x\",\"postNo\":5}").as_object()) << true;
        // Text from a drop can be anything, so a parse error must end in an empty result and not
        // in an exception.
        QTest::newRow("not JSON") << "{\"item\":" << false;
        QTest::newRow("no item") << "{\"fromCollectionId\":\"c1\"}" << false;
        // The member is there but is not an object. This differs from the case above, where it is
        // absent, and both must be refused.
        QTest::newRow("item not a record") << "{\"item\":\"x\"}" << false;
        // Valid JSON whose top level is a list, so there are no members to look up.
        QTest::newRow("a list") << "[1]" << false;
        QTest::newRow("empty") << "" << false;
    }
    void payloads() {
        QFETCH(QString, payload);
        QFETCH(bool, readable);
        const auto item = itemOfPayload(payload);
        QCOMPARE(item.has_value(), readable);
        // The item may be read only when there is one; the refused payloads end with the check
        // above.
        if (readable)
            QCOMPARE(json::integerAt(*item, "postNo"), 5);
    }
};

QTEST_GUILESS_MAIN(TestCollectionFiles)
#include "tst_collectionfiles.moc"
