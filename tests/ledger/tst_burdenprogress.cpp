/*
 * Opens the ledger beside a prepared calculator file and checks the line and the bar under its
 * grid: the burden limit, what is left of it or that it is reached, and which rows were left out.
 * The functions at the top build the expected sentences, which the data tables fill with amounts;
 * LedgerBesideCalculator writes the files, loads the rows and holds the controls. Further tests
 * edit cells, resize the window and compare the line with the calculator and the application. A
 * fixed clock decides which year is current, and init adopts the German separator before each
 * test.
 */
#include "calculator/CalculatorStateFile.h"
#include "calculator/OwnYearsFile.h"
#include "controls/ElidedLabel.h"
#include "controls/StringGrid.h"
#include "ledger/liste.h"
#include "platform/core/DecimalAmount.h"
#include "platform/core/DecimalSeparator.h"
#include "platform/core/MoneyText.h"
#include "platform/forms/FontSubstitutes.h"
#include "tests/support/CalculatorView.h"
#include "tests/support/FixedClock.h"
#include "tests/support/GuiTest.h"
#include "tests/support/LedgerLayout.h"
#include "tests/support/ProbeListDlg.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/WorkingDirectory.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QToolTip>

#include <memory>

namespace {

// Adopted anew before each test; the expected texts are written with its comma.
const QLocale German(QLocale::German, QLocale::Germany);

// Own income 43300 and nothing else: a limit of 866 euros.
const QByteArray Limit866 = stateFileBytes({"43300", "0", "0", "0", "0", "0"});
// Own income 100000: 2000 euros.
const QByteArray Limit2000 = stateFileBytes({"100000", "0", "0", "0", "0", "0"});
// A null array: no file at all.
const QByteArray NoFile;

const QString NotCalculated = QStringLiteral("Belastungsgrenze noch nicht berechnet");

// The wording for the rule of 2004, without a year in front. From 2005 on apply gives the
// sentence.
QString reached(const QString& limit) {
    return QStringLiteral("Belastungsgrenze %1 € erreicht – Befreiung bei der Krankenkasse "
                          "beantragen")
        .arg(limit);
}

QString remaining(const QString& limit, const QString& rest) {
    // Both texts go in with one call of arg, so neither is searched for placeholders itself. The
    // limit may be a plain amount or the result of ofYear.
    return QStringLiteral("Belastungsgrenze %1 € – noch %2 € bis zur Befreiung").arg(limit, rest);
}

// Reached or nothing to pay, by the rule from 2005.
QString apply(const QString& limit) {
    return QStringLiteral("Belastungsgrenze %1 € – Befreiung bei der Krankenkasse beantragen")
        .arg(limit);
}

// Where a note of rows not counted follows.
QString briefRemaining(const QString& limit, const QString& rest) {
    return QStringLiteral("Belastungsgrenze %1 € – noch %2 €").arg(limit, rest);
}

QString briefReached(const QString& limit) {
    return QStringLiteral("Belastungsgrenze %1 € erreicht").arg(limit);
}

// A year after 2004 is named: "2026: 133,69".
QString ofYear(const char* year, const char* limit) {
    // The result takes the place of the limit in the sentences above: remaining(ofYear("2026",
    // "133,69"), "23,69") begins "Belastungsgrenze 2026: 133,69 €".
    return QStringLiteral("%1: %2").arg(QLatin1String(year), QLatin1String(limit));
}

// The household of the figures' worked example: 133,69 € in 2026.
const QByteArray Couple2026 = stateFileBytes({"30000", "1", "10000", "2", "0", "1", "2026", "0"});

// A day of the year whose rules the calculator's file names: its seventh line, else 2004.
QString dayOfTheLimitsYear(const QByteArray& stateFile) {
    const QList<QByteArray> lines = stateFile.split('\n');
    // The text after the last line end counts as a piece as well, so seven ended lines make eight
    // pieces and six make seven. trimmed removes the carriage return. Couple2026 gives
    // "02.01.2026", a file of six lines "02.01.2004".
    const QByteArray year = lines.size() > 7 ? lines.at(6).trimmed() : QByteArray("2004");
    return QStringLiteral("02.01.") + QString::fromLatin1(year);
}

// The line's tooltip as hovering shows it; empty where none shows.
QString toolTipShown(QWidget* widget) {
    // The event goes straight to the widget, so no mouse has to rest on it and the answer can be
    // read as soon as sendEvent returns.
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), widget->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(widget, &hover);
    QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    QToolTip::hideText();
    // hideText takes effect after a short delay. Without the wait the next call could find this
    // tooltip still visible and take it for its own.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); })) {
        // A warning, because QVERIFY returns without a value and can't be used in a function that
        // has one.
        qWarning("the tooltip stays");
    }
    return shown;
}

// The ledger opened where the calculator left its file, with data rows that hold the fees.
class LedgerBesideCalculator {
public:
    // Each row dated in the year of the limit.
    LedgerBesideCalculator(const QByteArray& stateFile, const QStringList& fees)
        : LedgerBesideCalculator(stateFile, QStringList(fees.size(), dayOfTheLimitsYear(stateFile)),
                                 fees) {}
    // Each row with its date and fee; beside them the figures the user entered, if any.
    LedgerBesideCalculator(const QByteArray& stateFile, const QStringList& dates,
                           const QStringList& fees, const QByteArray& ownYears = {}) {
        // Asks for null and not for empty: NoFile leaves the directory without the file, while an
        // empty array that isn't null would write an empty one.
        if (!stateFile.isNull()) {
            directory.write(CalculatorStateFile::FileName, stateFile);
        }
        if (!ownYears.isNull()) {
            directory.write(OwnYearsFile::FileName, ownYears);
        }
        // Made after the files are written, so that the ledger finds them when it opens.
        dialog = std::make_unique<ProbeListDlg>();
        // Without fees no rows are loaded, and the ledger stays as it opens.
        if (!fees.isEmpty()) {
            QList<QStringList> rows;
            for (int row = 1; row <= fees.size(); ++row) {
                // The cells are number, date, purpose and fee, with the purpose left empty. Rows
                // count from 1 and the lists from 0, and there has to be a date for each fee.
                rows.append({QString::number(row) + u'.', dates[row - 1], {}, fees[row - 1]});
            }
            dialog->loadRows(rows);
        }
        // shownShare goes by isVisible, which is false for a control in a window that isn't shown.
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
        grid = GuiTest::find<StringGrid>(*dialog, "DataGrid");
        line = GuiTest::find<ElidedLabel>(*dialog, "lblBurdenLimit");
        bar = GuiTest::find<QProgressBar>(*dialog, "barBurdenLimit");
    }
    // Closes the window while the directory still exists, so whatever closing reads or writes
    // stays inside it.
    ~LedgerBesideCalculator() {
        if (dialog) {
            dialog->close();
        }
    }

    // The bar's share of the limit in thousandths, -1 while it is hidden.
    int shownShare() const { return bar->isVisible() ? bar->value() : -1; }

    // Declared before the dialog, hence made before it and removed after it.
    WorkingDirectory directory;
    std::unique_ptr<ProbeListDlg> dialog;
    StringGrid* grid = nullptr;
    ElidedLabel* line = nullptr;
    QProgressBar* bar = nullptr;
};

