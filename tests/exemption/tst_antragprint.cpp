/*
 * Drives the ledger window through its own buttons, has the application printed into a PDF and
 * compares the words read back from that file with the expected German texts. The tests first put
 * the ledger, the calculator's state and the applicant's data in place under a fixed date, and set
 * up recorders for printers and message boxes. A handler registered beforehand then works the
 * modal dialog while the button press is being handled. Afterwards the recorders are asked for
 * error texts and for the path of the PDF. The pages are split into letter and statement by the
 * statement's title line, since the two parts are checked by different rules.
 */
#include "calculator/CalculatorStateFile.h"
#include "exemption/ApplicantFile.h"
#include "ledger/LedgerFile.h"
#include "tests/exemption/SampleHousehold.h"
#include "tests/support/CalculatorView.h"
#include "tests/support/FixedClock.h"
#include "tests/support/GuiTest.h"
#include "tests/support/Ledger.h"
#include "tests/support/LedgerRows.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/ProbeListDlg.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/RecordingPrinters.h"
#include "tests/support/WorkingDirectory.h"

#include <QCheckBox>
#include <QDate>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

namespace {

// A line of a page as a reader sees it: its words left to right, and where it stands.
struct PrintedLine {
    qreal top = 0;
    qreal left = 0;
    QString text;
};

// Words whose tops lie within a point of each other share a line.
QList<PrintedLine> linesOf(const QList<PdfReadBack::Word>& words) {
    // The copy is sorted by height first, so that a word can only belong to the group opened last
    // or to a new one.
    QList<PdfReadBack::Word> sorted = words;
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.box.top() < b.box.top(); });
    QList<QList<PdfReadBack::Word>> groups;
    for (const PdfReadBack::Word& word : sorted) {
        // The distance is measured from the first word of the group, not from the word before, so
        // a line cannot creep downwards. With tops of 10.0, 10.6 and 11.2 the third word opens a
        // new line, though it lies only 0.6 below the second. The check for an empty list must
        // come first, because last() needs an element.
        if (groups.isEmpty() || word.box.top() - groups.last().first().box.top() >= 1) {
            groups.append(QList<PdfReadBack::Word>());
        }
        groups.last().append(word);
    }
    QList<PrintedLine> lines;
    for (QList<PdfReadBack::Word>& group : groups) {
        // Within a group the words still stand in the order of their tops, which may differ by
        // fractions of a point. Reading order needs this second sort by the left edge.
        std::sort(group.begin(), group.end(),
                  [](const auto& a, const auto& b) { return a.box.left() < b.box.left(); });
        QStringList texts;
        for (const PdfReadBack::Word& word : group) {
            texts.append(word.text);
        }
        // The position is that of the leftmost word, which is not necessarily the highest of its
        // line. Each group holds at least one word, so first() has something to return.
        lines.append({group.first().box.top(), group.first().box.left(), texts.join(u' ')});
    }
    return lines;
}

QStringList textsOf(const QList<PrintedLine>& lines) {
    QStringList texts;
    for (const PrintedLine& line : lines) {
        texts.append(line.text);
    }
    return texts;
}

// As a German writes it, with the thousands grouped.
QString euros(qint64 cents) {
    // Takes whole cents, so that the sums in the tests stay exact integers and the division
    // happens just for display: 731160 becomes "7.311,60 €".
    return QLocale(QLocale::German, QLocale::Germany).toString(double(cents) / 100, 'f', 2) +
           QStringLiteral(" €");
}

// Receipt k of 2026 costs k euros and k cents; dated through the year in the order of k.
QStringList row2026(int k) {
    // The first column stays empty until the whole table is put together and numbered. Dates are
    // three days apart: k = 1 gives 03.01.26 and k = 120 gives 26.12.26, so up to 120 receipts
    // stay within the year. The cents start again at 100 and are padded to two digits: 7 gives
    // "7,07", 120 gives "120,20".
    return {QString(), QDate(2026, 1, 1).addDays(k * 3 - 1).toString(QStringLiteral("dd.MM.yy")),
            QStringLiteral("Apotheke %1").arg(k),
            QStringLiteral("%1,%2").arg(k).arg(k % 100, 2, 10, QChar(u'0'))};
}

