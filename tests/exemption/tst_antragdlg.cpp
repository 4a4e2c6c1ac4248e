#include "calculator/CalculatorStateFile.h"
#include "exemption/Antrag.h"
#include "exemption/ApplicantFile.h"
#include "tests/support/CalculatorView.h"
#include "tests/support/FixedClock.h"
#include "tests/support/GuiTest.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/ReceiptList.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/RecordingPrinters.h"
#include "tests/support/Unprivileged.h"
#include "tests/support/WorkingDirectory.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include <sys/stat.h>

namespace {

// Own income 30,000 €, a partner with 10,000 €, two children without income, a chronic
// illness: by the rules of 2026 a limit of 133,69 €.
const QList<QByteArray> Household2026 = {"30000", "1", "10000", "2", "0", "1", "2026", "0"};

// The calculator's file as it saves the household.
QByteArray calculation(const QList<QByteArray>& lines) {
    return stateFileBytes(lines);
}

QList<Receipt> feesOf(const QString& date, const QStringList& fees) {
    QList<Receipt> receipts;
    for (const QString& fee : fees) {
        receipts.append({date, QStringLiteral("Apotheke"), fee});
    }
    return receipts;
}

// The dialog as the ledger opens it with its rows, in a directory of its own.
class Antrag {
public:
    explicit Antrag(const QList<Receipt>& receipts)
        : dialog(receiptsOf(receipts)) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    ~Antrag() { dialog.close(); }

    template <typename Control = QWidget>
    Control* control(const char* name) const {
        return GuiTest::find<Control>(dialog, name);
    }

    // The calculation as it stands in the list: label and amount, one line each.
    QStringList lines() const {
        QStringList lines;
        auto* list = control<QTreeWidget>("berechnung");
        for (int index = 0; index < list->topLevelItemCount(); ++index) {
            const QTreeWidgetItem* item = list->topLevelItem(index);
            lines.append(item->text(0) + QStringLiteral(" | ") + item->text(1));
        }
        return lines;
    }
    QString result() const { return control<QLabel>("lblErgebnis")->text(); }
    QStringList years() const {
        QStringList years;
        auto* combo = control<QComboBox>("jahr");
        for (int index = 0; index < combo->count(); ++index) {
            years.append(combo->itemText(index));
        }
        return years;
    }
    bool printOffered() const { return control<QPushButton>("btnDrucken")->isEnabled(); }

    void type(const char* field, const QString& text) const {
        auto* edit = control<QLineEdit>(field);
        edit->setFocus();
        edit->selectAll();
        GuiTest::typeText(edit, text);
    }
    void press(const char* button) const {
        QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton);
    }

    TAntragDlg dialog;
};

const QStringList ApplicantFields = {QStringLiteral("ed_name"),
                                     QStringLiteral("ed_vorname"),
                                     QStringLiteral("ed_geburtsdatum"),
                                     QStringLiteral("ed_strasse"),
                                     QStringLiteral("ed_ort"),
                                     QStringLiteral("ed_kasse"),
                                     QStringLiteral("ed_versichertennummer"),
                                     QStringLiteral("ed_iban")};

const QStringList Erika = {QStringLiteral("Müller"),     QStringLiteral("Erika"),
                           QStringLiteral("12.08.1964"), QStringLiteral("Heidestraße 17"),
                           QStringLiteral("51147 Köln"), QStringLiteral("AOK Rheinland"),
                           QStringLiteral("A123456780"), QString()};

QByteArray applicantBytes(const QStringList& parts) {
    QByteArray bytes;
    for (const QString& part : parts) {
        bytes += part.toLatin1() + "\r\n";
    }
    return bytes;
}

} // namespace

class TestAntragDlg : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void workedHouseholdsLineByLine_data();
    void workedHouseholdsLineByLine();
    void outcomeFollowsTheYearsReceipts_data();
    void outcomeFollowsTheYearsReceipts();
    void yearsOfTheReceiptsAndTheCalculator();
    void withoutCalculationNothingToPrint_data();
    void withoutCalculationNothingToPrint();
    void keyboardReachesEveryControlInOrder();
    void applicantKeptForTheUserAlone();
    void unreadFileKeptAsBackup_data();
    void unreadFileKeptAsBackup();
    void pastedControlCharactersBecomeBlanks();
    void failedSaveKeepsTheDialogOpen();
    void cancelledOrFailedPrintChangesNothing();