QString accessibleName(QWidget* widget) {
    // Asked of the accessible interface, as a screen reader does. The widget's own accessible name
    // may be empty while the interface still gives a text.
    return QAccessible::queryAccessibleInterface(widget)->text(QAccessible::Name);
}

// Where an anchored control stands once its parent has grown by `growth`.
QRect anchored(const LedgerLayout::Control& placed, QSize growth) {
    const auto keeps = [&placed](LedgerLayout::Anchor edge) {
        return (placed.anchors & edge) != 0;
    };
    // An edge that isn't anchored gives way. With growth of 50 in width, a control held left and
    // right gets 50 wider, one held right alone moves by 50, and one held left alone stays as it
    // is.
    QRect place = placed.design;
    if (keeps(LedgerLayout::Left) && keeps(LedgerLayout::Right)) {
        place.setWidth(place.width() + growth.width());
    } else if (keeps(LedgerLayout::Right)) {
        place.translate(growth.width(), 0);
    }
    // The same rule for the height, independent of the width: a control can stretch in one
    // direction and move in the other.
    if (keeps(LedgerLayout::Top) && keeps(LedgerLayout::Bottom)) {
        place.setHeight(place.height() + growth.height());
    } else if (keeps(LedgerLayout::Bottom)) {
        place.translate(0, growth.height());
    }
    return place;
}

} // namespace

class TestBurdenProgress : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void lineAndBarFromTheCalculatorsFile_data();
    void lineAndBarFromTheCalculatorsFile();
    void currentYearsReceiptsCountTowardIt_data();
    void currentYearsReceiptsCountTowardIt();
    void amountsWithTheLocalesSeparator();
    void followsTheTotal();
    void followsFeesTheProgramWrites();
    void layoutControlsStayInPlace_data();
    void layoutControlsStayInPlace();
    void narrowPanelElidesTheLine();
    void calculatorsLimitIsShown_data();
    void calculatorsLimitIsShown();
    void countsOnlyTheRowsOfTheLimitsYear_data();
    void countsOnlyTheRowsOfTheLimitsYear();
    void lineAndApplicationAgree_data();
    void lineAndApplicationAgree();
    void followsTheDates();

private:
    // A day of the table's last year: no year after it is current.
    FixedClock m_clock{QDate(BurdenYears::last().year, 6, 1)};
};

// Whether the line fits depends on the face; the program's own stands in for "MS Sans Serif".
void TestBurdenProgress::initTestCase() {
    FontSubstitutes::install();
}

void TestBurdenProgress::init() {
    // Repeated for each test because amountsWithTheLocalesSeparator adopts another separator.
    DecimalSeparator::adopt(German);
}

