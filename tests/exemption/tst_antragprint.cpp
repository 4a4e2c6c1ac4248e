#include "calculator/CalculatorStateFile.h"
#include "exemption/ApplicantFile.h"
#include "tests/exemption/SampleHousehold.h"
#include "tests/support/CalculatorView.h"
#include "tests/support/FixedClock.h"
#include "tests/support/GuiTest.h"
#include "tests/support/Ledger.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/RecordingPrinters.h"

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
    QList<PdfReadBack::Word> sorted = words;
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return a.box.top() < b.box.top(); });
    QList<QList<PdfReadBack::Word>> groups;
    for (const PdfReadBack::Word& word : sorted) {
        if (groups.isEmpty() || word.box.top() - groups.last().first().box.top() >= 1) {
            groups.append(QList<PdfReadBack::Word>());
        }
        groups.last().append(word);
    }
    QList<PrintedLine> lines;
    for (QList<PdfReadBack::Word>& group : groups) {
        std::sort(group.begin(), group.end(),
                  [](const auto& a, const auto& b) { return a.box.left() < b.box.left(); });
        QStringList texts;
        for (const PdfReadBack::Word& word : group) {
            texts.append(word.text);
        }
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
    return QLocale(QLocale::German, QLocale::Germany).toString(double(cents) / 100, 'f', 2) +
           QStringLiteral(" €");
}

// Receipt k of 2026 costs k euros and k cents; dated through the year in the order of k.
QStringList row2026(int k) {
    return {QString(), QDate(2026, 1, 1).addDays(k * 3 - 1).toString(QStringLiteral("dd.MM.yy")),
            QStringLiteral("Apotheke %1").arg(k),
            QStringLiteral("%1,%2").arg(k).arg(k % 100, 2, 10, QChar(u'0'))};
}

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
};