private:
    // A day of the table's last year: no year after it is current.
    FixedClock m_clock{QDate(BurdenYears::last().year, 6, 1)};
};

void TestAntragDlg::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestAntragDlg::workedHouseholdsLineByLine_data() {
    QTest::addColumn<QList<QByteArray>>("saved");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("2026 single, 30,000 €")
        << QList<QByteArray>{"30000", "0", "0", "0", "0", "0", "2026", "0"}
        << QStringList{QStringLiteral("Eigene Bruttoeinnahmen zum Lebensunterhalt | 30.000,00 €"),
                       QStringLiteral("Summe der Bruttoeinnahmen | 30.000,00 €"),
                       QStringLiteral("Maßgebliche Einnahmen | 30.000,00 €"),
                       QStringLiteral("Belastungsgrenze: 2 % davon | 600,00 €")};
    QTest::newRow("2026 couple, two children, chronic illness")
        << Household2026
        << QStringList{
               QStringLiteral("Eigene Bruttoeinnahmen zum Lebensunterhalt | 30.000,00 €"),
               QStringLiteral("Bruttoeinnahmen des Ehepartners | 10.000,00 €"),
               QStringLiteral("Bruttoeinnahmen der Kinder | 0,00 €"),
               QStringLiteral("Summe der Bruttoeinnahmen | 40.000,00 €"),
               QStringLiteral("abzüglich Freibetrag für den Ehepartner | 7.119,00 €"),
               QStringLiteral("abzüglich Freibetrag für 2 Kinder (je 9.756 €) | 19.512,00 €"),
               QStringLiteral("Maßgebliche Einnahmen | 13.369,00 €"),
               QStringLiteral("Belastungsgrenze: 1 % davon (chronische Erkrankung) | "
                              "133,69 €")};
    QTest::newRow("2026 single parent, one child")
        << QList<QByteArray>{"20000", "0", "0", "1", "0", "0", "2026", "0"}
        << QStringList{QStringLiteral("Eigene Bruttoeinnahmen zum Lebensunterhalt | 20.000,00 €"),
                       QStringLiteral("Bruttoeinnahmen der Kinder | 0,00 €"),
                       QStringLiteral("Summe der Bruttoeinnahmen | 20.000,00 €"),
                       QStringLiteral("abzüglich Freibetrag für 1 Kind (je 9.756 €) | 9.756,00 €"),
                       QStringLiteral("Maßgebliche Einnahmen | 10.244,00 €"),
                       QStringLiteral("Belastungsgrenze: 2 % davon | 204,88 €")};
    QTest::newRow("2025 couple, three children with income")
        << QList<QByteArray>{"45000", "1", "0", "3", "1200", "0", "2025", "0"}
        << QStringList{
               QStringLiteral("Eigene Bruttoeinnahmen zum Lebensunterhalt | 45.000,00 €"),
               QStringLiteral("Bruttoeinnahmen des Ehepartners | 0,00 €"),
               QStringLiteral("Bruttoeinnahmen der Kinder | 1.200,00 €"),
               QStringLiteral("Summe der Bruttoeinnahmen | 46.200,00 €"),
               QStringLiteral("abzüglich Freibetrag für den Ehepartner | 6.741,00 €"),
               QStringLiteral("abzüglich Freibetrag für 3 Kinder (je 9.600 €) | 28.800,00 €"),
               QStringLiteral("Maßgebliche Einnahmen | 10.659,00 €"),
               QStringLiteral("Belastungsgrenze: 2 % davon | 213,18 €")};
    QTest::newRow("2026 Bürgergeld household")
        << QList<QByteArray>{"30000", "1", "10000", "2", "0", "0", "2026", "1"}
        << QStringList{QStringLiteral("Regelbedarf der Stufe 1 (Bürgergeld, Grundsicherung, "
                                      "Sozialhilfe): 12 × 563 € | 6.756,00 €"),
                       QStringLiteral("Belastungsgrenze: 2 % davon | 135,12 €")};
    QTest::newRow("2004, whole euros")
        << QList<QByteArray>{"30000", "1", "10000", "2", "0", "1"}
        << QStringList{QStringLiteral("Eigene Bruttoeinnahmen zum Lebensunterhalt | 30.000,00 €"),
                       QStringLiteral("Bruttoeinnahmen des Ehepartners | 10.000,00 €"),
                       QStringLiteral("Bruttoeinnahmen der Kinder | 0,00 €"),
                       QStringLiteral("Summe der Bruttoeinnahmen | 40.000,00 €"),
                       QStringLiteral("abzüglich Freibeträge der Angehörigen (4.347 € für den "
                                      "ersten, je 3.648 € für jeden weiteren) | 11.643,00 €"),
                       QStringLiteral("Maßgebliche Einnahmen | 28.357,00 €"),
                       QStringLiteral("Belastungsgrenze: 1 % davon (chronische Erkrankung), auf "
                                      "volle Euro abgerundet | 283,00 €")};
    // The 2004 rule gives -140 €: nothing beyond what was paid is refunded.
    QTest::newRow("2004, allowances above the income")
        << QList<QByteArray>{"1000", "0", "0", "2", "0", "0"}
        << QStringList{QStringLiteral("Eigene Bruttoeinnahmen zum Lebensunterhalt | 1.000,00 €"),
                       QStringLiteral("Bruttoeinnahmen der Kinder | 0,00 €"),
                       QStringLiteral("Summe der Bruttoeinnahmen | 1.000,00 €"),
                       QStringLiteral("abzüglich Freibeträge der Angehörigen (4.347 € für den "
                                      "ersten, je 3.648 € für jeden weiteren) | 7.995,00 €"),
                       QStringLiteral("Maßgebliche Einnahmen | -6.995,00 €"),
                       QStringLiteral("Belastungsgrenze: 2 % davon, auf volle Euro abgerundet | "
                                      "0,00 €")};
}