void TestBurdenProgress::cleanup() {
    // Tries for a while, since a closed window or a tooltip may take a moment to vanish.
    QTRY_VERIFY2(GuiTest::visibleWindows().isEmpty(),
                 qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestBurdenProgress::lineAndBarFromTheCalculatorsFile_data() {
    QTest::addColumn<QByteArray>("stateFile");
    QTest::addColumn<QStringList>("fees");
    QTest::addColumn<QString>("line");
    // In thousandths of the limit; -1: no bar.
    QTest::addColumn<int>("share");

    QTest::newRow("no file") << NoFile << QStringList{QStringLiteral("100")} << NotCalculated << -1;
    // 700 and 42,55 make 742,55, which leaves 123,45 of 866. The share is 742,55 / 866 = 0.8574,
    // so 857.
    QTest::newRow("below the limit")
        << Limit866 << QStringList{QStringLiteral("700"), QStringLiteral("42,55")}
        << remaining(QStringLiteral("866,00"), QStringLiteral("123,45")) << 857;
    // The share is cut off and not rounded: 865,99 / 866 is 0.99998, which still shows 999. So a
    // full bar appears together with a reached limit and not a cent before.
    QTest::newRow("a cent below") << Limit866 << QStringList{QStringLiteral("865,99")}
                                  << remaining(QStringLiteral("866,00"), QStringLiteral("0,01"))
                                  << 999;
    // The total shows 866,00 €, so the line says the same.
    QTest::newRow("shown as the limit") << Limit866 << QStringList{QStringLiteral("865,995")}
                                        << reached(QStringLiteral("866,00")) << 1000;
    QTest::newRow("at the limit") << Limit866
                                  << QStringList{QStringLiteral("800"), QStringLiteral("66")}
                                  << reached(QStringLiteral("866,00")) << 1000;
    // Beyond the limit the bar stays at 1000, and the line doesn't name the excess.
    QTest::newRow("above the limit") << Limit866 << QStringList{QStringLiteral("1000,50")}
                                     << reached(QStringLiteral("866,00")) << 1000;
    QTest::newRow("empty ledger") << Limit866 << QStringList()
                                  << remaining(QStringLiteral("866,00"), QStringLiteral("866,00"))
                                  << 0;
    // Refunds add to what is left, 866 + 100 = 966, while the bar stops at 0.
    QTest::newRow("negative total")
        << Limit866 << QStringList{QStringLiteral("-100")}
        << remaining(QStringLiteral("866,00"), QStringLiteral("966,00")) << 0;
    // The allowances exceed an income of 0. The limit is shown as 0,00 and not as a negative
    // amount, and counts as reached with nothing paid.
    QTest::newRow("negative limit") << stateFileBytes({"0", "1", "0", "1", "0", "0"})
                                    << QStringList() << reached(QStringLiteral("0,00")) << 1000;
    // A limit of 0 allows no division, so the full bar is a case of its own.
    QTest::newRow("zero limit") << stateFileBytes({"0", "0", "0", "0", "0", "0"}) << QStringList()
                                << reached(QStringLiteral("0,00")) << 1000;
    // The calculator reads missing lines as "0".
    QTest::newRow("three lines") << stateFileBytes({"43300", "0", "0"})
                                 << QStringList{QStringLiteral("66")}
                                 << remaining(QStringLiteral("866,00"), QStringLiteral("800,00"))
                                 << 76;
    // A figure that can't be read gives no limit at all. It isn't taken as 0, which would announce
    // the limit as reached.
    QTest::newRow("letters in line 1") << stateFileBytes({"abc", "0", "0", "0", "0", "0"})
                                       << QStringList{QStringLiteral("100")} << NotCalculated << -1;
    QTest::newRow("letters in the partner flag")
        << stateFileBytes({"43300", "ja", "0", "0", "0", "0"}) << QStringList() << NotCalculated
        << -1;
    // The six figures are those of Limit866, yet a seventh line of 7 with no eighth after it makes
    // the file give no limit.
    QTest::newRow("a seventh line") << stateFileBytes({"43300", "0", "0", "0", "0", "0", "7"})
                                    << QStringList() << NotCalculated << -1;
    // The same six figures again, with bare line feeds. The file is not accepted in this form, and
    // the ledger says so instead of showing 866.
    QTest::newRow("line ends converted")
        << QByteArray("43300\n0\n0\n0\n0\n0\n") << QStringList() << NotCalculated << -1;

    // 133,69 less 110 leaves 23,69, and 110 / 133,69 = 0.8228 gives 822.
    QTest::newRow("2026 below the limit")
        << Couple2026 << QStringList{QStringLiteral("110")}
        << remaining(ofYear("2026", "133,69"), QStringLiteral("23,69")) << 822;
    QTest::newRow("2026 at the limit") << Couple2026 << QStringList{QStringLiteral("133,69")}
                                       << apply(ofYear("2026", "133,69")) << 1000;
    // With the eighth line set to 1 the limit is 135,12 for the same incomes. 35,12 paid leaves
    // 100,00, and 0.2599 is cut to 259.
    QTest::newRow("2026 on Bürgergeld")
        << stateFileBytes({"30000", "1", "10000", "2", "0", "0", "2026", "1"})
        << QStringList{QStringLiteral("35,12")}
        << remaining(ofYear("2026", "135,12"), QStringLiteral("100,00")) << 259;
    // Refunds beyond the fees leave something to pay even toward a limit of 0, as the
    // application says.
    QTest::newRow("2026 limit of 0, a negative total")
        << stateFileBytes({"0", "1", "0", "1", "0", "0", "2026", "0"})
        << QStringList{QStringLiteral("-5")}
        << remaining(ofYear("2026", "0,00"), QStringLiteral("5,00")) << 0;
    // Here the total is 0 as well, so nothing is left to pay and the application is advised. The
    // row before differs by its negative total alone in what is left.
    QTest::newRow("2026 limit of 0, nothing paid")
        << stateFileBytes({"0", "0", "0", "0", "0", "0", "2026", "0"}) << QStringList()
        << apply(ofYear("2026", "0,00")) << 1000;
    // The year, not the length of the file, decides the wording.
    QTest::newRow("2004 written out") << stateFileBytes({"0", "1", "0", "1", "0", "0", "2004", "1"})
                                      << QStringList() << reached(QStringLiteral("0,00")) << 1000;
    // A later program's year, whose figures this one lacks: named, with where to add them.
    const int next = BurdenYears::last().year + 1;
    // Taken from the table and not written out, so the row still lies beyond it when years are
    // added.
    QTest::newRow("a year after the table")
        << stateFileBytes({"43300", "0", "0", "0", "0", "0", QByteArray::number(next), "0"})
        << QStringList()
        << QStringLiteral("Belastungsgrenze %1: Werte fehlen – in der Berechnung eintragen")
               .arg(next)
        << -1;
}

// Only read: no box, no backup, the file as it was.
void TestBurdenProgress::lineAndBarFromTheCalculatorsFile() {
    QFETCH(QByteArray, stateFile);
    QFETCH(QStringList, fees);
    QFETCH(QString, line);
    QFETCH(int, share);

    // In place before the ledger opens, so a box raised while reading the file is recorded too.
    RecordingMessageDialogs boxes;
    LedgerBesideCalculator ledger(stateFile, fees);
    QCOMPARE(ledger.line->text(), line);
    QCOMPARE(ledger.shownShare(), share);
    // text is the whole line and shownText what fits in the label. Their being equal shows that
    // the sentence isn't cut at the design width.
    QCOMPARE(ledger.line->shownText(), line);
    QCOMPARE(accessibleName(ledger.line), line);
    // Closed before the files are looked at, because closing could also ask a question or write
    // something.
    ledger.dialog->close();
    QCOMPARE(boxes.errorTexts(), QStringList());
    QCOMPARE(boxes.questions.size(), 0);
    // Where there was no file, none may have been made.
    QCOMPARE(ledger.directory.exists(CalculatorStateFile::FileName), !stateFile.isNull());
    QCOMPARE(ledger.directory.read(CalculatorStateFile::FileName), stateFile);
    QVERIFY(!ledger.directory.exists(FileAccess::backupPath(CalculatorStateFile::FileName)));
}

void TestBurdenProgress::currentYearsReceiptsCountTowardIt_data() {
    QTest::addColumn<QByteArray>("stateFile");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QByteArray>("ownYears");
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("share");
    // The tooltip's first line; empty where no tooltip shows.
    QTest::addColumn<QString>("toolTip");

    // All years and amounts in this table follow from the last year the program knows, so the rows
    // stay valid when figures for another year are added.
    const BurdenYear& last = BurdenYears::last();
    const int next = last.year + 1;
    const QByteArray lastYear = QByteArray::number(last.year);
    const QByteArray couple = stateFileBytes({"30000", "1", "10000", "2", "0", "1", lastYear, "0"});
    const QByteArray onBenefits =
        stateFileBytes({"30000", "1", "10000", "2", "0", "1", lastYear, "1"});
    // The user's figures for the next year: the table's last ones, as a year whose figures stayed.
    const QByteArray asLast = QByteArray::number(next) + ';' +
                              QByteArray::number(last.partnerAllowance) + ';' +
                              QByteArray::number(last.childAllowance) + ';' +
                              QByteArray::number(*last.standardRate) + "\r\n";
    // Takes the expected limit from the program's own calculation, as it changes with the table.
    // What these rows test is which receipts and which year's figures are used, not the
    // calculation itself.
    const auto limitOf = [&](const QByteArray& stateFile) {
        CalculatorInputs inputs;
        TextFileReader reader = TextFileReader::fromBytes(stateFile);
        CalculatorStateFile::restore(inputs, reader);
        return BurdenLimit::of(BurdenLimit::householdOf(inputs)).limitCents;
    };
    // Without grouping, since the line writes "2000,00" and not "2.000,00".
    const auto euros = [](qint64 cents) {
        return MoneyText::ofCents(cents, QChar(u','), MoneyText::Grouping::None);
    };
    // A fee of 100 € in December of the table's last year, one of 10 € in January after it.
    const QStringList both = {QStringLiteral("20.12.") + QString::number(last.year),
                              QStringLiteral("04.01.") + QString::number(next)};
    const QString missing =
        BurdenYears::missingText(next) + u' ' + BurdenYears::whereToAddText(next);

    // The January receipt makes the new year the one that counts, but no limit can be given for
    // it. The December row is still named as left out, and the bar is hidden.
    QTest::newRow("no figures for the current year yet")
        << couple << both << QByteArray()
        << QStringLiteral("Belastungsgrenze %1: Werte fehlen – 1 Zeile anderer Jahre nicht "
                          "gezählt")
               .arg(next)
        << -1 << missing;
    // In cents. The 10 € of January are 1000 cents, and times 1000 for thousandths this gives the
    // share: with a limit of 13369 cents, 1000000 / 13369 = 74.
    const qint64 limit = limitOf(couple);
    QTest::newRow("the user's figures for it")
        << couple << both << asLast
        << QStringLiteral("Belastungsgrenze %1 (eigene Werte): %2 – noch %3 – 1 Zeile anderer "
                          "Jahre nicht gezählt")
               .arg(QString::number(next), euros(limit), euros(limit - 1000))
        << int(1000 * 1000 / limit)
        << QStringLiteral("Belastungsgrenze %1 (eigene Werte): %2 – noch %3 bis zur Befreiung")
               .arg(QString::number(next), euros(limit), euros(limit - 1000));
    // Bürgergeld counts in every year with a standard rate, the user's too.
    const qint64 onStandardRate = limitOf(onBenefits);
    // The user's line for the year ends with a standard rate, and from it the limit on benefits is
    // worked out just as from the table's own.
    QTest::newRow("on Bürgergeld with the user's figures")
        << onBenefits << both << asLast
        << QStringLiteral("Belastungsgrenze %1 (eigene Werte): %2 – noch %3 – 1 Zeile anderer "
                          "Jahre nicht gezählt")
               .arg(QString::number(next), euros(onStandardRate), euros(onStandardRate - 1000))
        << int(1000 * 1000 / onStandardRate)
        << QStringLiteral("Belastungsgrenze %1 (eigene Werte): %2 – noch %3 bis zur Befreiung")
               .arg(QString::number(next), euros(onStandardRate), euros(onStandardRate - 1000));
    // The second row has a fee but no date, so it can't make the new year count. The December row
    // remains, and its 10000 cents go toward the last year although the clock already shows
    // January.
    QTest::newRow("no receipt of the current year: the calculator's year")
        << couple << QStringList{both.front(), QStringLiteral("kein Datum")} << QByteArray()
        << QStringLiteral("Belastungsgrenze %1: %2 – noch %3 – 1 Zeile ohne Datum nicht gezählt")
               .arg(QString::number(last.year), euros(limit), euros(limit - 10000))
        << int(10000 * 1000 / limit)
        << QStringLiteral("Belastungsgrenze %1: %2 – noch %3 bis zur Befreiung")
               .arg(QString::number(last.year), euros(limit), euros(limit - 10000));
    // The ledger leaves the user's file as it is, and says whose figures count.
    const auto grouped = [](qint32 amount) { return MoneyText::ofEuros(amount, QChar(u',')); };
    // The user's figures 1, 2 and 3 would give quite another limit. The expected one is that of
    // the table, and the tooltip sets both sets of figures side by side.
    QTest::newRow("the user's figures of a year the table now holds")
        << couple << QStringList{both.front()} << lastYear + ";1;2;3\r\n"
        << QStringLiteral("Belastungsgrenze %1: %2 – noch %3 bis zur Befreiung")
               .arg(QString::number(last.year), euros(limit), euros(limit - 10000))
        << int(10000 * 1000 / limit)
        << QStringLiteral("Für %1 kennt dieses Programm jetzt die Werte und rechnet mit ihnen: "
                          "Ehepartner %2, je Kind %3, Regelbedarf %4. Ihre eigenen Werte waren: "
                          "Ehepartner 1 €, je Kind 2 €, Regelbedarf 3 €.")
               .arg(QString::number(last.year), grouped(last.partnerAllowance),
                    grouped(last.childAllowance), grouped(*last.standardRate));
}

// On a January day after the table: the receipts of the new year count toward its limit, which
// the calculator's saved inputs give by that year's figures, or which waits for them.
void TestBurdenProgress::currentYearsReceiptsCountTowardIt() {
    QFETCH(QByteArray, stateFile);
    QFETCH(QStringList, dates);
    QFETCH(QByteArray, ownYears);
    QFETCH(QString, line);
    QFETCH(int, share);
    QFETCH(QString, toolTip);

    // Takes over from the clock of the test class for this test, so that the year after the table
    // is the current one.
    const FixedClock january(QDate(BurdenYears::last().year + 1, 1, 5));
    RecordingMessageDialogs boxes;
    // As many fees as dates: a row with a single date gets just the 100 €.
    const QStringList fees =
        QStringList{QStringLiteral("100"), QStringLiteral("10")}.mid(0, dates.size());
    LedgerBesideCalculator ledger(stateFile, dates, fees, ownYears);
    QCOMPARE(ledger.line->text(), line);
    QCOMPARE(ledger.shownShare(), share);
    // Just the first line is compared here; the lines that name the rows left out are checked in
    // countsOnlyTheRowsOfTheLimitsYear.
    QCOMPARE(toolTipShown(ledger.line).split(u'\n').front(), toolTip);
    QCOMPARE(boxes.errorTexts(), QStringList());
    QCOMPARE(ledger.directory.read(CalculatorStateFile::FileName), stateFile);
}

// Written as the total is, with the separator of the regional settings.
void TestBurdenProgress::amountsWithTheLocalesSeparator() {
    // The C locale has a point, so the fee is typed with one and all amounts must show one. init
    // brings the comma back for the next test.
    DecimalSeparator::adopt(QLocale::c());
    LedgerBesideCalculator ledger(Limit866, {QStringLiteral("742.55")});
    QCOMPARE(GuiTest::find<QLabel>(*ledger.dialog, "lblAllPrices")->text(),
             QStringLiteral("742.55 €"));
    QCOMPARE(ledger.line->text(), remaining(QStringLiteral("866.00"), QStringLiteral("123.45")));
}

void TestBurdenProgress::followsTheTotal() {
    RecordingMessageDialogs boxes;
    // The first row has no fee yet. It is typed in the steps below, while the second holds 400
    // until it is deleted.
    LedgerBesideCalculator ledger(Limit866, {QString(), QStringLiteral("400")});
    QCOMPARE(ledger.line->text(), remaining(QStringLiteral("866,00"), QStringLiteral("466,00")));
    // What a screen reader is told about the bar. It is read after each step along with the
    // visible value, so the two can't drift apart.
    QAccessibleValueInterface* barValue =
        QAccessible::queryAccessibleInterface(ledger.bar)->valueInterface();
    QVERIFY(barValue);
    QCOMPARE(accessibleName(ledger.bar), QStringLiteral("Erreichter Anteil der Belastungsgrenze"));

    struct Step {
        std::function<void()> action;
        QString total;
        QString line;
        int share;
    };
    const auto type = [&ledger](const QString& text) {
        // The text is captured by value because the step runs later. The cell editor is asked for
        // at that moment, after the first step has clicked into the cell.
        return [&ledger, text] { GuiTest::typeText(ledger.grid->cellEditor(), text); };
    };
    // The steps build on each other, so their order matters. The fee of row 1 grows from 4 to 46
    // and 466, goes back to 46 and becomes 466,5, each time beside the 400 of row 2: 446 / 866 =
    // 0.5150 gives 515.
    const QList<Step> steps = {
        {[&ledger] { GuiTest::clickCell(*ledger.grid, 3, 1); }, QStringLiteral("400,00 €"),
         remaining(QStringLiteral("866,00"), QStringLiteral("466,00")), 461},
        {type(QStringLiteral("4")), QStringLiteral("404,00 €"),
         remaining(QStringLiteral("866,00"), QStringLiteral("462,00")), 466},
        {type(QStringLiteral("6")), QStringLiteral("446,00 €"),
         remaining(QStringLiteral("866,00"), QStringLiteral("420,00")), 515},
        {type(QStringLiteral("6")), QStringLiteral("866,00 €"), reached(QStringLiteral("866,00")),
         1000},
        {[&ledger] { QTest::keyClick(ledger.grid->cellEditor(), Qt::Key_Backspace); },
         QStringLiteral("446,00 €"), remaining(QStringLiteral("866,00"), QStringLiteral("420,00")),
         515},
        {type(QStringLiteral("6,5")), QStringLiteral("866,50 €"), reached(QStringLiteral("866,00")),
         1000},
        // Row 2 holds a fee, so deleting it asks first; the recorder says yes.
        {[&ledger] {
             // Clicking a cell of row 2 makes it the current row, which is the one the button
             // deletes. 466,50 remain, and 866 less that is 399,50.
             GuiTest::clickCell(*ledger.grid, 1, 2);
             QTest::mouseClick(GuiTest::find<QPushButton>(*ledger.dialog, "btnDel"),
                               Qt::LeftButton);
         },
         QStringLiteral("466,50 €"), remaining(QStringLiteral("866,00"), QStringLiteral("399,50")),
         538},
        {[&ledger] {
             // A new row has no fee, so total, line and bar must stay as they were.
             QTest::mouseClick(GuiTest::find<QPushButton>(*ledger.dialog, "btnAdd"),
                               Qt::LeftButton);
         },
         QStringLiteral("466,50 €"), remaining(QStringLiteral("866,00"), QStringLiteral("399,50")),
         538},
    };
    auto* total = GuiTest::find<QLabel>(*ledger.dialog, "lblAllPrices");
    // One line per step, what the user sees and what a screen reader reads.
    const auto seen = [](const QString& totalText, const QString& line, int share,
                         const QString& name, int value) {
        // Puts line and share next to the accessible name and value, which are expected to be the
        // same.
        return QStringLiteral("%1 | %2 | %3 | %4 | %5")
            .arg(totalText, line)
            .arg(share)
            .arg(name)
            .arg(value);
    };
    QStringList expected;
    QStringList shown;
    // All steps run before the comparison, so a failure names the first step that differs and
    // shows it whole.
    for (const Step& step : steps) {
        step.action();
        expected << seen(step.total, step.line, step.share, step.line, step.share);
        shown << seen(total->text(), ledger.line->text(), ledger.shownShare(),
                      accessibleName(ledger.line), barValue->currentValue().toInt());
    }
    QCOMPARE(shown, expected);
    // One question for the deletion. Typing, erasing and adding an empty row ask nothing.
    QCOMPARE(boxes.questions.size(), 1);
}

// Fees can change without the cell editor: the total and the line follow them all the same.
void TestBurdenProgress::followsFeesTheProgramWrites() {
    LedgerBesideCalculator ledger(Limit866, {QStringLiteral("100"), QStringLiteral("200")});
    auto* total = GuiTest::find<QLabel>(*ledger.dialog, "lblAllPrices");
    // The return type is written out so that a QString is handed back, and not an expression that
    // may still refer to temporaries.
    const auto shown = [&]() -> QString { return total->text() + u'|' + ledger.line->text(); };
    const auto expected = [](const QString& totalText, const QString& rest) -> QString {
        return totalText + u'|' + remaining(QStringLiteral("866,00"), rest);
    };
    QCOMPARE(shown(), expected(QStringLiteral("300,00 €"), QStringLiteral("566,00")));
    // Column 3 is the fee, and 150,5 replaces the 100 of row 1: with 200 in row 2 that makes
    // 350,50 and leaves 515,50.
    ledger.grid->setCell(3, 1, QStringLiteral("150,5"));
    QCOMPARE(shown(), expected(QStringLiteral("350,50 €"), QStringLiteral("515,50")));
    // Takes the 200 away, so 150,50 remain.
    ledger.grid->removeRow(2);
    QCOMPARE(shown(), expected(QStringLiteral("150,50 €"), QStringLiteral("715,50")));
    // Replaces the whole row, its date included. The new date is again one of 2004, otherwise the
    // fee would be in the total but not in the line.
    ledger.grid->setRowTexts(
        1, {QStringLiteral("1."), QStringLiteral("02.01.04"), {}, QStringLiteral("866")});
    QCOMPARE(shown(), QString(QStringLiteral("866,00 €|") + reached(QStringLiteral("866,00"))));
}

void TestBurdenProgress::layoutControlsStayInPlace_data() {
    QTest::addColumn<QByteArray>("stateFile");
    QTest::addColumn<QString>("fee");
    QTest::addColumn<QString>("line");

    QTest::newRow("no limit") << NoFile << QStringLiteral("900,50") << NotCalculated;
    QTest::newRow("below the limit")
        << Limit2000 << QStringLiteral("900,50")
        << remaining(QStringLiteral("2000,00"), QStringLiteral("1099,50"));
    // The longest line comes with the largest limit that typed inputs give: seven nines as own
    // and as the partner's income, six as the children's.
    QTest::newRow("largest limit reached")
        << stateFileBytes({"9999999", "1", "9999999", "0", "999999", "0"})
        << QStringLiteral("999999,00") << reached(QStringLiteral("419913,00"));
    // The three incomes add up to 20,999,997 €, two percent of which are 419,999.94 €. The
    // allowance for the partner takes that down to 419857,56 in 2026 and to 419913,00 in the row
    // above.
    QTest::newRow("largest limit of 2026 reached")
        << stateFileBytes({"9999999", "1", "9999999", "0", "999999", "0", "2026", "0"})
        << QStringLiteral("999999,00") << apply(ofYear("2026", "419857,56"));
}

// At the design size, maximised and restored: the controls of the layout where their anchors
// put them, the total's label keeping its right edge, and the line whole and clear of the total.
void TestBurdenProgress::layoutControlsStayInPlace() {
    QFETCH(QByteArray, stateFile);
    QFETCH(QString, fee);
    QFETCH(QString, line);

    LedgerBesideCalculator ledger(stateFile, {fee});
    QCOMPARE(ledger.line->text(), line);
    const auto* total = GuiTest::find<QLabel>(*ledger.dialog, "lblAllPrices");
    const auto* sumLabel = GuiTest::find<QLabel>(*ledger.dialog, "Label1");
    // The size of the window as laid out; growth is measured from it and is 0 in the first check.
    const QSize design(783, 507);

    const auto check = [&](const char* state) {
        const QSize growth = ledger.dialog->size() - design;
        // The labels sized to their text are checked apart.
        for (const LedgerLayout::Control& placed : LedgerLayout::controls()) {
            // Their width depends on text and font, so the design rectangle doesn't apply to them.
            if (placed.sizedToText) {
                continue;
            }
            const QWidget* control = GuiTest::find(*ledger.dialog, placed.name);
            const QWidget* parent = control->parentWidget();
            // Anchors refer to the parent and not to the window. A panel may grow by less than the
            // window does, so the growth is worked out for each control's own parent.
            const QSize parentGrowth = parent->size() - LedgerLayout::designSizeOf(parent);
            QVERIFY2(control->geometry() == anchored(placed, parentGrowth),
                     qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(state),
                                                            QLatin1String(placed.name))));
        }
        // The label is designed at 389 with a width of 41, and QRect::right is the last pixel
        // inside, hence 429. The text may get longer to the left, but the right edge moves only
        // with the window.
        QCOMPARE(total->geometry().right(), 389 + 41 - 1 + growth.width());
        QCOMPARE(total->geometry().top(), 423 + growth.height());
        QCOMPARE(sumLabel->geometry().top(), 423 + growth.height());
        // The cast gives both pointers one type, which the list in braces needs.
        for (const QWidget* added :
             {static_cast<QWidget*>(ledger.line), static_cast<QWidget*>(ledger.bar)}) {
            QVERIFY(!added->geometry().intersects(total->geometry()));
            QVERIFY(!added->geometry().intersects(sumLabel->geometry()));
        }
        // Checked in each state, since the longest sentences must fit at the design width already.
        QCOMPARE(ledger.line->shownText(), line);
    };

    check("design");
    ledger.dialog->showMaximized();
    // The window system changes the size in its own time; without waiting, the check would still
    // measure the old one.
    QTRY_VERIFY(ledger.dialog->width() > design.width());
    check("maximised");
    ledger.dialog->showNormal();
    // Going back to the exact design size shows that nothing has shifted on the way out and back.
    QTRY_COMPARE(ledger.dialog->size(), design);
    check("restored");
}

