/*
 * Checks the two RTF resources on two levels: as raw bytes, and as the paragraphs and runs that
 * RtfReader makes of them. A test fetches a resource by name, has document() parse it, and tells
 * headings, sub-headings and the warning apart by the colour, weight and size of their runs. The
 * expected wording stands in the tests themselves, so a changed text in a resource needs the same
 * change here. The tests share no state and parse afresh, so their order does not matter.
 */
#include "infotexts/RawResources.h"
#include "platform/core/AppError.h"
#include "platform/core/RtfReader.h"

#include <QSet>
#include <QTest>

#include <algorithm>

namespace {

// Both colours equal the entries of the colour table that the byte test pins below. If that table
// changes, these must follow, or no run would count as a heading any more.
const RichTextColour Green{0, 128, 0};
const RichTextColour Red{255, 0, 0};
const QString Explanation = QStringLiteral("zuzahlungrtf");
const QString Catalogue = QStringLiteral("katalogrtf");

// Parses anew on each call. An unknown name ends in the AppError that find throws, so no test goes
// on with an empty text in its place.
RichText document(const QString& name) {
    return RtfReader::read(RawResources::find(name));
}

// Sizes are in half-points: 20 means 10 points.
bool isHeading(const RichTextRun& run) {
    return run.format.colour == Green && run.format.bold && run.format.halfPoints == 20;
}

// Bold is ruled out because the red "Achtung:" of the explanation is bold and is no sub-heading.
// 18 half-points are 9 points.
bool isSubHeading(const RichTextRun& run) {
    return run.format.colour == Red && run.format.underline && !run.format.bold &&
           run.format.halfPoints == 18;
}

// The paragraphs with a run of that colour, and whether all their runs are of the kind.
QStringList paragraphsWith(const RichText& text, const RichTextColour& colour, bool& allOfKind,
                           bool (*kind)(const RichTextRun&)) {
    QStringList found;
    // Stays true when no paragraph has the colour, so callers compare the returned list as well.
    allOfKind = true;
    for (const RichTextParagraph& paragraph : text.paragraphs) {
        const auto coloured = [&colour](const RichTextRun& run) {
            return run.format.colour == colour;
        };
        // One coloured run is enough to list the paragraph; the kind is then asked of all its
        // runs. A heading with one plain word in it is still listed, but clears allOfKind for
        // good.
        if (std::any_of(paragraph.runs.cbegin(), paragraph.runs.cend(), coloured)) {
            found.append(paragraph.text());
            allOfKind =
                allOfKind && std::all_of(paragraph.runs.cbegin(), paragraph.runs.cend(), kind);
        }
    }
    return found;
}

// Gives each bold run as an entry of its own, not joined with its neighbours, so a caller can ask
// for a figure that is bold by itself. Headings are bold too and would only blur that list.
QStringList boldRuns(const RichText& text) {
    QStringList found;
    for (const RichTextParagraph& paragraph : text.paragraphs) {
        for (const RichTextRun& run : paragraph.runs) {
            if (run.format.bold && !isHeading(run)) {
                found.append(run.text);
            }
        }
    }
    return found;
}

} // namespace

// Qt Test pairs each slot ending in _data with the test of the same name and runs that test once
// per row. The column names must match the names given to QFETCH.
class TestDocuments : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void resourcesAsTheProgramCarriesThem_data();
    void resourcesAsTheProgramCarriesThem();
    void missingResourceIsNamed();
    void headingsInOrder_data();
    void headingsInOrder();
    void explanationWarnsAndNamesItsFigures();
    void catalogueSubHeadingsAndLabels();
    void keepWithNextOnlyOnTheOpeningsOfTheCatalogue();
    void sharedFooter();
};

void TestDocuments::resourcesAsTheProgramCarriesThem_data() {
    QTest::addColumn<QString>("name");

    QTest::newRow("explanation") << Explanation;
    QTest::newRow("catalogue") << Catalogue;
}

void TestDocuments::resourcesAsTheProgramCarriesThem() {
    QFETCH(QString, name);

    const QByteArrayView bytes = RawResources::find(name);
    // The case of a name must not matter to the lookup: the upper-case form has to find the same
    // resource.
    QCOMPARE(RawResources::find(name.toUpper()).data(), bytes.data());
    QVERIFY(bytes.startsWith("{\\rtf1\\ansi\\ansicpg1252\\deff0\\deflang1031"
                             "{\\fonttbl{\\f0\\fswiss\\fprq2\\fcharset0 Verdana;}}\r\n"
                             "{\\colortbl ;\\red0\\green128\\blue0;\\red255\\green0\\blue0;}\r\n"));
    // The explicit length of 4 takes the NUL into the comparison: brace, CR, LF, NUL. With the
    // count of 1 below, that closing NUL is the only one in the resource.
    QVERIFY(bytes.endsWith(QByteArrayView("}\r\n\0", 4)));
    QCOMPARE(bytes.count('\0'), 1);
    // Umlauts and "ß" as escapes, every line ended by CR LF.
    QVERIFY(std::all_of(bytes.begin(), bytes.end(), [](char c) { return uchar(c) < 0x80; }));
    // Both counts equal the number of CR LF pairs only if no LF and no CR stands alone.
    QCOMPARE(bytes.count('\n'), bytes.count("\r\n"));
    QCOMPARE(bytes.count('\r'), bytes.count("\r\n"));

    QSet<QString> families;
    QSet<int> sizes;
    for (const RichTextParagraph& paragraph : document(name).paragraphs) {
        for (const RichTextRun& run : paragraph.runs) {
            families.insert(run.format.family);
            sizes.insert(run.format.halfPoints);
            // A run may go without a colour; if it has one, it must be one of the two that the
            // other tests look for.
            QVERIFY(!run.format.colour || run.format.colour == Green || run.format.colour == Red);
        }
    }
    QCOMPARE(families, QSet<QString>{QStringLiteral("Verdana")});
    // The sets must be equal, so each of 8, 9 and 10 points has to occur in each text, and no
    // other size may.
    QCOMPARE(sizes, (QSet<int>{16, 18, 20}));
}