void TestAntragPrint::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestAntragPrint::applicationOfTheYearFromTheLedger() {
    constexpr int Receipts2026 = 120;
    QList<QStringList> rows;
    for (int k = Receipts2026; k >= 1; --k) {
        rows.append(row2026(k));
        if (k % 30 == 0) {
            rows.append({QString(),
                         QStringLiteral("15.%1.2025").arg(k / 30 + 6, 2, 10, QChar(u'0')),
                         QStringLiteral("Vorjahr %1").arg(k), QStringLiteral("50,00")});
        }
    }
    rows.append({QString(), QStringLiteral("Ende März"), QStringLiteral("Taxi zur Klinik"),
                 QStringLiteral("12,00")});
    for (int row = 0; row < rows.size(); ++row) {
        rows[row][0] = QStringLiteral("%1.").arg(row + 1);
    }
    RecordingPrinters printers;
    RecordingMessageDialogs boxes;
    // The letter is dated the day it is printed.
    const FixedClock clock(QDate(2026, 12, 18));
    Ledger ledger(rows);
    ledger.directory.write(CalculatorStateFile::FileName,
                           stateFileBytes({"30000", "1", "10000", "2", "0", "1", "2026", "0"}));

    ApplicantFile::save(householdOfFour(), ApplicantFile::FileName);

    GuiTest::onNextModal([](QWidget* antrag) {
        auto* phone = GuiTest::find<QLineEdit>(*antrag, "ed_telefon");
        phone->setFocus();
        GuiTest::typeText(phone, QStringLiteral("0221 123456"));
        QTest::mouseClick(GuiTest::find<QPushButton>(*antrag, "btnDrucken"), Qt::LeftButton);
        QTest::mouseClick(GuiTest::find<QPushButton>(*antrag, "btnSchliessen"), Qt::LeftButton);
    });
    ledger.press(QStringLiteral("btnAntrag"));

    QCOMPARE(boxes.errorTexts(), QStringList());
    QCOMPARE(printers.dialogParents.size(), 1);
    Applicant saved;
    QCOMPARE(ApplicantFile::restore(saved, ApplicantFile::FileName), FileRead::Whole);
    QCOMPARE(saved.phone, QStringLiteral("0221 123456"));
    const PdfReadBack pdf = PdfReadBack::of(printers.pdfPath());
    QVERIFY2(pdf.failure.isEmpty(), qPrintable(pdf.failure));
    QCOMPARE(pdf.title, QStringLiteral("Antrag auf Befreiung von Zuzahlungen 2026"));
    QVERIFY(pdf.pages.size() >= 4);

    // The letter: the worked household of the figures file, the year's receipts and the refund.
    qint64 total = 0;
    for (int k = 1; k <= Receipts2026; ++k) {
        total += cents2026(k);
    }
    // The letter's pages come before the statement's, whose title heads each of them.
    QStringList letter;
    int statement = 0;
    while (statement < pdf.pages.size()) {
        const QStringList texts = textsOf(linesOf(pdf.wordsOnPage(statement)));
        if (texts.value(0) == QStringLiteral("Aufstellung der Zuzahlungen 2026")) {
            break;
        }
        letter += texts;
        ++statement;
    }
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
        QVERIFY2(reading.contains(line), qPrintable(line));
    }

    // The statement: the header at the same place on every page, the 2026 receipts by date,
    // each once, the running sums, the total, the undated row after it.
    const QRegularExpression receiptLine(QStringLiteral("^(\\d+)\\. (\\S+) Apotheke (\\d+) (.*)$"));
    int next = 1;
    qint64 carried = 0;
    std::optional<qreal> headerTop;
    QString all;
    for (int page = statement; page < pdf.pages.size(); ++page) {
        const QList<PrintedLine> lines = linesOf(pdf.wordsOnPage(page));
        const QStringList texts = textsOf(lines);
        all += texts.join(u'\n') + u'\n';
        QCOMPARE(texts.first(), QStringLiteral("Aufstellung der Zuzahlungen 2026"));
        QVERIFY(
            texts.contains(QStringLiteral("Seite %1 von %2").arg(page + 1).arg(pdf.pages.size())));
        const qsizetype header = texts.indexOf(QStringLiteral("Nr. Datum Zuzahlung für Betrag"));
        QVERIFY2(header > 0, qPrintable(texts.join(u'\n')));
        if (!headerTop) {
            headerTop = lines.at(header).top;
        }
        QCOMPARE(lines.at(header).top, *headerTop);
        if (page > statement) {
            QCOMPARE(texts.at(header + 1), QStringLiteral("Übertrag ") + euros(carried));
        }
        for (const QString& text : texts) {
            const QRegularExpressionMatch match = receiptLine.match(text);
            if (!match.hasMatch()) {
                continue;
            }
            QCOMPARE(match.captured(1).toInt(), next);
            const int k = match.captured(3).toInt();
            QCOMPARE(k, next);
            QCOMPARE(match.captured(2),
                     QDate(2026, 1, 1).addDays(k * 3 - 1).toString(QStringLiteral("dd.MM.yyyy")));
            QCOMPARE(match.captured(4), euros(cents2026(k)));
            carried += cents2026(k);
            ++next;
        }
        if (next <= Receipts2026) {
            QVERIFY(texts.contains(QStringLiteral("Zwischensumme ") + euros(carried)));
        }
    }
    QCOMPARE(next, Receipts2026 + 1);
    QVERIFY(all.contains(QStringLiteral("Summe der Zuzahlungen 2026 ") + euros(total)));
    QVERIFY(!all.contains(QStringLiteral("Vorjahr")));
    const qsizetype undated =
        all.indexOf(QStringLiteral("Ohne erkennbares Datum, nicht in der Summe enthalten\n"
                                   "Zeile Datum Zuzahlung für Betrag\n"
                                   "125. Ende März Taxi zur Klinik 12,00 €"));
    QVERIFY2(undated > all.indexOf(QStringLiteral("Summe der Zuzahlungen 2026")), qPrintable(all));
}

QTEST_MAIN(TestAntragPrint)
#include "tst_antragprint.moc"