// The line gives way with "…" and shows itself whole as its tooltip; the bar narrows with the
// grid.
void TestBurdenProgress::narrowPanelElidesTheLine() {
    LedgerBesideCalculator ledger(Limit866, {QStringLiteral("900")});
    const QString line = reached(QStringLiteral("866,00"));
    auto* splitter = GuiTest::find<QSplitter>(*ledger.dialog, "Splitter");
    // Handle 0 of a QSplitter is never shown; handle 1 lies between the first two panels.
    QWidget* handle = splitter->handle(1);
    const QWidget* panel = GuiTest::find(*ledger.dialog, "Panel2");

    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(1, 100));
    QTest::mouseMove(handle, QPoint(200, 100));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(200, 100));
    // Measured from the panel, designed 491 wide, because the splitter may stop before the full
    // 199 pixels of the drag.
    const int narrowed = 491 - panel->width();
    // A precondition for what follows: the label, designed 410 wide, must now be narrower than the
    // sentence, or nothing would be cut.
    QVERIFY(narrowed > 410 - ledger.line->fontMetrics().horizontalAdvance(line));
    // Line and bar give up exactly what the panel lost.
    QCOMPARE(ledger.line->width(), 410 - narrowed);
    QCOMPARE(ledger.bar->width(), 415 - narrowed);
    QCOMPARE(ledger.grid->width(), ledger.bar->width());

    const QString shown = ledger.line->shownText();
    // Without its last character, the "…", the shown text must be the beginning of the whole line.
    QVERIFY2(shown.endsWith(u'…') && line.startsWith(shown.chopped(1)), qPrintable(shown));
    // A screen reader still gets the whole sentence.
    QCOMPARE(accessibleName(ledger.line), line);
    QHelpEvent hover(QEvent::ToolTip, QPoint(5, 5), ledger.line->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(ledger.line, &hover);
    QTRY_COMPARE(QToolTip::text(), line);
    QToolTip::hideText();
    // Waited for, because the last check asks that no tooltip is visible and this one would be
    // mistaken for a new one.
    QTRY_VERIFY(!QToolTip::isVisible());

    QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(1, 100));
    // Points are relative to the handle, which has moved, so the way back goes left by the amount
    // lost.
    QTest::mouseMove(handle, QPoint(1 - narrowed, 100));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(1 - narrowed, 100));
    // The drag may end a little wider than the panel began, so the next line reckons with the
    // width actually reached.
    QVERIFY(panel->width() >= 491);
    QCOMPARE(ledger.line->width(), 410 + panel->width() - 491);
    QCOMPARE(ledger.line->shownText(), line);
    // With the whole line in view hovering must bring up nothing. The event can be sent again, as
    // sendEvent doesn't take it over.
    QApplication::sendEvent(ledger.line, &hover);
    QVERIFY(!QToolTip::isVisible());
}

