/*
 * Prints a ledger through a recording printer or through the program's own printers, then reads
 * the PDF back and compares words, positions and pixels with the layout. PrintedLedger supplies
 * the dialog, the grid and a folder, while the recording classes catch printer settings, file
 * questions and message boxes that would otherwise wait for a user. Answers to modal dialogs are
 * queued before the click that opens them, since the click returns after the dialog has closed.
 * The remaining tests follow a job that fails, is sent to another file, takes long or is
 * cancelled, and check the messages, the files left behind and the printer's state.
 */
#include "ledger/GridPrintLayout.h"
#include "platform/desktop/PrinterCaps.h"
#include "tests/ledger/PrintedLedger.h"
#include "tests/support/FixedClock.h"
#include "tests/support/GuiTest.h"
#include "tests/support/ProgressWatch.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/RecordingPrinters.h"
#include "tests/support/Umask.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

// A point is 1/72 inch and an inch holds 254 tenths of a millimetre, so a row at 230 tenths lies
// 65.2 points down.
constexpr qreal PointsPerTenth = 72.0 / 254;
// Where the printable area starts on the recording printer's sheet, in points.
constexpr qreal Strip = RecordingPrinters::UnprintableStrip * 72.0 / RecordingPrinters::Resolution;
// Positions: half a millimetre. Cell heights: a tenth of a millimetre, well apart from the
// points that a height given in points would come out as.
constexpr qreal PositionSlack = 5 * PointsPerTenth;
constexpr qreal HeightSlack = 1 * PointsPerTenth;
// Pictures of the pages at one pixel per tenth of a millimetre.
constexpr int TenthsPerInch = 254;

// A position of the layout on the sheet, in points.
qreal onSheet(int tenths) {
    // The layout counts from the corner of the printable area, the PDF from the corner of the
    // sheet. The strip is therefore added to positions, but not to heights, which are differences.
    return Strip + tenths * PointsPerTenth;
}

QString describe(const QRectF& box) {
    return QStringLiteral("%1, %2 to %3, %4")
        .arg(box.left())
        .arg(box.top())
        .arg(box.right())
        .arg(box.bottom());
}

// Pages count from 0 in the code and from 1 in the message. A word that was not found carries page
// -1 and so reads "page 0".
QString describe(const PdfReadBack::Word& word) {
    return QStringLiteral("page %1: \"%2\" at ").arg(word.page + 1).arg(word.text) +
           describe(word.box);
}

// The box of all words on the same line as the word.
QRectF lineOf(const QList<PdfReadBack::Word>& words, const PdfReadBack::Word& word) {
    // Starting from the word's own box keeps the result meaningful even if no other word shares
    // the line.
    QRectF line = word.box;
    for (const PdfReadBack::Word& other : words) {
        // Tops are compared with half a point of slack, because boxes on one line may differ by
        // rounding. Rows lie 48 tenths, about 13.6 points, apart, so neighbouring rows stay
        // separate.
        if (qAbs(other.box.top() - word.box.top()) < 0.5) {
            line |= other.box;
        }
    }
    return line;
}

// The rows of dark pixels in a column of the picture, as runs: first row and count.
QList<std::pair<int, int>> darkRuns(const QImage& picture, int x) {
    // Dark rows 10, 11, 12 and 40 give the runs {10, 3} and {40, 1}; a column without dark pixels
    // gives an empty list.
    QList<std::pair<int, int>> runs;
    for (int y = 0; y < picture.height(); ++y) {
        if (qGray(picture.pixel(x, y)) >= 128) {
            continue;
        }
        // The last run goes on if it ends just above this row: {10, 2} covers rows 10 and 11, and
        // 10 + 2 = 12 is the row that extends it.
        if (!runs.isEmpty() && runs.last().first + runs.last().second == y) {
            ++runs.last().second;
        } else {
            runs.append({y, 1});
        }
    }
    return runs;
}

} // namespace

// Qt Test calls a slot once for each row of the slot named like it with _data, and cleanup() after
// each of those calls. Printers, ledger and message recorder are built anew inside the tests, so
// nothing carries over from row to row.
class TestGridPrint : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void printsEveryPageWhereTheLayoutSays_data();
    void printsEveryPageWhereTheLayoutSays();
    void failurePrintsNothingAndLeavesNoJob_data();
    void failurePrintsNothingAndLeavesNoJob();
    void fileQuestionDecidesWhereTheLedgerGoes_data();
    void fileQuestionDecidesWhereTheLedgerGoes();
    void printingToAFileAsksForTheFile();
    void progressShowsOnlyForALongPrintout_data();
    void progressShowsOnlyForALongPrintout();
    void cancelledPrintoutLeavesNoFile_data();
    void cancelledPrintoutLeavesNoFile();
};