// Must follow the same rule as the amount text in row2026, because the expected sums are built
// from it: k = 107 is "107,07" there and 10707 here.
qint64 cents2026(int k) {
    return k * 100 + k % 100;
}

} // namespace

// As a user does it: the ledger with the receipts of two years, the calculator's saved
// household of 2026, "Antrag…", the applicant's data typed in, "Antrag drucken …" into a PDF
// file.
class TestAntragPrint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void applicationOfTheYearFromTheLedger();
    // Qt Test finds this slot by the suffix _data and calls it to fill the table before it runs
    // the test of the same name once per row.
    void householdOfFourForAPastAndTheCurrentYear_data();
    void householdOfFourForAPastAndTheCurrentYear();
};

// Qt Test calls this after each test function and after each data row, so a window left open is
// reported with the run that left it. The message lists what was still visible.
void TestAntragPrint::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestAntragPrint::applicationOfTheYearFromTheLedger() {
    constexpr int Receipts2026 = 120;
    QList<QStringList> rows;
    // Counts down, so the latest receipt stands first in the ledger and the statement has to
    // reverse the order to list them by date.
    for (int k = Receipts2026; k >= 1; --k) {
        rows.append(row2026(k));
        // Four receipts of 2025 are strewn among the others, after k = 120, 90, 60 and 30, dated
        // 15.10. down to 15.07. They must turn up neither in the sums nor in the statement.
        if (k % 30 == 0) {
            rows.append({QString(),
                         QStringLiteral("15.%1.2025").arg(k / 30 + 6, 2, 10, QChar(u'0')),
                         QStringLiteral("Vorjahr %1").arg(k), QStringLiteral("50,00")});
        }
    }
    rows.append({QString(), QStringLiteral("Ende März"), QStringLiteral("Taxi zur Klinik"),
                 QStringLiteral("12,00")});
    // Numbering waits until all rows are in place. There are 120 + 4 + 1 = 125 of them, so the
    // undated taxi ride gets "125.", the number the last check of this test looks for.
    for (int row = 0; row < rows.size(); ++row) {
        rows[row][0] = QStringLiteral("%1.").arg(row + 1);
    }
    RecordingPrinters printers;
    RecordingMessageDialogs boxes;
    // The letter is dated the day it is printed.
    const FixedClock clock(QDate(2026, 12, 18));
    Ledger ledger(rows);
    // The year 2026 here is the one the letter is expected to be about, and 30000 and 10000 add up
    // to the 40.000,00 € it has to show. The file has to exist before the application is opened.
    ledger.directory.write(CalculatorStateFile::FileName,
                           stateFileBytes({"30000", "1", "10000", "2", "0", "1", "2026", "0"}));

    ApplicantFile::save(householdOfFour(), ApplicantFile::FileName);

    // Registered before the button is pressed, because the dialog is modal and has to be worked
    // while the press is still under way. The handler must end by closing the dialog, so that
    // control comes back to the test.
    GuiTest::onNextModal([](QWidget* antrag) {
        auto* phone = GuiTest::find<QLineEdit>(*antrag, "ed_telefon");
        phone->setFocus();
        GuiTest::typeText(phone, QStringLiteral("0221 123456"));
        QTest::mouseClick(GuiTest::find<QPushButton>(*antrag, "btnDrucken"), Qt::LeftButton);
        QTest::mouseClick(GuiTest::find<QPushButton>(*antrag, "btnSchliessen"), Qt::LeftButton);
    });
    ledger.press(QStringLiteral("btnAntrag"));

    QCOMPARE(boxes.errorTexts(), QStringList());
    // Exactly one printer dialog may have been opened by the one click on the print button.
    QCOMPARE(printers.dialogParents.size(), 1);
    // Reads the file back to show that the phone number typed into the dialog reached the disk and
    // not just the printed page.
    Applicant saved;
    QCOMPARE(ApplicantFile::restore(saved, ApplicantFile::FileName), FileRead::Whole);
    QCOMPARE(saved.phone, QStringLiteral("0221 123456"));
    const PdfReadBack pdf = PdfReadBack::of(printers.pdfPath());
    QVERIFY2(pdf.failure.isEmpty(), qPrintable(pdf.failure));
    QCOMPARE(pdf.title, QStringLiteral("Antrag auf Befreiung von Zuzahlungen 2026"));
    QVERIFY(pdf.pages.size() >= 4);

    // The letter: the worked household of the figures file, the year's receipts and the refund.
    qint64 total = 0;
    // Comes to 731160 cents: 726000 from the whole euros and 5160 from the cents, which start
    // again at 100.
    for (int k = 1; k <= Receipts2026; ++k) {
        total += cents2026(k);
    }
    // The letter's pages come before the statement's, whose title heads each of them.
    QStringList letter;
    // Ends up as the index of the first statement page. If no page carries the title it equals the
    // number of pages, the page loop further down does not run at all, and the comparison of next
    // with 121 fails.
    int statement = 0;
    while (statement < pdf.pages.size()) {
        const QStringList texts = textsOf(linesOf(pdf.wordsOnPage(statement)));
        // value(0) yields an empty string for a page without words, where at(0) would be out of
        // range.
        if (texts.value(0) == QStringLiteral("Aufstellung der Zuzahlungen 2026")) {
            break;
        }
        letter += texts;
        ++statement;
    }
    // The figures follow from one another: 40.000 − 7.119 − 19.512 = 13.369 €, and 1 % of that is
    // 133,69 €, or 13369 cents. With receipts of 7.311,60 € the amount paid beyond the limit is
    // 7.177,91 €.
    const QStringList expected{
        QStringLiteral("Antrag auf Befreiung von Zuzahlungen für das Jahr 2026 (§ 62 SGB V)"),
        QStringLiteral("Summe der Bruttoeinnahmen 40.000,00 €"),
        QStringLiteral("abzüglich Freibetrag für den Ehepartner 7.119,00 €"),
        QStringLiteral("abzüglich Freibetrag für 2 Kinder (je 9.756 €) 19.512,00 €"),
        QStringLiteral("Maßgebliche Einnahmen 13.369,00 €"),
        QStringLiteral("Belastungsgrenze: 1 % davon (chronische Erkrankung) 133,69 €"),
        QStringLiteral("Zuzahlungen 2026 laut Aufstellung (120 Belege) ") + euros(total),
        QStringLiteral("Über der Belastungsgrenze gezahlt ") + euros(total - 13369),
        QStringLiteral("Die Belastungsgrenze ist erreicht: ") + euros(total - 13369) +
            QStringLiteral(" wurden darüber hinaus gezahlt."),
        QStringLiteral("– 120 Originalbelege der Zuzahlungen 2026, einzeln aufgeführt in der "
                       "beigefügten Aufstellung"),
        QStringLiteral("– Bescheinigung des Arztes über die schwerwiegende chronische "
                       "Erkrankung von Lena Müller (Muster 55)"),
        QStringLiteral("18.12.2026")};
    // A text wrapped onto the next line reads on there.
    const QString reading = letter.join(u' ');
    for (const QString& line : expected) {
        // Looks for each text anywhere in the letter, so the order of the entries in the list is
        // not checked. The message names the text that was not found.
        QVERIFY2(reading.contains(line), qPrintable(line));
    }

    // The statement: the header at the same place on every page, the 2026 receipts by date,
    // each once, the running sums, the total, the undated row after it.
    const QRegularExpression receiptLine(QStringLiteral("^(\\d+)\\. (\\S+) Apotheke (\\d+) (.*)$"));
    // next and carried live across the pages: numbering and running sum go on where the page
    // before stopped.
    int next = 1;
    qint64 carried = 0;
    std::optional<qreal> headerTop;
    QString all;
    for (int page = statement; page < pdf.pages.size(); ++page) {
        const QList<PrintedLine> lines = linesOf(pdf.wordsOnPage(page));
        const QStringList texts = textsOf(lines);
        all += texts.join(u'\n') + u'\n';
        QCOMPARE(texts.first(), QStringLiteral("Aufstellung der Zuzahlungen 2026"));
        // Page numbers count the letter too, so the first statement page does not start again at
        // 1.
        QVERIFY(
            texts.contains(QStringLiteral("Seite %1 von %2").arg(page + 1).arg(pdf.pages.size())));
        const qsizetype header = texts.indexOf(QStringLiteral("Nr. Datum Zuzahlung für Betrag"));
        // Stops the test when the header is missing, where indexOf gives −1, before header is used
        // as an index. Zero is refused as well, since the title has to stand above it.
        QVERIFY2(header > 0, qPrintable(texts.join(u'\n')));
        // The first statement page sets the height, and the later ones are held to it.
        if (!headerTop) {
            headerTop = lines.at(header).top;
        }
        QCOMPARE(lines.at(header).top, *headerTop);
        // Pages after the first open with the sum carried over, directly below the header. At this
        // point carried still holds the sum of the earlier pages, as this page's receipts are
        // added further down.
        if (page > statement) {
            QCOMPARE(texts.at(header + 1), QStringLiteral("Übertrag ") + euros(carried));
        }
        // The pattern matches just the "Apotheke" receipts; title, header, sums and the undated
        // row are passed over. Row number and k must both equal next, so a receipt that is
        // missing, doubled or out of order fails at once.
        for (const QString& text : texts) {
            const QRegularExpressionMatch match = receiptLine.match(text);
            if (!match.hasMatch()) {
                continue;
            }
            QCOMPARE(match.captured(1).toInt(), next);
            const int k = match.captured(3).toInt();
            QCOMPARE(k, next);
            // The ledger holds the year with two digits and the statement prints four: "03.01.26"
            // has to come out as "03.01.2026".
            QCOMPARE(match.captured(2),
                     QDate(2026, 1, 1).addDays(k * 3 - 1).toString(QStringLiteral("dd.MM.yyyy")));
            QCOMPARE(match.captured(4), euros(cents2026(k)));
            carried += cents2026(k);
            ++next;
        }
        // While receipts are still to come, the page must show the sum so far. Once the 120th has
        // been read, next is 121 and the total takes the place of the subtotal.
        if (next <= Receipts2026) {
            QVERIFY(texts.contains(QStringLiteral("Zwischensumme ") + euros(carried)));
        }
    }
    // Since next rises by one for each matching line, this proves that all 120 receipts were
    // printed.
    QCOMPARE(next, Receipts2026 + 1);
    QVERIFY(all.contains(QStringLiteral("Summe der Zuzahlungen 2026 ") + euros(total)));
    QVERIFY(!all.contains(QStringLiteral("Vorjahr")));
    // The three lines must follow each other directly, hence the line breaks in the text searched
    // for. The row keeps its number from the ledger, 125, rather than continuing the statement's
    // count at 121.
    const qsizetype undated =
        all.indexOf(QStringLiteral("Ohne erkennbares Datum, nicht in der Summe enthalten\n"
                                   "Zeile Datum Zuzahlung für Betrag\n"
                                   "125. Ende März Taxi zur Klinik 12,00 €"));
    // Also fails when the text was not found, because −1 is not greater than any position.
    QVERIFY2(undated > all.indexOf(QStringLiteral("Summe der Zuzahlungen 2026")), qPrintable(all));
}