void TestDocuments::missingResourceIsNamed() {
    try {
        // Reached only if find returns, the QFAIL after this call ends the test; the throw skips
        // it and goes on to the checks of the error.
        RawResources::find(u"hilfertf");
        QFAIL("found a resource that is not there");
    } catch (const AppError& error) {
        QCOMPARE(error.kind(), AppError::Kind::MissingResource);
        QCOMPARE(error.message(), QStringLiteral("Ressource hilfertf nicht gefunden"));
    }
}

void TestDocuments::headingsInOrder_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("headings");

    QTest::newRow("explanation") << Explanation
                                 << QStringList{
                                        QStringLiteral("Belastungsgrenzen"),
                                        QStringLiteral("Befreiung für Kinder und Jugendliche"),
                                        QStringLiteral("Bonusregelung"),
                                        QStringLiteral("Versorgungsbezüge"),
                                        QStringLiteral("Zuzahlungsbefreiungen")};
    QTest::newRow("catalogue") << Catalogue
                               << QStringList{QStringLiteral("Vereinfachte Zuzahlungsregeln"),
                                              QStringLiteral("Zuzahlungen"),
                                              QStringLiteral("Leistungen der Krankenkasse")};
}

void TestDocuments::headingsInOrder() {
    QFETCH(QString, name);
    QFETCH(QStringList, headings);

    bool allOfKind = false;
    // Compares whole paragraphs in document order, so a missing, additional or moved green
    // paragraph fails here; allOfKind then covers the format.
    QCOMPARE(paragraphsWith(document(name), Green, allOfKind, isHeading), headings);
    QVERIFY2(allOfKind, "a heading paragraph with a run that is not green, bold, 10 points");
}

void TestDocuments::explanationWarnsAndNamesItsFigures() {
    const RichText text = document(Explanation);
    QStringList redRuns;
    QString warning;
    for (const RichTextParagraph& paragraph : text.paragraphs) {
        for (const RichTextRun& run : paragraph.runs) {
            if (run.format.colour == Red) {
                // A red run that is not bold gets a suffix, so the comparison below fails and its
                // output names the reason. That comparison also allows just one red run in the
                // whole text, which makes the paragraph kept in warning unambiguous.
                redRuns.append(run.format.bold ? run.text
                                               : run.text + QStringLiteral(" (upright)"));
                warning = paragraph.text();
            }
        }
    }
    QCOMPARE(redRuns, QStringList{QStringLiteral("Achtung:")});
    QVERIFY(warning.contains(QStringLiteral("Sozialhilfe")));

    const QStringList bold = boldRuns(text);
    // Each figure must be a bold run exactly as spelled here: "3.648 Euro" bold without "pro Kind"
    // before it would not do.
    for (const char* figure : {"2%", "1%", "pro Kind 3.648 Euro", "4.347 Euro"}) {
        QVERIFY2(bold.contains(QLatin1StringView(figure)), figure);
    }
}