void TestGridPrint::cleanup() {
    // A window left open would still be there for the next test and could take its clicks. The
    // message lists the windows found.
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

// An A4 page takes 53 rows: 54 rows split into 53 and 1, 120 rows into 53, 53 and 14. The short
// sheet has the least height that still prints; one of 44 mm is refused in the failure test.
void TestGridPrint::printsEveryPageWhereTheLayoutSays_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<QPageSize>("paper");
    QTest::addColumn<int>("pages");

    const QPageSize a4(QPageSize::A4);
    QTest::newRow("default ledger") << 5 << a4 << 1;
    QTest::newRow("54 rows: the last alone on page 2") << 54 << a4 << 2;
    QTest::newRow("120 rows") << 120 << a4 << 3;
    QTest::newRow("45 mm sheet: a row to a page")
        << 5 << QPageSize(QSizeF(210, 45), QPageSize::Millimeter, {}, QPageSize::ExactMatch) << 5;
}

void TestGridPrint::printsEveryPageWhereTheLayoutSays() {
    QFETCH(int, rows);
    QFETCH(QPageSize, paper);
    QFETCH(int, pages);

    RecordingPrinters printers;
    // The paper is set before the ledger prints, as the page split depends on the sheet's height.
    printers.printer.setPageSize(paper);
    // The ledger prints in portrait, and the printer keeps it for later jobs.
    printers.printer.setPageOrientation(QPageLayout::Landscape);
    RecordingMessageDialogs boxes;
    PrintedLedger ledger(rows);
    ledger.print();

    QCOMPARE(boxes.errorTexts(), QStringList());
    QCOMPARE(printers.printer.pageLayout().orientation(), QPageLayout::Portrait);
    const PdfReadBack pdf = PdfReadBack::of(printers.pdfPath());
    QVERIFY2(pdf.failure.isEmpty(), qPrintable(pdf.failure));
    QCOMPARE(pdf.title, PrintedLedger::Title);
    QCOMPARE(pdf.pages.size(), pages);

    // The sheet is worked out from the printer as the job left it, after the check that it stands
    // in portrait. Taken before the printing, it would start from the landscape setting made
    // above.
    const GridPrintLayout::Sheet sheet =
        GridPrintLayout::sheetOf(PrinterCaps::of(printers.printer), rows);
    const QList<int> lefts = ledger.columnLefts();
    const qreal middle = onSheet(sheet.width / 2);
    for (int page = 0; page < pages; ++page) {
        const QList<PdfReadBack::Word> words = pdf.wordsOnPage(page);
        const auto word = [&words](const QString& text) {
            const auto found = std::find_if(words.begin(), words.end(),
                                            [&text](const auto& w) { return w.text == text; });
            // A missing word comes back with an empty box rather than ending the search with an
            // invalid iterator, so the position checks that follow fail with a message naming the
            // word.
            return found == words.end() ? PdfReadBack::Word{-1, {}, text} : *found;
        };
        const auto near = [](qreal value, qreal expected, qreal slack) {
            return qAbs(value - expected) <= slack;
        };

        // Every cell of the page's rows, the title and the counter: nothing more, nothing less.
        const int first = page * sheet.rowsPerPage;
        // Both row numbers count from 0 and are inclusive. With 54 rows and 53 to a page, the
        // second page has first = 53 and last = min(106, 54) - 1 = 53, a single row.
        const int last = qMin(first + sheet.rowsPerPage, rows) - 1;
        // The words are compared sorted, so the order in which the PDF yields them does not
        // matter; where they stand is checked separately below.
        QCOMPARE(PrintedLedger::sortedWords(words),
                 ledger.expectedWords(first, last, page + 1, pages));

        // The title and the counter are centred on half the sheet's width.
        const QRectF title = lineOf(words, word(QStringLiteral("Bisherige")));
        QVERIFY2(near(title.center().x(), middle, PositionSlack), qPrintable(describe(title)));
        QVERIFY2(near(title.top(), onSheet(50), PositionSlack), qPrintable(describe(title)));
        // The height is given in tenths of a millimetre: 48 of them are 13.6 points. A font set to
        // 48 points would miss this by far.
        QVERIFY2(near(title.height(), 48 * PointsPerTenth, HeightSlack),
                 qPrintable(describe(title)));
        const QRectF counterLine = lineOf(words, word(QStringLiteral("Seite:")));
        QVERIFY2(near(counterLine.center().x(), middle, PositionSlack),
                 qPrintable(describe(counterLine)));
        // The counter hangs from the bottom of the sheet, 150 tenths above the end of the
        // printable height, and so moves with the paper size.
        QVERIFY2(near(counterLine.top(), onSheet(sheet.height - 150), PositionSlack),
                 qPrintable(describe(counterLine)));
        QVERIFY2(near(counterLine.height(), 36 * PointsPerTenth, HeightSlack),
                 qPrintable(describe(counterLine)));

        // The page's first row at the top, the number in the first column, the fee in the last.
        const PdfReadBack::Word number = word(ledger.grid->cell(0, first));
        QVERIFY2(near(number.box.left(), onSheet(lefts[0]), PositionSlack),
                 qPrintable(describe(number)));
        QVERIFY2(near(number.box.top(), onSheet(230), PositionSlack), qPrintable(describe(number)));
        QVERIFY2(near(number.box.height(), 40 * PointsPerTenth, HeightSlack),
                 qPrintable(describe(number)));
        const PdfReadBack::Word lastFee = word(ledger.grid->cell(3, last));
        QVERIFY2(near(lastFee.box.left(), onSheet(lefts[3]), PositionSlack),
                 qPrintable(describe(lastFee)));
        // Rows follow each other every 48 tenths from 230 on. On a full A4 page the last row is 52
        // after the first and starts at 230 + 48 * 52 = 2726 tenths.
        QVERIFY2(near(lastFee.box.top(), onSheet(230 + 48 * (last - first)), PositionSlack),
                 qPrintable(describe(lastFee)));

        // Both rules, 0.3 mm thick, from the printable area's left edge to the sheet's right one.
        const QImage picture = PdfReadBack::picture(printers.pdfPath(), page, TenthsPerInch);
        QVERIFY(!picture.isNull());
        // The picture has one pixel per tenth of a millimetre, so the strip converted back from
        // points to tenths is also its width in pixels.
        const int strip = qRound(Strip / PointsPerTenth);
        // The column lies 2 mm inside the printable area, where the rules pass but the text must
        // not: a word reaching into it would add runs and fail the count.
        const QList<std::pair<int, int>> runs = darkRuns(picture, strip + 20);
        // This also guards the loop below, which reads runs 0 and 1 without a check of its own.
        QCOMPARE(runs.size(), 2);
        const QList<int> rules{strip + 200, strip + sheet.height - 200};
        for (int rule = 0; rule < 2; ++rule) {
            const auto [top, thickness] = runs.at(rule);
            QVERIFY2(thickness >= 2 && thickness <= 4, qPrintable(QString::number(thickness)));
            // The middle of the run is compared, not its top, so that a rule one pixel thicker or
            // thinner still fits. A run from strip + 199 with thickness 3 has its middle at strip
            // + 200.5, half a pixel from the first rule.
            QVERIFY2(qAbs(top + thickness / 2.0 - rules.at(rule)) <= 1.5,
                     qPrintable(QString::number(top)));
            // Along the middle row of the rule, the pixels on both sides of the printable area's
            // left edge must differ, and the last pixel of the sheet must still be dark.
            const int y = top + thickness / 2;
            QVERIFY(qGray(picture.pixel(strip - 2, y)) > 128);
            QVERIFY(qGray(picture.pixel(strip + 1, y)) < 128);
            QVERIFY(qGray(picture.pixel(picture.width() - 1, y)) < 128);
        }
    }
}