// The households of the figures file, as the calculator saved them, without receipts.
void TestAntragDlg::workedHouseholdsLineByLine() {
    QFETCH(QList<QByteArray>, saved);
    QFETCH(QStringList, lines);

    const WorkingDirectory directory;
    directory.write(CalculatorStateFile::FileName, calculation(saved));
    const Antrag antrag({});
    const QString year =
        saved.size() > 6 ? QString::fromLatin1(saved.at(6)) : QStringLiteral("2004");
    QCOMPARE(antrag.control<QComboBox>("jahr")->currentText(), year);
    QStringList expected = lines;
    const QString limit = lines.last().section(QStringLiteral(" | "), 1);
    const bool none = limit == QStringLiteral("0,00 €");
    expected << QStringLiteral("Zuzahlungen %1 laut Aufstellung (0 Belege) | 0,00 €").arg(year)
             << (none ? QStringLiteral("Über der Belastungsgrenze gezahlt | 0,00 €")
                      : QStringLiteral("Bis zur Belastungsgrenze fehlen | ") + limit);
    QCOMPARE(antrag.lines(), expected);
    QCOMPARE(antrag.result(),
             none ? QStringLiteral("Die Belastungsgrenze ist erreicht: 0,00 € "
                                   "wurden darüber hinaus gezahlt")
                  : QStringLiteral("Bis zur Belastungsgrenze fehlen noch ") + limit);
}