void TestBurdenProgress::calculatorsLimitIsShown_data() {
    QTest::addColumn<QByteArray>("stateFile");
    QTest::addColumn<QString>("limit");
    QTest::addColumn<QString>("line");

    // The calculator shows the limit of 2004 in whole euros and the ledger the same limit with
    // cents. The 83 € paid leave 200,00.
    QTest::newRow("2004") << stateFileBytes({"30000", "1", "10000", "2", "0", "1"})
                          << QStringLiteral("283")
                          << remaining(QStringLiteral("283,00"), QStringLiteral("200,00"));
    // 133,69 less 83 leaves 50,69, and in the next row 135,12 less 83 leaves 52,12.
    QTest::newRow("2026") << Couple2026 << QStringLiteral("133,69")
                          << remaining(ofYear("2026", "133,69"), QStringLiteral("50,69"));
    QTest::newRow("2026 on Bürgergeld")
        << stateFileBytes({"30000", "1", "10000", "2", "0", "0", "2026", "1"})
        << QStringLiteral("135,12") << remaining(ofYear("2026", "135,12"), QStringLiteral("52,12"));
}

// The limit the ledger names is the one the calculator shows for the same file, which the
// calculator's opening leaves as it was.
void TestBurdenProgress::calculatorsLimitIsShown() {
    QFETCH(QByteArray, stateFile);
    QFETCH(QString, limit);
    QFETCH(QString, line);

    RecordingMessageDialogs boxes;
    WorkingDirectory directory;
    directory.write(CalculatorStateFile::FileName, stateFile);
    {
        // The inner scope ends the calculator before its file is compared, so anything written as
        // it goes is noticed as well.
        TMainDlg calculator;
        QCOMPARE(CalculatorView(calculator).shows().limit, limit);
    }
    QCOMPARE(directory.read(CalculatorStateFile::FileName), stateFile);
    // Opens in a directory of its own with the same bytes. The fee gets a date in the year of the
    // limit, so it counts for all rows of the table.
    LedgerBesideCalculator ledger(stateFile, {QStringLiteral("83")});
    QCOMPARE(ledger.line->text(), line);
}