void TestGridPrint::failurePrintsNothingAndLeavesNoJob_data() {
    // The fault is passed as a function because the printer and the ledger's folder it needs are
    // created later, inside the test.
    QTest::addColumn<std::function<void(RecordingPrinters&, const WorkingDirectory&)>>("spoil");
    QTest::addColumn<QString>("message");

    QTest::newRow("no printer installed and none chosen")
        << std::function([](RecordingPrinters& printers, const WorkingDirectory&) {
               printers.printer.setOutputFileName({});
           })
        << QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt.");
    QTest::newRow("a file in a folder that is not there")
        << std::function([](RecordingPrinters& printers, const WorkingDirectory& directory) {
               printers.printer.setOutputFileName(
                   directory.filePath(QStringLiteral("fehlt/druck.pdf")));
           })
        << QStringLiteral("Datei nicht gefunden.\n%1/fehlt/druck.pdf");
    QTest::newRow("a sheet under 45 mm")
        << std::function([](RecordingPrinters& printers, const WorkingDirectory&) {
               // One millimetre under the least height, which the layout test prints on with
               // success.
               printers.printer.setPageSize(
                   QPageSize(QSizeF(210, 44), QPageSize::Millimeter, {}, QPageSize::ExactMatch));
           })
        << QStringLiteral("Das Papier des Druckers ist zu kurz für den Ausdruck: Es muss "
                          "mindestens 45 mm hoch sein.");
}