void TestAntragDlg::outcomeFollowsTheYearsReceipts_data() {
    QTest::addColumn<QList<Receipt>>("receipts");
    QTest::addColumn<QStringList>("paidLines");
    QTest::addColumn<QString>("result");
    // Before the limit is reached, printing waits for the choice of prepayment.
    QTest::addColumn<bool>("prepaymentOffered");

    const QList<Receipt> others =
        feesOf(QStringLiteral("31.12.2025"), {QStringLiteral("500")}) +
        QList<Receipt>{{QStringLiteral("Januar"), QString(), QStringLiteral("50")}};
    QTest::newRow("above the limit")
        << feesOf(QStringLiteral("02.01.26"),
                  {QStringLiteral("100,00"), QStringLiteral("80"), QStringLiteral("50,00")}) +
               others
        << QStringList{QStringLiteral("Zuzahlungen 2026 laut Aufstellung (3 Belege) | 230,00 €"),
                       QStringLiteral("Über der Belastungsgrenze gezahlt | 96,31 €")}
        << QStringLiteral("Die Belastungsgrenze ist erreicht: 96,31 € wurden darüber hinaus "
                          "gezahlt\n1 Zeile ohne erkennbares Datum wird gesondert aufgeführt.")
        << false;
    QTest::newRow("exactly the limit")
        << feesOf(QStringLiteral("02.01.2026"), {QStringLiteral("133,69")})
        << QStringList{QStringLiteral("Zuzahlungen 2026 laut Aufstellung (1 Beleg) | 133,69 €"),
                       QStringLiteral("Über der Belastungsgrenze gezahlt | 0,00 €")}
        << QStringLiteral("Die Belastungsgrenze ist erreicht: 0,00 € wurden darüber hinaus "
                          "gezahlt")
        << false;
    QTest::newRow("a cent below")
        << feesOf(QStringLiteral("02.01.2026"), {QStringLiteral("133,68")}) + others
        << QStringList{QStringLiteral("Zuzahlungen 2026 laut Aufstellung (1 Beleg) | 133,68 €"),
                       QStringLiteral("Bis zur Belastungsgrenze fehlen | 0,01 €")}
        << QStringLiteral("Bis zur Belastungsgrenze fehlen noch 0,01 €\n1 Zeile ohne erkennbares "
                          "Datum wird gesondert aufgeführt.")
        << true;
}

void TestAntragDlg::outcomeFollowsTheYearsReceipts() {
    QFETCH(QList<Receipt>, receipts);
    QFETCH(QStringList, paidLines);
    QFETCH(QString, result);
    QFETCH(bool, prepaymentOffered);

    const WorkingDirectory directory;
    directory.write(CalculatorStateFile::FileName, calculation(Household2026));
    const Antrag antrag(receipts);
    QCOMPARE(antrag.lines().mid(8), paidLines);
    QCOMPARE(antrag.result(), result);
    auto* prepayment = antrag.control<QCheckBox>("vorauszahlung");
    QCOMPARE(prepayment->isEnabled(), prepaymentOffered);
    QCOMPARE(antrag.printOffered(), !prepaymentOffered);
    if (prepaymentOffered) {
        prepayment->setFocus();
        QTest::keyClick(prepayment, Qt::Key_Space);
        QVERIFY(antrag.printOffered());
        QTest::keyClick(prepayment, Qt::Key_Space);
        QVERIFY(!antrag.printOffered());
    }
}

// The years that the dated rows use and the calculator's year; another year computes the same
// household by its own figures against its own receipts.
void TestAntragDlg::yearsOfTheReceiptsAndTheCalculator() {
    const WorkingDirectory directory;
    directory.write(CalculatorStateFile::FileName, calculation(Household2026));
    const QList<Receipt> receipts =
        feesOf(QStringLiteral("15.06.2025"), {QStringLiteral("20"), QStringLiteral("30")}) +
        feesOf(QStringLiteral("01.02.2026"), {QStringLiteral("10")}) +
        feesOf(QStringLiteral("01.02.2003"), {QStringLiteral("99")}) +
        feesOf(QStringLiteral("kein Datum"), {QStringLiteral("5")});
    const Antrag antrag(receipts);
    QCOMPARE(antrag.years(), (QStringList{QStringLiteral("2025"), QStringLiteral("2026")}));
    auto* year = antrag.control<QComboBox>("jahr");
    QCOMPARE(year->currentText(), QStringLiteral("2026"));

    year->setFocus();
    QTest::keyClick(year, Qt::Key_Up);
    QCOMPARE(year->currentText(), QStringLiteral("2025"));
    // 40,000 € less 6,741 € and 2 × 9,600 €, 1 %: 140,59 €.
    QCOMPARE(antrag.lines().at(4),
             QStringLiteral("abzüglich Freibetrag für den Ehepartner | 6.741,00 €"));
    QCOMPARE(antrag.lines().mid(7),
             (QStringList{QStringLiteral("Belastungsgrenze: 1 % davon (chronische Erkrankung) | "
                                         "140,59 €"),
                          QStringLiteral("Zuzahlungen 2025 laut Aufstellung (2 Belege) | 50,00 €"),
                          QStringLiteral("Bis zur Belastungsgrenze fehlen | 90,59 €")}));
}