void TestBurdenProgress::countsOnlyTheRowsOfTheLimitsYear_data() {
    QTest::addColumn<QByteArray>("stateFile");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QStringList>("fees");
    QTest::addColumn<QString>("line");
    // In thousandths of the limit.
    QTest::addColumn<int>("share");
    // Empty where every row counts: then there is no tooltip of its own.
    QTest::addColumn<QStringList>("toolTip");

    const QString limit2026 = ofYear("2026", "133,69");
    const QString otherYears = QStringLiteral("Nicht gezählt, da aus einem anderen Jahr als ");
    const QString undated = QStringLiteral("Nicht gezählt, da ohne erkennbares Datum (TT.MM.JJ "
                                           "oder TT.MM.JJJJ): ");
    // 100 and 10 count and leave 23,69. The 500 of December 2025 alone would exceed the limit, so
    // counting it would show at once.
    QTest::newRow("a row of the year before")
        << Couple2026
        << QStringList{QStringLiteral("02.01.26"), QStringLiteral("20.12.2025"),
                       QStringLiteral("15.03.2026")}
        << QStringList{QStringLiteral("100"), QStringLiteral("500"), QStringLiteral("10")}
        << briefRemaining(limit2026, QStringLiteral("23,69")) +
               QStringLiteral(" – 1 Zeile anderer Jahre nicht gezählt")
        << 822
        << QStringList{remaining(limit2026, QStringLiteral("23,69")),
                       otherYears + QStringLiteral("2026: Zeile 2")};
    // The last date has the right form but names a day that doesn't exist, so it is treated like
    // the empty one and "Januar". 100 of 133,69 gives 747. Rows that follow each other are named
    // as a range.
    QTest::newRow("rows without a recognisable date")
        << Couple2026
        << QStringList{QStringLiteral("02.01.26"), QString(), QStringLiteral("Januar"),
                       QStringLiteral("31.02.2026")}
        << QStringList{QStringLiteral("100"), QStringLiteral("50"), QStringLiteral("20"),
                       QStringLiteral("5")}
        << briefRemaining(limit2026, QStringLiteral("33,69")) +
               QStringLiteral(" – 3 Zeilen ohne Datum nicht gezählt")
        << 747
        << QStringList{remaining(limit2026, QStringLiteral("33,69")),
                       undated + QStringLiteral("Zeilen 2 bis 4")};
    // With both kinds of rows the line gives their sum, 3, and leaves the reasons to the tooltip.
    // The 140 of the one row that counts reach the limit by themselves.
    QTest::newRow("both, the year reached by its own rows")
        << Couple2026
        << QStringList{QStringLiteral("Januar"), QStringLiteral("02.01.26"),
                       QStringLiteral("01.01.2024"), QStringLiteral("31.12.2025")}
        << QStringList{QStringLiteral("10"), QStringLiteral("140"), QStringLiteral("5"),
                       QStringLiteral("5")}
        << briefReached(limit2026) + QStringLiteral(" – 3 Zeilen nicht gezählt") << 1000
        << QStringList{apply(limit2026), otherYears + QStringLiteral("2026: Zeilen 3 bis 4"),
                       undated + QStringLiteral("Zeile 1")};
    // As the application and the insurer count them.
    QTest::newRow("no row dated: none counts")
        << Couple2026 << QStringList{QString(), QStringLiteral("Januar")}
        << QStringList{QStringLiteral("100"), QStringLiteral("10")}
        << briefRemaining(limit2026, QStringLiteral("133,69")) +
               QStringLiteral(" – 2 Zeilen ohne Datum nicht gezählt")
        << 0
        << QStringList{remaining(limit2026, QStringLiteral("133,69")),
                       undated + QStringLiteral("Zeilen 1 bis 2")};
    // The row of 2025 has no fee, so leaving it out changes nothing. The line keeps its full form,
    // and there is no tooltip.
    QTest::newRow("rows without a fee are not named")
        << Couple2026 << QStringList{QStringLiteral("02.01.26"), QStringLiteral("20.12.2025")}
        << QStringList{QStringLiteral("100"), QString()}
        << remaining(limit2026, QStringLiteral("33,69")) << 747 << QStringList();
    // "04.01.04" is 4 January 2004.
    QTest::newRow("the limit of 2004 counts the rows of 2004")
        << stateFileBytes({"30000", "1", "10000", "2", "0", "1"})
        << QStringList{QStringLiteral("04.01.04"), QStringLiteral("05.01.05")}
        << QStringList{QStringLiteral("200"), QStringLiteral("50")}
        << briefRemaining(QStringLiteral("283,00"), QStringLiteral("83,00")) +
               QStringLiteral(" – 1 Zeile anderer Jahre nicht gezählt")
        << 706
        << QStringList{remaining(QStringLiteral("283,00"), QStringLiteral("83,00")),
                       otherYears + QStringLiteral("2004: Zeile 2")};
    // Four digits before the decimal separator still leave the note whole.
    QTest::newRow("a limit of four digits reached")
        << stateFileBytes({"150000", "0", "0", "0", "0", "0", "2026", "0"})
        << QStringList{QStringLiteral("02.01.26"), QStringLiteral("Januar"),
                       QStringLiteral("02.01.2025")}
        << QStringList{QStringLiteral("3000"), QStringLiteral("1"), QStringLiteral("1")}
        << briefReached(ofYear("2026", "3000,00")) + QStringLiteral(" – 2 Zeilen nicht gezählt")
        << 1000
        << QStringList{apply(ofYear("2026", "3000,00")),
                       otherYears + QStringLiteral("2026: Zeile 3"),
                       undated + QStringLiteral("Zeile 2")};
    QStringList dates;
    QStringList fees;
    // Odd rows are of 2004, even rows of 2005. 26 rows of 2 € make 52, which leaves 231 of 283 and
    // a share of 183. Of the 25 even rows the tooltip names those up to 40; rows 42 to 50 are the
    // five others.
    for (int row = 1; row <= 51; ++row) {
        dates.append(row % 2 == 1 ? QStringLiteral("02.01.04") : QStringLiteral("02.01.05"));
        fees.append(QStringLiteral("2"));
    }
    QTest::newRow("many rows: the first twenty named")
        << stateFileBytes({"30000", "1", "10000", "2", "0", "1"}) << dates << fees
        << briefRemaining(QStringLiteral("283,00"), QStringLiteral("231,00")) +
               QStringLiteral(" – 25 Zeilen anderer Jahre nicht gezählt")
        << 183
        << QStringList{remaining(QStringLiteral("283,00"), QStringLiteral("231,00")),
                       otherYears + QStringLiteral("2004: Zeilen 2, 4, 6, 8, 10, 12, 14, 16, 18, "
                                                   "20, 22, 24, 26, 28, 30, 32, 34, 36, 38, 40 "
                                                   "und 5 weitere")};
}

