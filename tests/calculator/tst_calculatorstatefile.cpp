/*
 * Checks the text form of the calculator's inputs in both directions, on bytes held in memory. One
 * data table feeds bytes to CalculatorStateFile::restore and compares the FileRead verdict and the
 * restored value; the other compares what writeLines produces and then reads the same bytes back.
 * household() builds the expected values from the same figures as SixLines, so the two must change
 * together.
 */
#include "calculator/CalculatorStateFile.h"
#include "platform/core/AppError.h"
#include "platform/core/TextFileWriter.h"
#include "tests/support/CalculatorView.h"

#include <QTest>

namespace {

// Order matters, since a line carries no name: own income, partner flag, partner's income, number
// of children, children's income, chronic flag.
const QList<QByteArray> SixLines = {"30000", "1", "10000", "2", "0", "1"};

// The first year the table does not hold, as a later program writes it.
const int NextYear = BurdenYears::last().year + 1;
const QByteArray NextYearLine = QByteArray::number(NextYear);

// A year of the table, or one after it without figures.
CalculatorInputs household(int year, bool receivesBenefits) {
    CalculatorInputs inputs{QStringLiteral("30000"), true,
                            QStringLiteral("10000"), QStringLiteral("2"),
                            QStringLiteral("0"),     true};
    // find() gives null for a year without a row; missing() then supplies rules that still carry
    // the year, so 9999 stays 9999.
    const BurdenYear* row = BurdenYears::find(year);
    inputs.rules = row ? *row : BurdenYears::missing(year);
    inputs.receivesBenefits = receivesBenefits;
    return inputs;
}

// The result is taken from the writer's memory, so the name passed to it has no bearing on the
// comparison.
QByteArray written(const CalculatorInputs& inputs) {
    TextFileWriter writer(QStringLiteral("unused"));
    CalculatorStateFile::writeLines(inputs, writer);
    return writer.contents();
}

} // namespace

Q_DECLARE_METATYPE(FileRead)

char* toString(const CalculatorInputs& inputs) {
    // QCOMPARE picks this overload to print a mismatch, and Qt Test frees the returned array. %7
    // and %8 touch because the benefits text brings its own comma: '30000' 1 '10000' '2' '0' 1,
    // 2026, benefits.
    return QTest::toString(
        QStringLiteral("'%1' %2 '%3' '%4' '%5' %6, %7%8")
            .arg(inputs.ownIncome)
            .arg(inputs.partner)
            .arg(inputs.partnerIncome, inputs.children, inputs.childrenIncome)
            .arg(inputs.chronic)
            .arg(inputs.rules.year)
            .arg(inputs.receivesBenefits ? QStringLiteral(", benefits") : QString()));
}

class TestCalculatorStateFile : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a slot ending in _data first and then calls the slot of the same name once per
    // row.
    void reads_data();
    void reads();
    void benefitsFlagNoInteger();
    void writes_data();
    void writes();
};