void TestAntragDlg::withoutCalculationNothingToPrint_data() {
    QTest::addColumn<QByteArray>("saved");
    QTest::newRow("no calculation") << QByteArray();
    QTest::newRow("not read whole") << calculation(Household2026 + QList<QByteArray>{"neu"});
    QTest::newRow("inputs that do not calculate")
        << calculation({"viel", "0", "0", "0", "0", "0", "2026", "0"});
}

void TestAntragDlg::withoutCalculationNothingToPrint() {
    QFETCH(QByteArray, saved);

    const WorkingDirectory directory;
    if (!saved.isEmpty()) {
        directory.write(CalculatorStateFile::FileName, saved);
    }
    RecordingPrinters printers;
    const Antrag antrag(feesOf(QStringLiteral("01.02.2026"), {QStringLiteral("10")}));
    QCOMPARE(antrag.result(), QStringLiteral("Bitte zuerst die Belastungsgrenze berechnen."));
    QCOMPARE(antrag.lines(), QStringList());
    QVERIFY(!antrag.printOffered());
    QVERIFY(!antrag.control<QCheckBox>("vorauszahlung")->isEnabled());
    antrag.press("btnDrucken");
    QVERIFY(printers.dialogParents.isEmpty());
    // The applicant's data can still be entered.
    QVERIFY(antrag.control<QLineEdit>("ed_name")->isEnabled());
}

// Tab from the year through the calculation, the choice and the applicant's fields to the
// buttons; each field is also reached by the letter of its label.
void TestAntragDlg::keyboardReachesEveryControlInOrder() {
    const WorkingDirectory directory;
    directory.write(CalculatorStateFile::FileName, calculation(Household2026));
    // Below the limit and with prepayment chosen, so that every control takes the focus.
    Antrag antrag(feesOf(QStringLiteral("01.02.2026"), {QStringLiteral("10")}));
    QVERIFY(GuiTest::waitUntilActive(&antrag.dialog));
    antrag.control("vorauszahlung")->setFocus();
    QTest::keyClick(antrag.control("vorauszahlung"), Qt::Key_Space);

    antrag.control("jahr")->setFocus();
    QStringList order{QStringLiteral("jahr")};
    for (int step = 0; step < 12; ++step) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        order.append(QApplication::focusWidget()->objectName());
    }
    const QStringList expected =
        QStringList{QStringLiteral("jahr"), QStringLiteral("berechnung"),
                    QStringLiteral("vorauszahlung")} +
        ApplicantFields +
        QStringList{QStringLiteral("btnDrucken"), QStringLiteral("btnSchliessen")};
    QCOMPARE(order, expected);

    QTest::keyClick(&antrag.dialog, Qt::Key_K, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), antrag.control("ed_kasse"));
    QTest::keyClick(&antrag.dialog, Qt::Key_N, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), antrag.control("ed_name"));
}

// Typed once, kept across openings in antrag.obm, which only the user may read; an unchanged
// closing writes nothing.
void TestAntragDlg::applicantKeptForTheUserAlone() {
    const WorkingDirectory directory;
    const mode_t previous = umask(022);
    {
        const Antrag antrag({});
        for (int field = 0; field < ApplicantFields.size(); ++field) {
            antrag.type(qPrintable(ApplicantFields.at(field)), Erika.at(field));
        }
        antrag.press("btnSchliessen");
        QVERIFY(!antrag.dialog.isVisible());
    }
    umask(previous);
    QCOMPARE(directory.read(ApplicantFile::FileName),
             QByteArray("M\xFCller\r\nErika\r\n12.08.1964\r\nHeidestra\xDF"
                        "e 17\r\n51147 K\xF6ln\r\nAOK Rheinland\r\nA123456780\r\n\r\n"));
    struct stat status {};
    QCOMPARE(::stat(qPrintable(directory.filePath(ApplicantFile::FileName)), &status), 0);
    QCOMPARE(status.st_mode & 0777, mode_t(0600));

    RecordingMessageDialogs boxes;
    const Antrag again({});
    for (int field = 0; field < ApplicantFields.size(); ++field) {
        QCOMPARE(again.control<QLineEdit>(qPrintable(ApplicantFields.at(field)))->text(),
                 Erika.at(field));
    }
    // A save would be refused now.
    directory.writeProtect(QString());
    {
        const Unprivileged unprivileged;
        again.press("btnSchliessen");
    }
    QVERIFY(!again.dialog.isVisible());
    QCOMPARE(boxes.errorTexts(), QStringList());
}