void TestGridPrint::failurePrintsNothingAndLeavesNoJob() {
    using Spoil = std::function<void(RecordingPrinters&, const WorkingDirectory&)>;
    // The alias keeps the comma between the template arguments out of the macro, which would take
    // it for the end of its first argument.
    QFETCH(Spoil, spoil);
    QFETCH(QString, message);

    RecordingPrinters printers;
    RecordingMessageDialogs boxes;
    PrintedLedger ledger(5);
    // Saved before the printer is spoilt: the row with the short sheet changes the page layout,
    // and the second printing needs the old one back.
    const QPageLayout layout = printers.printer.pageLayout();
    spoil(printers, ledger.directory);
    ledger.print();
    // Fills in the folder where the message names a file; a text without %1 stays as it is.
    message = message.arg(ledger.directory.path());

    QCOMPARE(boxes.errorTexts(), QStringList{message});
    QVERIFY(!QFileInfo::exists(printers.pdfPath()));
    // A failed printing must not close the ledger, since the second attempt below starts from the
    // same dialog.
    QVERIFY(ledger.dialog.isVisible());
    QVERIFY(printers.printer.printerState() != QPrinter::Active);

    // The printer mended, the next click prints: no job of the failed one stands in the way.
    printers.printer.setOutputFileName(printers.pdfPath());
    printers.printer.setPageLayout(layout);
    ledger.print();
    // The recorder keeps the texts of both attempts, so a list still holding the one message shows
    // that the second printing raised no error.
    QCOMPARE(boxes.errorTexts(), QStringList{message});
    const PdfReadBack pdf = PdfReadBack::of(printers.pdfPath());
    QVERIFY2(pdf.failure.isEmpty(), qPrintable(pdf.failure));
    QCOMPARE(pdf.pages.size(), 1);
    QVERIFY(pdf.texts().contains(QStringLiteral("Praxisgebühr")));
}

void TestGridPrint::fileQuestionDecidesWhereTheLedgerGoes_data() {
    QTest::addColumn<bool>("writesToFile");
    // The file chosen, in the ledger's folder; empty for a cancelled question.
    QTest::addColumn<QString>("chosen");

    QTest::newRow("a printer prints at once") << false << QString();
    QTest::newRow("into a file: the one chosen") << true << QStringLiteral("anders.pdf");
    QTest::newRow("into a file: cancelled") << true << QString();
}

void TestGridPrint::fileQuestionDecidesWhereTheLedgerGoes() {
    QFETCH(bool, writesToFile);
    QFETCH(QString, chosen);

    RecordingPrinters printers;
    printers.writesToFile = writesToFile;
    RecordingMessageDialogs boxes;
    PrintedLedger ledger(5);
    const QString chosenPath = chosen.isEmpty() ? QString() : ledger.directory.filePath(chosen);
    // The answer is laid ready even for the printer that prints at once; there it must stay
    // unused, which the count of questions checks.
    printers.answerNextFileQuestion(chosenPath);
    ledger.print();

    QCOMPARE(printers.fileQuestions.size(), writesToFile ? 1 : 0);
    if (writesToFile) {
        QCOMPARE(printers.fileQuestions[0].parent.data(), &ledger.dialog);
        QCOMPARE(printers.fileQuestions[0].offered, printers.pdfPath());
    }
    // Three outcomes: the recording printer's own file without a question, the chosen file, or an
    // empty path for a cancelled question, when nothing may be printed.
    const QString printedTo = writesToFile ? chosenPath : printers.pdfPath();
    QCOMPARE(QFileInfo::exists(printers.pdfPath()), printedTo == printers.pdfPath());
    if (!printedTo.isEmpty()) {
        QCOMPARE(PdfReadBack::of(printedTo).title, PrintedLedger::Title);
    }
    // The recording printer's file lies outside the ledger's folder, so this list is empty unless
    // a file was chosen there.
    QCOMPARE(QDir(ledger.directory.path()).entryList({QStringLiteral("*.pdf")}),
             chosen.isEmpty() ? QStringList() : QStringList{chosen});
    QCOMPARE(boxes.errorTexts(), QStringList());
}