void TestAntragPrint::householdOfFourForAPastAndTheCurrentYear_data() {
    // Names and types of the columns must agree with the QFETCH lines of the test, which look them
    // up at run time.
    QTest::addColumn<QByteArray>("year");
    QTest::addColumn<QList<QStringList>>("receipts");
    QTest::addColumn<QStringList>("letter");
    QTest::addColumn<QStringList>("statement");
    QTest::addColumn<QString>("title");

    // The year's receipts as the ledger holds them, each with its person or none.
    const auto receiptsOf = [](const QString& year, bool further) {
        QList<QStringList> rows{
            {QStringLiteral("04.02.") + year, QStringLiteral("Apotheke"), QStringLiteral("12,30"),
             QStringLiteral("Erika")},
            {QStringLiteral("11.03.") + year, QStringLiteral("Krankengymnastik"),
             QStringLiteral("38,40"), QStringLiteral("lena")},
            {QStringLiteral("02.05.") + year, QStringLiteral("Fahrkosten"), QStringLiteral("10,00"),
             QString()},
            {QStringLiteral("20.06.") + year, QStringLiteral("Krankenhaus, 5 Tage"),
             QStringLiteral("50,00"), QStringLiteral("Hans")}};
        // The further 90,00 € lift the sum from 110,70 € to 200,70 €, which decides whether the
        // year's limit is exceeded.
        if (further) {
            rows.append({QStringLiteral("01.09.") + year, QStringLiteral("Hilfsmittel"),
                         QStringLiteral("90,00"), QStringLiteral("Lena")});
        }
        return rows;
    };
    // Each entry is one unbroken stretch of the letter with its lines joined by blanks, so the
    // order within an entry is checked, but not the order of the entries.
    const QStringList everyYear{
        QStringLiteral("AOK Rheinland/Hamburg Kasernenstraße 61 40213 Düsseldorf"),
        QStringLiteral("Zum Haushalt gehören "
                       "– Erika Müller, geboren am 12.08.1964, Antragsteller/in; AOK "
                       "Rheinland/Hamburg, Versichertennummer A123456780 "
                       "– Hans Müller, geboren am 03.05.1961, Ehepartner/in; Techniker "
                       "Krankenkasse, Versichertennummer H987654321 "
                       "– Lena Müller, geboren am 14.02.2010, Kind; AOK Rheinland/Hamburg, "
                       "Versichertennummer L123123123; schwerwiegend chronisch krank "
                       "– Tim Müller, geboren am 30.09.2013, Kind; AOK Rheinland/Hamburg, "
                       "Versichertennummer T456456456"),
        QStringLiteral("Summe der Bruttoeinnahmen 40.000,00 €"),
        QStringLiteral("– Nachweise der Bruttoeinnahmen zum Lebensunterhalt von Erika Müller "
                       "– Nachweise der Bruttoeinnahmen zum Lebensunterhalt von Hans Müller "
                       "– Bescheinigung des Arztes über die schwerwiegende chronische Erkrankung "
                       "von Lena Müller (Muster 55) "
                       "– Bescheid über den Grad der Behinderung oder die Minderung der "
                       "Erwerbsfähigkeit von Lena Müller (Kopie)"),
        QStringLiteral("Ich versichere, dass die Angaben vollständig und richtig sind. "
                       "Änderungen der Einnahmen oder des Haushalts teile ich der Krankenkasse "
                       "unverzüglich mit. Mit freundlichen Grüßen"),
        QStringLiteral("Ort, Datum Unterschrift Erika Müller Unterschrift Hans Müller")};
    // The receipts come to 12,30 + 38,40 + 10,00 + 50,00 + 90,00 = 200,70 €. Less the limit of
    // 140,59 € that leaves a refund of 60,11 €. Lena's two receipts make 128,40 €.
    QTest::newRow("2025, a year that is over: the refund alone")
        << QByteArray("2025") << receiptsOf(QStringLiteral("2025"), true)
        << everyYear +
               QStringList{QStringLiteral("Antrag auf Erstattung von Zuzahlungen für das Jahr 2025 "
                                          "(§ 62 SGB V)"),
                           QStringLiteral("hiermit beantrage ich für mich und die Angehörigen in "
                                          "meinem Haushalt die Erstattung der Zuzahlungen des "
                                          "Jahres 2025, die über die Belastungsgrenze von "
                                          "140,59 € hinaus gezahlt wurden: 60,11 €."),
                           QStringLiteral("Bitte überweisen Sie den Betrag auf das Konto mit der "
                                          "IBAN DE02120300000000202051."),
                           QStringLiteral("abzüglich Freibetrag für 2 Kinder (je 9.600 €) "
                                          "19.200,00 €"),
                           QStringLiteral("Zuzahlungen 2025 nach Personen "
                                          "Erika Müller (1 Beleg) 12,30 € "
                                          "Hans Müller (1 Beleg) 50,00 € "
                                          "Lena Müller (2 Belege) 128,40 € "
                                          "ohne Angabe der Person (1 Beleg) 10,00 €"),
                           QStringLiteral("– 5 Originalbelege der Zuzahlungen 2025")}
        << QStringList{QStringLiteral("Nr. Datum Zuzahlung für Person Betrag"),
                       QStringLiteral("2. 11.03.2025 Krankengymnastik Lena Müller 38,40 €"),
                       QStringLiteral("3. 02.05.2025 Fahrkosten 10,00 €"),
                       QStringLiteral("Summe der Zuzahlungen 2025 200,70 €"),
                       QStringLiteral("davon Lena Müller 128,40 €"),
                       QStringLiteral("davon ohne Angabe der Person 10,00 €")}
        << QStringLiteral("Antrag auf Erstattung von Zuzahlungen 2025");
    // Without the receipt of September the sum is 110,70 €, below the limit of 133,69 €, so 22,99
    // € remain to be paid in advance. The allowance per child differs from that of 2025: 9.756 €
    // instead of 9.600 €.
    QTest::newRow("2026, the current year: in advance, the rest")
        << QByteArray("2026") << receiptsOf(QStringLiteral("2026"), false)
        << everyYear +
               QStringList{QStringLiteral("Antrag auf Befreiung von Zuzahlungen für das Jahr 2026 "
                                          "(§ 62 SGB V)"),
                           QStringLiteral("hiermit beantrage ich für mich und die Angehörigen in "
                                          "meinem Haushalt die Befreiung von den Zuzahlungen für "
                                          "das Jahr 2026 im Voraus. Von der Belastungsgrenze von "
                                          "133,69 € habe ich im Jahr 2026 bereits 110,70 € "
                                          "gezahlt (Belege anbei); den Rest von 22,99 € zahle "
                                          "ich im Voraus."),
                           QStringLiteral("abzüglich Freibetrag für 2 Kinder (je 9.756 €) "
                                          "19.512,00 €"),
                           QStringLiteral("Zuzahlungen 2026 nach Personen "
                                          "Erika Müller (1 Beleg) 12,30 € "
                                          "Hans Müller (1 Beleg) 50,00 € "
                                          "Lena Müller (1 Beleg) 38,40 €"),
                           QStringLiteral("– 4 Originalbelege der Zuzahlungen 2026")}
        << QStringList{QStringLiteral("1. 04.02.2026 Apotheke Erika Müller 12,30 €"),
                       QStringLiteral("Summe der Zuzahlungen 2026 110,70 €"),
                       QStringLiteral("davon Hans Müller 50,00 €")}
        << QStringLiteral("Antrag auf Befreiung von Zuzahlungen 2026");
}