void TestAntragDlg::unreadFileKeptAsBackup_data() {
    QTest::addColumn<QByteArray>("unread");
    QTest::addColumn<QByteArray>("olderBackup");
    QTest::addColumn<QString>("shift");
    // What the dialog shows of the insurer's line: the lines after a cut or an LF stay in place.
    QTest::addColumn<QString>("insurer");

    // The parts of this version, without members, and one more.
    const QByteArray laterVersion = applicantBytes(Erika) + QByteArray("\r\n").repeated(7) +
                                    "0\r\nZeile einer neueren Fassung\r\n";
    const QString aok = QStringLiteral("AOK Rheinland");
    QTest::newRow("a line after the last member")
        << laterVersion << QByteArray() << QString() << aok;
    QTest::newRow("an older backup moves on")
        << laterVersion << QByteArray("alt\r\n")
        << QStringLiteral(" Die bisherige Sicherung antrag.obm.bak wird dabei zu antrag.obm.bak.1.")
        << aok;
    QStringList longName = Erika;
    longName[0] = QString(40'000, u'M');
    QTest::newRow("a line longer than a field holds")
        << applicantBytes(longName) << QByteArray() << QString() << aok;
    QByteArray lineFeed = applicantBytes(Erika);
    lineFeed.replace("17\r\n", "17\n");
    QTest::newRow("an LF for a line end")
        << lineFeed << QByteArray() << QString() << QStringLiteral("A123456780");
    QByteArray control = applicantBytes(Erika);
    control.replace("Erika", "Er\x01ka");
    QTest::newRow("a control character") << control << QByteArray() << QString() << aok;
}

// What the dialog cannot hold as the file has it stays in the file while nothing is changed, and
// is kept as antrag.obm.bak by the first save after the dialog said so, as for the program's
// other files.
void TestAntragDlg::unreadFileKeptAsBackup() {
    QFETCH(QByteArray, unread);
    QFETCH(QByteArray, olderBackup);
    QFETCH(QString, shift);
    QFETCH(QString, insurer);

    const WorkingDirectory directory;
    const QString backup = ApplicantFile::FileName + QStringLiteral(".bak");
    directory.write(ApplicantFile::FileName, unread);
    if (!olderBackup.isEmpty()) {
        directory.write(backup, olderBackup);
    }
    const QString notice = QStringLiteral("Die Datei antrag.obm konnte nicht vollständig gelesen "
                                          "werden. Solange Sie nichts ändern, bleibt sie, wie sie "
                                          "ist; sonst wird sie als antrag.obm.bak aufbewahrt, "
                                          "bevor die Angaben gespeichert werden.") +
                           shift;
    RecordingMessageDialogs boxes;
    {
        const Antrag antrag({});
        QCOMPARE(boxes.errorTexts(), QStringList{notice});
        QCOMPARE(antrag.control<QLineEdit>("ed_kasse")->text(), insurer);
        antrag.press("btnSchliessen");
        QVERIFY(!antrag.dialog.isVisible());
    }
    QCOMPARE(directory.read(ApplicantFile::FileName), unread);
    QCOMPARE(directory.read(backup), olderBackup);
    {
        const Antrag antrag({});
        QCOMPARE(boxes.errorTexts(), QStringList(2, notice));
        antrag.type("ed_kasse", QStringLiteral("TK"));
        antrag.press("btnSchliessen");
    }
    QCOMPARE(directory.read(backup), unread);
    if (!olderBackup.isEmpty()) {
        QCOMPARE(directory.read(ApplicantFile::FileName + QStringLiteral(".bak.1")), olderBackup);
    }
    QVERIFY(directory.read(ApplicantFile::FileName).contains("\r\nTK\r\n"));
    Applicant saved;
    QCOMPARE(ApplicantFile::restore(saved, ApplicantFile::FileName), FileRead::Whole);
}

// What is pasted into a field is saved so that it reads back whole, into the same field.
void TestAntragDlg::pastedControlCharactersBecomeBlanks() {
    const WorkingDirectory directory;
    RecordingMessageDialogs boxes;
    {
        const Antrag antrag({});
        auto* street = antrag.control<QLineEdit>("ed_strasse");
        street->setFocus();
        QApplication::clipboard()->setText(QStringLiteral("Heidestraße\t17\n51147 Köln\x01"));
        street->paste();
        antrag.press("btnSchliessen");
    }
    Applicant saved;
    QCOMPARE(ApplicantFile::restore(saved, ApplicantFile::FileName), FileRead::Whole);
    QCOMPARE(saved.street, QStringLiteral("Heidestraße 17 51147 Köln "));
    QCOMPARE(saved.place, QString());
    QVERIFY(boxes.errors.isEmpty());
}

// A folder in the file's place: the error names the file, the dialog stays open with what was
// typed, and from the second failure on the user may close without saving.
void TestAntragDlg::failedSaveKeepsTheDialogOpen() {
    const WorkingDirectory directory;
    QVERIFY(QDir().mkdir(ApplicantFile::FileName));
    RecordingMessageDialogs boxes;
    const Antrag antrag({});
    antrag.type("ed_name", QStringLiteral("Muster"));
    antrag.press("btnSchliessen");
    QVERIFY(antrag.dialog.isVisible());
    QCOMPARE(boxes.errors.size(), 1);
    QVERIFY2(boxes.errors.first().text.endsWith(directory.filePath(ApplicantFile::FileName)),
             qPrintable(boxes.errors.first().text));
    QCOMPARE(antrag.control<QLineEdit>("ed_name")->text(), QStringLiteral("Muster"));

    boxes.setNextAnswer(MessageDialogs::Answer::No);
    antrag.press("btnSchliessen");
    QVERIFY(antrag.dialog.isVisible());
    QCOMPARE(boxes.questions.size(), 1);
    boxes.setNextAnswer(MessageDialogs::Answer::Yes);
    antrag.press("btnSchliessen");
    QVERIFY(!antrag.dialog.isVisible());
    QVERIFY(QFileInfo(directory.filePath(ApplicantFile::FileName)).isDir());
}

// Cancelling the print dialog prints nothing; a failing printer says why; neither closes the
// dialog or touches a file.
void TestAntragDlg::cancelledOrFailedPrintChangesNothing() {
    const WorkingDirectory directory;
    directory.write(CalculatorStateFile::FileName, calculation(Household2026));
    directory.write(ApplicantFile::FileName, applicantBytes(Erika));
    RecordingPrinters printers;
    RecordingMessageDialogs boxes;
    const Antrag antrag(feesOf(QStringLiteral("01.02.2026"), {QStringLiteral("200")}));

    printers.printer.setPageOrientation(QPageLayout::Landscape);
    printers.answerNextDialog(false);
    antrag.press("btnDrucken");
    QCOMPARE(printers.dialogParents.size(), 1);
    QCOMPARE(printers.dialogParents.first().data(), &antrag.dialog);
    QVERIFY(!QFileInfo::exists(printers.pdfPath()));
    QCOMPARE(printers.printer.pageLayout().orientation(), QPageLayout::Landscape);

    printers.printer.setOutputFileName({});
    antrag.press("btnDrucken");
    QCOMPARE(boxes.errorTexts(),
             QStringList{QStringLiteral("Zur Zeit ist kein Standard-Drucker gewählt.")});
    QVERIFY(!QFileInfo::exists(printers.pdfPath()));

    QVERIFY(antrag.dialog.isVisible());
    QCOMPARE(directory.read(ApplicantFile::FileName), applicantBytes(Erika));
    QCOMPARE(directory.read(CalculatorStateFile::FileName), calculation(Household2026));

    printers.printer.setOutputFileName(printers.pdfPath());
    antrag.press("btnDrucken");
    QCOMPARE(PdfReadBack::of(printers.pdfPath()).title,
             QStringLiteral("Antrag auf Befreiung von Zuzahlungen 2026"));
}

QTEST_MAIN(TestAntragDlg)
#include "tst_antragdlg.moc"
