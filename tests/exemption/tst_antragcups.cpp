#include "calculator/CalculatorStateFile.h"
#include "exemption/Antrag.h"
#include "exemption/ApplicantFile.h"
#include "platform/forms/Application.h"
#include "tests/exemption/SampleHousehold.h"
#include "tests/support/CalculatorView.h"
#include "tests/support/CupsTestCase.h"
#include "tests/support/FixedClock.h"
#include "tests/support/GuiTest.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/ReceiptList.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/WorkingDirectory.h"

#include <QDate>
#include <QPushButton>
#include <QTest>

// "Antrag drucken …" as a user with a CUPS printer has it: the program's real printers, the
// system's print dialog confirmed with Enter, the job spooled, filtered and written by the
// scheduler under the application's name.
class TestAntragCups : public CupsTestCase {
    Q_OBJECT

private Q_SLOTS:
    void printsThroughThePrintDialogAndTheDefaultQueue();
};

void TestAntragCups::printsThroughThePrintDialogAndTheDefaultQueue() {
    const WorkingDirectory directory;
    // The year of the receipts is the current one: its exemption is asked for.
    const FixedClock clock(QDate(2026, 12, 18));
    directory.write(CalculatorStateFile::FileName, stateFileBytes(calculationOfFour("2026")));
    ApplicantFile::save(householdOfFour(), ApplicantFile::FileName);
    QList<Receipt> receipts;
    for (int k = 1; k <= 120; ++k) {
        receipts.append({QDate(2026, 1, 1).addDays(k * 3).toString(QStringLiteral("dd.MM.yyyy")),
                         QStringLiteral("Apotheke"), QStringLiteral("2,00")});
    }
    RecordingMessageDialogs boxes;
    TAntragDlg antrag(receiptsOf(receipts));
    antrag.show();
    QVERIFY(QTest::qWaitForWindowExposed(&antrag));

    QString dialogTitle;
    GuiTest::onNextModal([&dialogTitle](QWidget* printDialog) {
        dialogTitle = printDialog->windowTitle();
        QTest::keyClick(printDialog, Qt::Key_Return);
    });
    QTest::mouseClick(GuiTest::find<QPushButton>(antrag, "btnDrucken"), Qt::LeftButton);
    antrag.close();

    QCOMPARE(dialogTitle, QStringLiteral("Drucken"));
    QCOMPARE(boxes.errorTexts(), QStringList());
    QVERIFY2(cups().waitUntilIdle(), qPrintable(cups().failure()));
    const PdfReadBack pdf = PdfReadBack::of(cups().outputPath());
    QVERIFY2(pdf.failure.isEmpty(), qPrintable(pdf.failure));
    // The scheduler writes the finished job's line a moment after the job leaves the queue.
    const QList<PrivateCups::FinishedJob> printed{
        {1, QStringLiteral("Antrag auf Befreiung von Zuzahlungen 2026"), int(pdf.pages.size())}};
    QTRY_COMPARE(cups().finishedJobs(), printed);
    QVERIFY(pdf.pages.size() >= 3);
    const QStringList letter = [&pdf] {
        QStringList words;
        for (const PdfReadBack::Word& word : pdf.wordsOnPage(0)) {
            words.append(word.text);
        }
        return words;
    }();
    QVERIFY(letter.contains(QStringLiteral("133,69")));
    QVERIFY(letter.contains(QStringLiteral("106,31")));
    const QStringList last = [&pdf] {
        QStringList words;
        for (const PdfReadBack::Word& word : pdf.wordsOnPage(int(pdf.pages.size()) - 1)) {
            words.append(word.text);
        }
        return words;
    }();
    QVERIFY(last.contains(QStringLiteral("240,00")));
}

// The program's own application object, so that the print dialog speaks German.
int main(int argc, char* argv[]) {
    Application application(argc, argv);
    TestAntragCups test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_antragcups.moc"