void TestDocuments::catalogueSubHeadingsAndLabels() {
    const RichText text = document(Catalogue);
    bool allOfKind = false;
    // A line break inside a paragraph comes out of the reader as U+2028, which is why one
    // sub-heading below has it in its middle.
    QCOMPARE(paragraphsWith(text, Red, allOfKind, isSubHeading),
             (QStringList{
                 QStringLiteral("... beim Arztbesuch"),
                 QStringLiteral("... bei verschreibungspflichtigen Arzneimitteln und "
                                "Verbandmitteln"),
                 QStringLiteral("... bei Heilmitteln und häuslicher Krankenpflege"),
                 QStringLiteral("... bei Hilfsmitteln"), QStringLiteral("... im Krankenhaus"),
                 QStringLiteral("... bei der stationären Vorsorge und Rehabilitation"),
                 QStringLiteral("... bei der medizinischen Rehabilitation für Mütter "
                                "und Väter"),
                 QStringLiteral("nicht verschreibungspflichtige Arzneimittel"),
                 QStringLiteral("Fahrkosten"), QStringLiteral("Sehhilfen / Brillen"),
                 QStringLiteral("Künstliche Befruchtung"), QStringLiteral("Sterilisation"),
                 QStringLiteral("Sterbegeld, Entbindungsgeld"),
                 QStringLiteral("Mutterschaftsgeld, Empfängnisverhütung,\u2028"
                                "Schwangerschaftsabbruch, Krankengeld bei Erkrankung "
                                "eines Kindes"),
                 QStringLiteral("... beim Zahnersatz"), QStringLiteral("... beim Krankengeld")}));
    QVERIFY2(allOfKind, "a sub-heading paragraph with a run that is not red, underlined, upright");

    // Every sub-section opens with what changes; its parts are opened by bold labels on a line
    // of their own.
    const QSet<QString> labels = {
        QStringLiteral("Wie es sich ändert"), QStringLiteral("Ausnahmen"),
        QStringLiteral("Ausnahme"),           QStringLiteral("Anmerkungen"),
        QStringLiteral("Beispiele:"),         QStringLiteral("Beispiel:")};
    // Looks at pairs of neighbours: paragraph i may be a sub-heading, paragraph i + 1 is the one
    // examined. Writing the bound as i + 1 keeps the last index valid and skips the loop for an
    // empty list.
    for (qsizetype i = 0; i + 1 < text.paragraphs.size(); ++i) {
        const RichTextParagraph& paragraph = text.paragraphs.at(i + 1);
        // value() gives a default run where a paragraph has none, so an empty paragraph needs no
        // check of its own.
        const RichTextRun first = paragraph.runs.value(0);
        if (text.paragraphs.at(i).runs.value(0).format.colour == Red) {
            QCOMPARE(first.text, QStringLiteral("Wie es sich ändert"));
        }
        // Bold text counts as a label only if the next run starts with a line break; bold words
        // within a line are left alone.
        if (first.format.bold && paragraph.runs.value(1).text.startsWith(QChar::LineSeparator)) {
            QVERIFY2(labels.contains(first.text), qPrintable(first.text));
        }
    }
}

void TestDocuments::keepWithNextOnlyOnTheOpeningsOfTheCatalogue() {
    QStringList kept;
    for (const RichTextParagraph& paragraph : document(Catalogue).paragraphs) {
        // Any one of the three settings selects the paragraph, and then all three are required, so
        // a half-set paragraph fails. 100 twips are 5 points.
        if (paragraph.keepWithNext || paragraph.spaceBeforeTwips || paragraph.spaceAfterTwips) {
            QVERIFY(paragraph.keepWithNext);
            QCOMPARE(paragraph.spaceBeforeTwips, 100);
            QCOMPARE(paragraph.spaceAfterTwips, 100);
            // The first three words identify a paragraph; a shorter one, such as the two-word
            // "Vereinfachte Zuzahlungsregeln", is kept whole.
            kept.append(paragraph.text().section(u' ', 0, 2));
        }
    }
    QCOMPARE(kept, (QStringList{QStringLiteral("Vereinfachte Zuzahlungsregeln"),
                                QStringLiteral("In der Regel"), QStringLiteral("Zuzahlungen"),
                                QStringLiteral("Die folgenden Zuzahlungen")}));
    // The explanation must carry none of these settings.
    for (const RichTextParagraph& paragraph : document(Explanation).paragraphs) {
        QVERIFY(!paragraph.keepWithNext && !paragraph.spaceBeforeTwips &&
                !paragraph.spaceAfterTwips);
    }
}

void TestDocuments::sharedFooter() {
    const auto footerOf = [](const RichText& text) {
        // Needs a text of at least three paragraphs, as sliced() takes no negative position.
        return text.paragraphs.sliced(text.paragraphs.size() - 3);
    };
    const QList<RichTextParagraph> footer = footerOf(document(Explanation));
    QCOMPARE(footer.at(0).text(), QString(30, u'_'));
    QCOMPARE(footer.at(1).text(), QStringLiteral("Stand: 08.04.2004\u2028Quelle:\u2028"
                                                 "Bundesministerium für Gesundheit und Soziale "
                                                 "Sicherung\u2028www.bmgs.bund.de\u2028"
                                                 "www.die-gesundheitsreform.de"));
    QCOMPARE(footer.at(1).runs.size(), 1);
    QVERIFY(footer.at(1).runs.first().format.italic);
    QCOMPARE(footer.at(1).runs.first().format.halfPoints, 16);
    QCOMPARE(footer.at(2).runs.size(), 1);
    QVERIFY(!footer.at(2).runs.first().format.italic);
    QVERIFY(footer.at(2).text().startsWith(QStringLiteral("Änderungen vorbehalten")));

    const QList<RichTextParagraph> catalogueFooter = footerOf(document(Catalogue));
    // Compares text and format of the runs, so a new date or source in one footer must go into the
    // other as well.
    for (int i = 0; i < footer.size(); ++i) {
        QVERIFY(catalogueFooter.at(i).runs == footer.at(i).runs);
    }
}

// Parsing needs no window system, so a core application is enough here.
QTEST_GUILESS_MAIN(TestDocuments)
#include "tst_documents.moc"