// As a user has it, with the program's real printers: "Information drucken" into a PDF file
// chosen in the print dialog, which makes printing into that file current; then "Drucken", which
// has no print dialog of its own, asks for the file instead of writing over the other one. The
// ledger's file is the user's alone, as the ledger is, started from a terminal with umask 022.
void TestGridPrint::printingToAFileAsksForTheFile() {
    // Under this umask a file created with the usual rights would come out as 0644. The 0600
    // expected below therefore has to come from the program itself.
    const Umask umask(022);
    RecordingMessageDialogs boxes;
    PrintedLedger ledger(5);
    const QString information = QStringLiteral("Informationen.pdf");
    const QString printout = QStringLiteral("Zuzahlungen.pdf");
    const QStringList both{information, printout};
    // Registered before the button is pressed, because the modal dialog holds up press() until it
    // is closed.
    GuiTest::onNextModal([&](QWidget* modal) {
        auto* dialog = qobject_cast<QPrintDialog*>(modal);
        QVERIFY(dialog);
        // Printing into a PDF file is the last printer the dialog offers.
        auto* printers = dialog->findChild<QComboBox*>(QStringLiteral("printers"));
        printers->setCurrentIndex(printers->count() - 1);
        dialog->findChild<QLineEdit*>(QStringLiteral("filename"))
            ->setText(ledger.directory.filePath(information));
        QTest::mouseClick(dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                          Qt::LeftButton);
    });
    ledger.press(QStringLiteral("Button1"));
    // The bytes are kept to show later that printing the ledger left this file alone.
    const QByteArray informationPrinted = ledger.directory.read(information);
    QCOMPARE(PdfReadBack::of(ledger.directory.filePath(information)).title,
             QStringLiteral("Obolmeter - Informationen"));

    // The start value stands in the failure message if no file dialog appears.
    QString offered = QStringLiteral("(no file dialog)");
    const auto answerFileDialog = [&offered](const QString& path) {
        // The path is captured by value, since this answer runs after answerFileDialog has
        // returned. The offered name goes out by reference to a variable that lives until the test
        // ends.
        GuiTest::onNextModal([&offered, path](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Druckausgabe speichern unter"));
            QCOMPARE(dialog->acceptMode(), QFileDialog::AcceptSave);
            // Read before the new name is entered, as that replaces the dialog's selection.
            offered = QFileInfo(dialog->selectedFiles().value(0)).fileName();
            auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
            if (path.isEmpty()) {
                QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
                return;
            }
            GuiTest::enterFileName(*dialog, path);
            QTest::mouseClick(buttons->button(QDialogButtonBox::Save), Qt::LeftButton);
        });
    };
    answerFileDialog(printout);
    ledger.print();
    QCOMPARE(offered, information);
    QCOMPARE(ledger.directory.read(information), informationPrinted);
    QCOMPARE(PdfReadBack::of(ledger.directory.filePath(printout)).title, PrintedLedger::Title);
    QCOMPARE(Umask::modeOf(ledger.directory.filePath(printout)), mode_t(0600));
    QCOMPARE(Umask::modeOf(ledger.directory.filePath(information)), mode_t(0600));

    // The next job offers the file of the last; cancelled, it prints nothing.
    const QByteArray ledgerPrinted = ledger.directory.read(printout);
    answerFileDialog({});
    ledger.print();
    QCOMPARE(offered, printout);
    QCOMPARE(ledger.directory.read(printout), ledgerPrinted);
    // The folder's list is sorted by name, which is the order of the two names in `both`.
    QCOMPARE(QDir(ledger.directory.path()).entryList({QStringLiteral("*.pdf")}), both);
    QCOMPARE(boxes.errorTexts(), QStringList());
}

void TestGridPrint::progressShowsOnlyForALongPrintout_data() {
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("msPerReading");
    QTest::addColumn<bool>("shown");

    QTest::newRow("a page, at once") << 5 << 1 << false;
    QTest::newRow("120 rows, at once") << 120 << 1 << false;
    // Differs from the row before only in the clock, so it is the time passed, not the number of
    // pages, that brings up the dialog.
    QTest::newRow("120 rows, seconds a page") << 120 << 2000 << true;
}