void TestCalculatorStateFile::reads_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<CalculatorInputs>("inputs");
    QTest::addColumn<FileRead>("read");

    const auto after = [](const QList<QByteArray>& extra) {
        return stateFileBytes(SixLines + extra);
    };
    QTest::newRow("six lines: 2004, no benefits")
        << stateFileBytes(SixLines) << household(2004, false) << FileRead::Whole;
    QTest::newRow("year and benefits")
        << after({"2026", "1"}) << household(2026, true) << FileRead::Whole;
    QTest::newRow("year alone") << after({"2015"}) << household(2015, false) << FileRead::Whole;
    QTest::newRow("benefits flag as the other flags")
        << after({"2026", "-1"}) << household(2026, true) << FileRead::Whole;
    // 256 is not zero, yet counts as unset: its low eight bits are zero, while those of -1 in the
    // row above are all ones.
    QTest::newRow("benefits flag 256")
        << after({"2026", "256"}) << household(2026, false) << FileRead::Whole;
    QTest::newRow("empty year line is 2004")
        << after({"", "1"}) << household(2004, true) << FileRead::Whole;
    // What the program does not know is left out, so the file is kept before it is replaced.
    QTest::newRow("a ninth line") << after({"2026", "1", "x"}) << household(2026, true)
                                  << FileRead::Partial;
    // A later program's year is kept whole, as the year it is, without figures.
    QTest::newRow("year after the table")
        << after({NextYearLine, "1"}) << household(NextYear, true) << FileRead::Whole;
    QTest::newRow("the last year of four digits")
        << after({"9999", "0"}) << household(9999, false) << FileRead::Whole;
    // A refused year takes its benefits line with it: the 1 is dropped and the result is 2004
    // without benefits.
    QTest::newRow("year of five digits")
        << after({"10000", "1"}) << household(2004, false) << FileRead::Partial;
    QTest::newRow("year before the table")
        << after({"2003", "1"}) << household(2004, false) << FileRead::Partial;
    // The sanitizer build catches a subtraction that overflows.
    QTest::newRow("the smallest year an int holds")
        << after({"-2147483648", "1"}) << household(2004, false) << FileRead::Partial;
    QTest::newRow("year with a blank")
        << after({" 2026", "1"}) << household(2004, false) << FileRead::Partial;
    QTest::newRow("year with a leading zero")
        << after({"02026", "1"}) << household(2004, false) << FileRead::Partial;
    // "ja" raises no error here, because a refused year ends the reading before the flag is
    // converted.
    QTest::newRow("no year: what follows is not read")
        << after({"extra", "ja"}) << household(2004, false) << FileRead::Partial;
}

void TestCalculatorStateFile::reads() {
    QFETCH(QByteArray, file);
    QFETCH(CalculatorInputs, inputs);
    QFETCH(FileRead, read);

    // What an earlier file left in the inputs must not stay.
    CalculatorInputs restored = household(2020, true);
    TextFileReader reader = TextFileReader::fromBytes(file);
    QCOMPARE(CalculatorStateFile::restore(restored, reader), read);
    QCOMPARE(restored, inputs);
}

// After a valid year the flag is converted, and text that is no integer leaves restore() as an
// AppError instead of a FileRead.
void TestCalculatorStateFile::benefitsFlagNoInteger() {
    CalculatorInputs restored;
    TextFileReader reader =
        TextFileReader::fromBytes(stateFileBytes(SixLines + QList<QByteArray>{"2026", "ja"}));
    try {
        CalculatorStateFile::restore(restored, reader);
        QFAIL("the flag converted");
    } catch (const AppError& error) {
        QCOMPARE(error.message(), QStringLiteral("'ja' ist kein gültiger Integerwert"));
    }
    // The year is already stored when the flag throws, so the inputs are partly filled at that
    // point.
    QCOMPARE(restored.rules.year, 2026);
}

void TestCalculatorStateFile::writes_data() {
    QTest::addColumn<CalculatorInputs>("inputs");
    QTest::addColumn<QByteArray>("file");

    // The six lines come first and stay as they were, so a reader of six lines still reads them.
    QTest::newRow("2004 without benefits: six lines")
        << household(2004, false) << stateFileBytes(SixLines);
    // Lines count by position, so the flag needs a year line before it, even when that year is
    // 2004.
    QTest::newRow("2004 with benefits")
        << household(2004, true) << stateFileBytes(SixLines + QList<QByteArray>{"2004", "1"});
    QTest::newRow("2026 without benefits")
        << household(2026, false) << stateFileBytes(SixLines + QList<QByteArray>{"2026", "0"});
    QTest::newRow("2026 with benefits")
        << household(2026, true) << stateFileBytes(SixLines + QList<QByteArray>{"2026", "1"});
    QTest::newRow("year after the table")
        << household(NextYear, true)
        << stateFileBytes(SixLines + QList<QByteArray>{NextYearLine, "1"});
}

void TestCalculatorStateFile::writes() {
    QFETCH(CalculatorInputs, inputs);
    QFETCH(QByteArray, file);

    QCOMPARE(written(inputs), file);
    CalculatorInputs restored;
    TextFileReader reader = TextFileReader::fromBytes(file);
    // The round trip ties both directions together: what is written must come back whole and
    // equal, including a year without figures.
    QCOMPARE(CalculatorStateFile::restore(restored, reader), FileRead::Whole);
    QCOMPARE(restored, inputs);
}

QTEST_GUILESS_MAIN(TestCalculatorStateFile)
#include "tst_calculatorstatefile.moc"