// The limit is a year's; the total under the grid stays the sum of all rows. The line says what
// it left out where it can be read at the design width.
void TestBurdenProgress::countsOnlyTheRowsOfTheLimitsYear() {
    QFETCH(QByteArray, stateFile);
    QFETCH(QStringList, dates);
    QFETCH(QStringList, fees);
    QFETCH(QString, line);
    QFETCH(int, share);
    QFETCH(QStringList, toolTip);

    LedgerBesideCalculator ledger(stateFile, dates, fees);
    QCOMPARE(ledger.line->text(), line);
    // Nothing may be cut off, or the note about the missing rows at the end would be the first
    // thing lost.
    QCOMPARE(ledger.line->shownText(), line);
    QCOMPARE(ledger.shownShare(), share);
    QCOMPARE(toolTipShown(ledger.line), toolTip.join(u'\n'));
    double all = 0;
    for (const QString& fee : std::as_const(fees)) {
        all += fee.isEmpty() ? 0 : fee.toDouble();
    }
    QCOMPARE(GuiTest::find<QLabel>(*ledger.dialog, "lblAllPrices")->text(),
             DecimalAmount::format(all) + QStringLiteral(" €"));
}

void TestBurdenProgress::lineAndApplicationAgree_data() {
    QTest::addColumn<QByteArray>("stateFile");
    QTest::addColumn<QStringList>("dates");
    QTest::addColumn<QStringList>("fees");
    QTest::addColumn<QString>("line");
    // What the application concludes, its first line.
    QTest::addColumn<QString>("outcome");

    // 30,000 € alone in 2026: 600,00 €.
    const QByteArray single2026 = stateFileBytes({"30000", "0", "0", "0", "0", "0", "2026", "0"});
    const QString limit = ofYear("2026", "600,00");
    const QString day = QStringLiteral("02.01.26");
    // The two usual conclusions of the application, with the amount still missing or the amount
    // paid beyond the limit. Each row pairs one with the line expected for the same fees.
    const auto missing = [](const char* rest) {
        return QStringLiteral("Bis zur Belastungsgrenze fehlen noch %1 €").arg(QLatin1String(rest));
    };
    const auto above = [](const char* beyond) {
        return QStringLiteral("Die Belastungsgrenze ist erreicht: %1 € wurden darüber hinaus "
                              "gezahlt")
            .arg(QLatin1String(beyond));
    };
    // Each shows "0,01" once left, and is counted so.
    QTest::newRow("three fees of half a cent")
        << single2026 << QStringList(3, day) << QStringList(3, QStringLiteral("0,005"))
        << remaining(limit, QStringLiteral("599,97")) << missing("599,97");
    // 700 € stand in the table, yet without a date neither side may count them, so the whole limit
    // is still missing.
    QTest::newRow("no row dated") << single2026 << QStringList{QString(), QStringLiteral("Januar")}
                                  << QStringList{QStringLiteral("500"), QStringLiteral("200")}
                                  << briefRemaining(limit, QStringLiteral("600,00")) +
                                         QStringLiteral(" – 2 Zeilen ohne Datum nicht gezählt")
                                  << missing("600,00");
    // An amount of this size is not counted by either side: just the 100 € are taken off the 600.
    QTest::newRow("a fee of a trillion euros")
        << single2026 << QStringList{day, day}
        << QStringList{QStringLiteral("1e12"), QStringLiteral("100")}
        << remaining(limit, QStringLiteral("500,00")) << missing("500,00");
    // 599,995 is shown as 600,00 and counts as that, so the limit is reached with nothing beyond
    // it.
    QTest::newRow("shown as the limit")
        << single2026 << QStringList{day} << QStringList{QStringLiteral("599,995")} << apply(limit)
        << above("0,00");
    QTest::newRow("a cent below") << single2026 << QStringList{day}
                                  << QStringList{QStringLiteral("599,99")}
                                  << remaining(limit, QStringLiteral("0,01")) << missing("0,01");
    // The second date lies at the end of the same year, so both fees count: 800 less 600 is 200,00
    // beyond.
    QTest::newRow("above the limit") << single2026 << QStringList{day, QStringLiteral("30.12.2026")}
                                     << QStringList{QStringLiteral("400"), QStringLiteral("400")}
                                     << apply(limit) << above("200,00");
    // The 1000 € of the last day of 2025 would reach the limit. Both sides have to leave them out
    // and arrive at 500,00.
    QTest::newRow("a row of the year before")
        << single2026 << QStringList{day, QStringLiteral("31.12.2025")}
        << QStringList{QStringLiteral("100"), QStringLiteral("1000")}
        << briefRemaining(limit, QStringLiteral("500,00")) +
               QStringLiteral(" – 1 Zeile anderer Jahre nicht gezählt")
        << missing("500,00");
    // The fee equals the limit exactly, which already counts as reached, with 0,00 beyond it.
    QTest::newRow("the limit of 2004")
        << Limit866 << QStringList{QStringLiteral("04.01.04")} << QStringList{QStringLiteral("866")}
        << reached(QStringLiteral("866,00")) << above("0,00");
    // The allowances of 2004 above the income.
    QTest::newRow("a limit below 0 by the rule of 2004")
        << stateFileBytes({"0", "1", "0", "1", "0", "0"}) << QStringList{QStringLiteral("04.01.04")}
        << QStringList{QStringLiteral("10")} << reached(QStringLiteral("0,00"))
        << QStringLiteral("Die Belastungsgrenze beträgt 0,00 €: Alle 10,00 € wurden darüber "
                          "hinaus gezahlt");
}