// The printout as it is with or without the dialog: whole.
void TestGridPrint::progressShowsOnlyForALongPrintout() {
    QFETCH(int, rows);
    QFETCH(int, msPerReading);
    QFETCH(bool, shown);

    RecordingPrinters printers;
    RecordingMessageDialogs boxes;
    PrintedLedger ledger(rows);
    FixedClock clock(QDate(2026, 3, 1));
    clock.msPerReading = msPerReading;
    ProgressWatch watch;
    ledger.print();

    QCOMPARE(boxes.errorTexts(), QStringList());
    QCOMPARE(boxes.informationTexts(), QStringList());
    QCOMPARE(watch.shown > 0, shown);
    // Division by 53 rows to a page, rounded up: 5 rows give 57 / 53 = 1 page, 120 rows give 172 /
    // 53 = 3.
    const int pages = (rows + 52) / 53;
    if (shown) {
        QCOMPARE(watch.caption, PrintedLedger::Title);
        QCOMPARE(watch.texts.value(0), QStringLiteral("Seite 1 von %1 wird gedruckt …").arg(pages));
    }
    QCOMPARE(PdfReadBack::of(printers.pdfPath()).pages.size(), pages);
    QCOMPARE(QDir(ledger.directory.path()).entryList({QStringLiteral("printed.pdf*")}),
             QStringList());
    // Exactly the finished file: a partial or temporary one left beside it would lengthen the
    // list.
    QCOMPARE(QDir(QFileInfo(printers.pdfPath()).path()).entryList(QDir::Files),
             QStringList{QStringLiteral("printed.pdf")});
}

void TestGridPrint::cancelledPrintoutLeavesNoFile_data() {
    QTest::addColumn<bool>("existing");
    QTest::addColumn<QString>("cancelAt");
    QTest::addColumn<QString>("said");

    QTest::newRow("a new file, at its first page")
        << false << QStringLiteral("Seite 1 ")
        << QStringLiteral("Der Druck wurde abgebrochen; die PDF-Datei wurde nicht angelegt.");
    // 120 rows make three pages, so this cancels when the last one is already announced; even then
    // no file may appear.
    QTest::newRow("a new file, at its last page")
        << false << QStringLiteral("Seite 3 ")
        << QStringLiteral("Der Druck wurde abgebrochen; die PDF-Datei wurde nicht angelegt.");
    QTest::newRow("a file that was there")
        << true << QStringLiteral("Seite 2 ")
        << QStringLiteral("Der Druck wurde abgebrochen; die PDF-Datei ist unverändert.");
}

// "Abbrechen" leaves the file as it was: none where there was none, the old one untouched, and
// no sibling; the user is told what came of the job, and the ledger stays.
void TestGridPrint::cancelledPrintoutLeavesNoFile() {
    QFETCH(bool, existing);
    QFETCH(QString, cancelAt);
    QFETCH(QString, said);

    RecordingPrinters printers;
    RecordingMessageDialogs boxes;
    PrintedLedger ledger(120);
    const QString path = printers.pdfPath();
    const QByteArray before = "%PDF von gestern";
    if (existing) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(before) == before.size());
        file.close();
        // Rights of 0640 differ from the 0600 that a ledger printed to a file gets, so a file
        // replaced by a new one would show in its mode even if the content were restored.
        QVERIFY(file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ReadGroup));
    }
    FixedClock clock(QDate(2026, 3, 1));
    // The slow clock brings up the progress dialog; without it there would be no button for the
    // watch to press.
    clock.msPerReading = 1000;
    ProgressWatch watch;
    watch.cancelAt = cancelAt;
    ledger.print();

    // Checked first, so that a cancel that was not pressed is reported as such and not as a wrong
    // message or an unexpected file.
    QVERIFY(watch.pressed);
    QCOMPARE(boxes.errorTexts(), QStringList());
    // A cancelled job is reported as information and not as an error, with the file's full path on
    // a line of its own.
    QCOMPARE(boxes.informationTexts(), QStringList{said + u'\n' + path});
    QCOMPARE(QDir(QFileInfo(path).path()).entryList(QDir::Files),
             existing ? QStringList{QStringLiteral("printed.pdf")} : QStringList());
    if (existing) {
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
        QCOMPARE(Umask::modeOf(path), mode_t(0640));
    }
    QVERIFY(ledger.dialog.isVisible());
    // The job must be closed on the printer as well, or the next printing would run into it.
    QVERIFY(printers.printer.printerState() != QPrinter::Active);
}

// The dialogs under test are widgets and need the full application object that this macro creates.
QTEST_MAIN(TestGridPrint)
#include "tst_gridprint.moc"