// The household of four applies from the ledger, whose receipts name their persons: on a day of
// 2026, for the year before and for the current one.
void TestAntragPrint::householdOfFourForAPastAndTheCurrentYear() {
    QFETCH(QByteArray, year);
    QFETCH(QList<QStringList>, receipts);
    QFETCH(QStringList, letter);
    QFETCH(QStringList, statement);
    QFETCH(QString, title);

    const WorkingDirectory directory;
    // This date makes 2026 the current year and 2025 one that is over, which is what sets the two
    // data rows apart.
    const FixedClock clock(QDate(2026, 11, 16));
    directory.write(CalculatorStateFile::FileName, stateFileBytes(calculationOfFour(year)));
    ApplicantFile::save(householdOfFour(), ApplicantFile::FileName);
    // The header is already in the list, so rows.size() is 1 when the first receipt is added and
    // the numbering starts at "1." without an offset.
    QList<QStringList> rows{LedgerRows::header() + QStringList{QStringLiteral("Person")}};
    for (const QStringList& receipt : std::as_const(receipts)) {
        rows.append(QStringList{QStringLiteral("%1.").arg(rows.size())} + receipt);
    }
    // A receipt of another year is no part of either.
    rows.append({QStringLiteral("%1.").arg(rows.size()), QStringLiteral("01.01.2024"),
                 QStringLiteral("Vorjahr"), QStringLiteral("99,00"), QStringLiteral("Tim")});
    // The file is written before the ledger window is created, so that the window finds the rows
    // there.
    LedgerFile::SaveGridToFile(LedgerRows::tableOf(rows), LedgerFile::FileName);
    RecordingPrinters printers;
    RecordingMessageDialogs boxes;
    ProbeListDlg ledger;
    ledger.show();
    QVERIFY(QTest::qWaitForWindowExposed(&ledger));
    // Nothing in this test ticks the box, so it has to be set by the time the window is shown with
    // a ledger that has a person column.
    QVERIFY(GuiTest::find<QCheckBox>(ledger, "personen")->isChecked());

    GuiTest::onNextModal([](QWidget* antrag) {
        auto* prepayment = GuiTest::find<QCheckBox>(*antrag, "vorauszahlung");
        // One handler serves both data rows: the box is ticked where the dialog offers it. If it
        // were disabled for 2026, the expected text about paying in advance would be missing and
        // the test would fail there. The space key toggles, so this counts on the box being clear
        // at first.
        if (prepayment->isEnabled()) {
            prepayment->setFocus();
            QTest::keyClick(prepayment, Qt::Key_Space);
        }
        QTest::mouseClick(GuiTest::find<QPushButton>(*antrag, "btnDrucken"), Qt::LeftButton);
        QTest::mouseClick(GuiTest::find<QPushButton>(*antrag, "btnSchliessen"), Qt::LeftButton);
    });
    QTest::mouseClick(GuiTest::find<QPushButton>(ledger, "btnAntrag"), Qt::LeftButton);
    ledger.close();

    QCOMPARE(boxes.errorTexts(), QStringList());
    const PdfReadBack pdf = PdfReadBack::of(printers.pdfPath());
    QVERIFY2(pdf.failure.isEmpty(), qPrintable(pdf.failure));
    QCOMPARE(pdf.title, title);
    QStringList letterLines;
    QStringList statementLines;
    for (int page = 0; page < pdf.pages.size(); ++page) {
        const QStringList lines = pdf.linesOnPage(page);
        // The title marks where the statement begins. From then on statementLines is no longer
        // empty, and all further pages go there whatever their first line says.
        const bool ofStatement = lines.value(0) == QStringLiteral("Aufstellung der Zuzahlungen ") +
                                                       QString::fromLatin1(year);
        (ofStatement || !statementLines.isEmpty() ? statementLines : letterLines) += lines;
    }
    // A text wrapped onto the next line reads on there.
    const QString reading = letterLines.join(u' ');
    for (const QString& part : std::as_const(letter)) {
        QVERIFY2(reading.contains(part), qPrintable(part));
    }
    // The receipt of 2024 must leave no trace in the letter.
    QVERIFY(!reading.contains(QStringLiteral("Vorjahr")));
    for (const QString& line : std::as_const(statement)) {
        // Compares whole lines, unlike the search within the letter. "3. 02.05.2025 Fahrkosten
        // 10,00 €" therefore also shows that no person is printed for a receipt without one.
        QVERIFY2(statementLines.contains(line),
                 qPrintable(line + u'\n' + statementLines.join(u'\n')));
    }
    // Tim's sole receipt is the one of 2024, so his name in the statement would mean that a
    // foreign year got in. The letter cannot be checked this way, as it names him as a member of
    // the household.
    QVERIFY(!statementLines.join(u'\n').contains(QStringLiteral("Tim")));
}

// Supplies main() with the application object that the windows need. The moc output has to be
// included below because the class with Q_OBJECT is declared in a source file and not in a header.
QTEST_MAIN(TestAntragPrint)
#include "tst_antragprint.moc"