// The same rows through the line under the grid and through "Antrag…": one answer.
void TestBurdenProgress::lineAndApplicationAgree() {
    QFETCH(QByteArray, stateFile);
    QFETCH(QStringList, dates);
    QFETCH(QStringList, fees);
    QFETCH(QString, line);
    QFETCH(QString, outcome);

    RecordingMessageDialogs boxes;
    LedgerBesideCalculator ledger(stateFile, dates, fees);
    QCOMPARE(ledger.line->text(), line);
    QString concluded;
    // Has to be set up before the click, which doesn't return while the modal window is open.
    // Closing the window in here is what lets the test go on.
    GuiTest::onNextModal([&concluded](QWidget* application) {
        // The first line holds the conclusion; anything after the line break is left aside.
        concluded = GuiTest::find<QLabel>(*application, "lblErgebnis")->text().section(u'\n', 0, 0);
        application->close();
    });
    QTest::mouseClick(GuiTest::find<QPushButton>(*ledger.dialog, "btnAntrag"), Qt::LeftButton);
    // Had no window come up, the text would still be empty and fail here.
    QCOMPARE(concluded, outcome);
    QCOMPARE(boxes.errorTexts(), QStringList());
}

// A date typed, changed or taken away moves its fee in or out at once.
void TestBurdenProgress::followsTheDates() {
    RecordingMessageDialogs boxes;
    LedgerBesideCalculator ledger(Couple2026,
                                  {QStringLiteral("02.01.26"), QStringLiteral("03.01.26")},
                                  {QStringLiteral("100"), QStringLiteral("10")});
    const QString limit2026 = ofYear("2026", "133,69");
    QCOMPARE(ledger.line->text(), remaining(limit2026, QStringLiteral("23,69")));

    // Column 1 is the date. With the old text selected the typing replaces it instead of adding to
    // it.
    GuiTest::clickCell(*ledger.grid, 1, 2);
    ledger.grid->cellEditor()->selectAll();
    GuiTest::typeText(ledger.grid->cellEditor(), QStringLiteral("03.01.25"));
    // The 10 € are now of 2025, so 100 count and 33,69 are left, where it was 23,69 before.
    QCOMPARE(ledger.line->text(), briefRemaining(limit2026, QStringLiteral("33,69")) +
                                      QStringLiteral(" – 1 Zeile anderer Jahre nicht gezählt"));
    ledger.grid->cellEditor()->selectAll();
    QTest::keyClick(ledger.grid->cellEditor(), Qt::Key_Delete);
    // The amount stays the same, as the fee was already out, but the reason changes from another
    // year to no date.
    QCOMPARE(ledger.line->text(), briefRemaining(limit2026, QStringLiteral("33,69")) +
                                      QStringLiteral(" – 1 Zeile ohne Datum nicht gezählt"));
    GuiTest::clickCell(*ledger.grid, 1, 1);
    ledger.grid->cellEditor()->selectAll();
    QTest::keyClick(ledger.grid->cellEditor(), Qt::Key_Delete);
    // With both dates gone nothing counts, and the whole limit is left to pay.
    QCOMPARE(ledger.line->text(), briefRemaining(limit2026, QStringLiteral("133,69")) +
                                      QStringLiteral(" – 2 Zeilen ohne Datum nicht gezählt"));
    QCOMPARE(boxes.errorTexts(), QStringList());
}

QTEST_MAIN(TestBurdenProgress)
#include "tst_burdenprogress.moc"
