/*
 * Checks how a user's own yearly figures are stored, merged with the built-in table and questioned
 * when they look odd. Small helpers build years and the matching file lines, so most expectations
 * follow the table's last year when the table grows. The file tests feed raw bytes to the reader
 * and take the writer's bytes from memory. The other tests build KnownYears values and compare
 * which figures count, which years are offered and what doubts are raised.
 */
#include "calculator/KnownYears.h"
#include "calculator/OwnFigures.h"
#include "calculator/OwnYearsFile.h"
#include "platform/core/TextFileWriter.h"

#include <QTest>

namespace {

// The first year the table does not hold, and its lines as the file writes them.
const int Next = BurdenYears::last().year + 1;

// Numbers come out in plain digits with no padding or sign: 2026, 7000, 9000, 500 gives
// "2026;7000;9000;500" and CR LF. Malformed lines therefore have to be spelled out by hand in the
// tests.
QByteArray line(int year, qint32 partner, qint32 child, qint32 rate) {
    return QByteArray::number(year) + ';' + QByteArray::number(partner) + ';' +
           QByteArray::number(child) + ';' + QByteArray::number(rate) + "\r\n";
}

BurdenYear own(int year, qint32 partner, qint32 child, qint32 rate) {
    return OwnFigures::yearOf(year, {partner, child, rate});
}

// The table's last figures, as a year whose figures stayed would have them.
BurdenYear asLast(int year) {
    // The rate is optional and is dereferenced unchecked, so the table's last year must have one.
    const BurdenYear& last = BurdenYears::last();
    return own(year, last.partnerAllowance, last.childAllowance, *last.standardRate);
}

QByteArray written(const QList<BurdenYear>& years) {
    // The name only satisfies the constructor; the result is taken from contents().
    TextFileWriter writer(QStringLiteral("unused"));
    OwnYearsFile::writeLines(years, writer);
    return writer.contents();
}

} // namespace

// Lets these types travel through the test data columns. The declarations belong outside any
// namespace and ahead of the first addColumn or QFETCH that uses them.
Q_DECLARE_METATYPE(FileRead)
Q_DECLARE_METATYPE(BurdenYear)

namespace QTest {

// QCOMPARE uses this to print both values when they differ. Qt Test frees the returned text with
// delete[], so it must be allocated, as the inner toString does.
template <>
char* toString(const BurdenYear& figures) {
    // A missing rate prints as -1, which sets it apart from a real figure.
    return QTest::toString(QStringLiteral("%1/%2 %3 %4 %5")
                               .arg(figures.year)
                               .arg(int(figures.source))
                               .arg(figures.partnerAllowance)
                               .arg(figures.childAllowance)
                               .arg(figures.standardRate.value_or(-1)));
}

} // namespace QTest

// Qt Test runs the private slots as tests. A slot ending in _data runs first and fills the rows
// for the slot of the same name, so the two must be renamed together.
class TestOwnYears : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fileReads_data();
    void fileReads();
    void fileWritesWhatItReads();
    void theTableCountsBeforeTheUsersFigures();
    void supersededFiguresAreReplacedByTheTables();
    void addsAndReplacesAYear();
    void offeredYears_data();
    void offeredYears();
    void checksAgainstTheYearBefore();
    void doubts_data();
    void doubts();
};

// Each row streams its values in the order of the columns, and the types must match those in
// QFETCH exactly.
void TestOwnYears::fileReads_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<BurdenYear>>("years");
    QTest::addColumn<FileRead>("read");

    const BurdenYear first = own(Next, 7500, 9900, 570);
    const BurdenYear second = own(Next + 1, 7800, 10100, 580);
    const QByteArray both = line(Next, 7500, 9900, 570) + line(Next + 1, 7800, 10100, 580);
    QTest::newRow("no years") << QByteArray() << QList<BurdenYear>() << FileRead::Whole;
    QTest::newRow("one year") << line(Next, 7500, 9900, 570) << QList<BurdenYear>{first}
                              << FileRead::Whole;
    QTest::newRow("two years") << both << QList<BurdenYear>{first, second} << FileRead::Whole;
    QTest::newRow("out of order, read oldest first")
        << line(Next + 1, 7800, 10100, 580) + line(Next, 7500, 9900, 570)
        << QList<BurdenYear>{first, second} << FileRead::Whole;
    // A later program's table may hold the year: still the user's figures.
    QTest::newRow("a year of the table")
        << line(2026, 7000, 9000, 500) << QList<BurdenYear>{own(2026, 7000, 9000, 500)}
        << FileRead::Whole;
    // 999999 is the largest figure accepted; the row with 1000000 below shows the other side of
    // the limit.
    QTest::newRow("six digits") << line(Next, 999999, 999999, 999999)
                                << QList<BurdenYear>{own(Next, 999999, 999999, 999999)}
                                << FileRead::Whole;

    // What the program does not read is left out, so the file is kept before it is replaced.
    const auto partial = [&](const char* name, const QByteArray& bad) {
        // The + binds before the <<, so the good line and the bad one form one file. Only the good
        // year may survive, which shows that a bad line neither adds a year nor discards the
        // others.
        QTest::newRow(name) << line(Next, 7500, 9900, 570) + bad << QList<BurdenYear>{first}
                            << FileRead::Partial;
    };
    partial("a year twice, the first counts", line(Next, 1, 2, 3));
    partial("seven digits", line(Next + 1, 1000000, 9900, 570));
    partial("zero", line(Next + 1, 7500, 0, 570));
    // Written out because line() cannot produce such digits. The year 2030 has to differ from Next
    // here, or the line would already be refused as a duplicate.
    partial("a leading zero", "2030;07500;9900;570\r\n");
    partial("a sign", "2030;+7500;9900;570\r\n");
    partial("a blank", "2030; 7500;9900;570\r\n");
    partial("a fifth field, as a later program may write", "2030;7500;9900;570;1\r\n");
    partial("three fields", "2030;7500;9900\r\n");
    partial("the year 2004 of the first rule", line(2004, 7500, 9900, 570));
    partial("a year of five digits", line(10000, 7500, 9900, 570));
    partial("an empty line", "\r\n");
    partial("a decimal comma", "2030;7500,50;9900;570\r\n");
    // 0x80 is the euro sign in Windows-1252. The escape ends at the semicolon; a hex digit right
    // after it would be drawn into it.
    partial("a euro sign", "2030;7500\x80;9900;570\r\n");
    partial("a long line", "2030;" + QByteArray(100000, '7') + ";9900;570\r\n");
    // The control character stands in a literal of its own, as digits of the year directly after
    // it would become part of the escape.
    partial("after Ctrl+Z", "\x1a" + line(Next + 1, 7800, 10100, 580));
    // All four fields are well formed, but 57 could be the start of 570, so a line without CR LF
    // is not taken.
    partial("the last line without its end, perhaps cut", "2030;7500;9900;57");
    // Not built with partial(), since here no year at all survives: without CR LF neither line
    // counts.
    QTest::newRow("line ends of LF alone") << QByteArray("2030;7500;9900;570\n2031;7500;9900;570\n")
                                           << QList<BurdenYear>() << FileRead::Partial;
}

void TestOwnYears::fileReads() {
    QFETCH(QByteArray, file);
    QFETCH(QList<BurdenYear>, years);
    QFETCH(FileRead, read);

    // Starts with a year no file contains, so the comparison fails if restore adds to the list
    // instead of replacing it. This also holds for files that give no years.
    QList<BurdenYear> restored{own(1999, 1, 1, 1)};
    TextFileReader reader = TextFileReader::fromBytes(file);
    // This call fills the list, so it must come before the list is compared.
    QCOMPARE(OwnYearsFile::restore(restored, reader), read);
    QCOMPARE(restored, years);
}

void TestOwnYears::fileWritesWhatItReads() {
    const QList<BurdenYear> years = {own(Next, 7500, 9900, 570), own(Next + 1, 7800, 10100, 580)};
    const QByteArray file = written(years);
    // Comparing the bytes pins the format itself; the round trip alone would still pass if writer
    // and reader changed together.
    QCOMPARE(file, line(Next, 7500, 9900, 570) + line(Next + 1, 7800, 10100, 580));
    QList<BurdenYear> restored;
    TextFileReader reader = TextFileReader::fromBytes(file);
    QCOMPARE(OwnYearsFile::restore(restored, reader), FileRead::Whole);
    QCOMPARE(restored, years);
}

void TestOwnYears::theTableCountsBeforeTheUsersFigures() {
    // 2026 is in the table, so its 1, 2, 3 must be ignored, while the year after the table takes
    // the user's figures.
    const KnownYears known({own(2026, 1, 2, 3), own(Next, 7500, 9900, 570)});
    QCOMPARE(known.of(2026), *BurdenYears::find(2026));
    QCOMPARE(known.of(Next), own(Next, 7500, 9900, 570));
    QCOMPARE(known.of(Next).source, BurdenYear::Source::Own);
    QCOMPARE(known.of(Next + 1), BurdenYears::missing(Next + 1));
    QVERIFY(!known.of(Next + 1).hasFigures());
    QCOMPARE(KnownYears().of(Next), BurdenYears::missing(Next));
    QCOMPARE(BurdenYears::yearText(known.of(Next)), QStringLiteral("%1 (eigene Werte)").arg(Next));
    QCOMPARE(BurdenYears::choiceText(known.of(Next + 1)),
             QStringLiteral("%1 – Werte fehlen").arg(Next + 1));
    QCOMPARE(BurdenYears::choiceText(known.of(2026)), QStringLiteral("2026"));
}

// Told once: afterwards the user's figures of the year are the table's.
void TestOwnYears::supersededFiguresAreReplacedByTheTables() {
    const BurdenYear& last = BurdenYears::last();
    // Three cases: a table year whose figures agree with the table, a table year that differs, and
    // a year beyond the table. Only the second is superseded.
    const KnownYears known({own(2005, 4347, 5808, 345), own(last.year, 1, 2, 3), asLast(Next)});
    QCOMPARE(known.superseded(), QList<BurdenYear>{own(last.year, 1, 2, 3)});
    const KnownYears replaced = known.withTableFigures();
    // The replaced year stays in the user's list, still built as an own year but with the table's
    // figures. The other two are untouched.
    QCOMPARE(replaced.own(),
             (QList<BurdenYear>{own(2005, 4347, 5808, 345), asLast(last.year), asLast(Next)}));
    QVERIFY(replaced.superseded().isEmpty());
}

void TestOwnYears::addsAndReplacesAYear() {
    // Added out of order on purpose: the list must come back sorted by year. A year already held
    // is replaced, so the second check still finds three.
    const KnownYears known =
        KnownYears().with(asLast(Next + 2)).with(asLast(Next)).with(own(Next + 1, 1, 2, 3));
    QCOMPARE(known.own(),
             (QList<BurdenYear>{asLast(Next), own(Next + 1, 1, 2, 3), asLast(Next + 2)}));
    QCOMPARE(known.with(own(Next, 4, 5, 6)).own(),
             (QList<BurdenYear>{own(Next, 4, 5, 6), own(Next + 1, 1, 2, 3), asLast(Next + 2)}));
}

void TestOwnYears::offeredYears_data() {
    QTest::addColumn<QDate>("today");
    QTest::addColumn<QList<BurdenYear>>("own");
    QTest::addColumn<int>("named");
    // The years after the table's last.
    QTest::addColumn<QList<int>>("after");

    const int last = BurdenYears::last().year;
    const QList<BurdenYear> none;
    QTest::newRow("a day of the table's last year")
        << QDate(last, 6, 1) << none << 0 << QList<int>();
    // The limit lies between 30 November and 1 December: from December on, the following year is
    // offered too.
    QTest::newRow("its last day") << QDate(last, 11, 30) << none << 0 << QList<int>();
    QTest::newRow("December: the next year in advance")
        << QDate(last, 12, 15) << none << 0 << QList<int>{Next};
    QTest::newRow("January of the next year") << QDate(Next, 1, 5) << none << 0 << QList<int>{Next};
    QTest::newRow("years later, every year between")
        << QDate(Next + 2, 1, 5) << none << 0 << QList<int>{Next, Next + 1, Next + 2};
    QTest::newRow("December years later")
        << QDate(Next + 1, 12, 1) << none << 0 << QList<int>{Next, Next + 1, Next + 2};
    QTest::newRow("a clock set back") << QDate(2010, 3, 1) << none << 0 << QList<int>();
    // A year the user holds is added by itself; the gap from Next to Next + 2 is not filled.
    QTest::newRow("the user's years wherever they lie")
        << QDate(last, 6, 1) << QList<BurdenYear>{asLast(Next + 3)} << 0 << QList<int>{Next + 3};
    // The same goes for a named year, where 0 means none. A named year the table already has is
    // not listed twice.
    QTest::newRow("a year a file names, alone")
        << QDate(Next, 1, 5) << none << 9999 << QList<int>{Next, 9999};
    QTest::newRow("a named year of the table") << QDate(last, 6, 1) << none << 2010 << QList<int>();
}

void TestOwnYears::offeredYears() {
    QFETCH(QDate, today);
    QFETCH(QList<BurdenYear>, own);
    QFETCH(int, named);
    QFETCH(QList<int>, after);

    QList<int> expected;
    for (const BurdenYear& figures : BurdenYears::all()) {
        expected.append(figures.year);
    }
    // The order counts as well: the table's years first, then the later ones ascending.
    QCOMPARE(KnownYears(own).offered(today, named), expected + after);
}

// Against the newest year before it that has figures: a year of the table, or the user's.
void TestOwnYears::checksAgainstTheYearBefore() {
    const KnownYears known({own(Next + 1, 7500, 9900, 570)});
    QCOMPARE(known.latestBefore(Next), BurdenYears::last());
    // The year itself does not count as its own predecessor, although the user has figures for it.
    // For Next + 3 the search passes over Next + 2, which has none.
    QCOMPARE(known.latestBefore(Next + 1), BurdenYears::last());
    QCOMPARE(known.latestBefore(Next + 3), own(Next + 1, 7500, 9900, 570));
    QCOMPARE(known.latestBefore(2006), *BurdenYears::find(2005));
}

void TestOwnYears::doubts_data() {
    QTest::addColumn<BurdenYear>("entered");
    QTest::addColumn<QStringList>("doubts");

    // Against a year before of 7.000 €, 10.000 € and 500 €.
    QTest::newRow("the same") << own(Next, 7000, 10000, 500) << QStringList();
    // The limit itself raises no doubt: 7000 becomes 8400, 10000 becomes 12000 and 500 becomes
    // 600. One euro more, as with 12001 below, does.
    QTest::newRow("exactly 20 % above") << own(Next, 8400, 12000, 600) << QStringList();
    QTest::newRow("lower")
        << own(Next, 6999, 10000, 500)
        << QStringList{QStringLiteral("Der Freibetrag für den Ehepartner (6.999 €) ist niedriger "
                                      "als %1 (7.000 €).")
                           .arg(Next - 1)};
    QTest::newRow("more than 20 % above")
        << own(Next, 7000, 12001, 500)
        << QStringList{QStringLiteral("Der Freibetrag je Kind (12.001 €) liegt mehr als 20 % über "
                                      "dem von %1 (10.000 €).")
                           .arg(Next - 1)};
    // Each figure is judged separately, and the texts come in the order partner, child, rate.
    QTest::newRow("each figure that strays")
        << own(Next, 70000, 1000, 5000)
        << QStringList{QStringLiteral("Der Freibetrag für den Ehepartner (70.000 €) liegt mehr als "
                                      "20 % über dem von %1 (7.000 €).")
                           .arg(Next - 1),
                       QStringLiteral("Der Freibetrag je Kind (1.000 €) ist niedriger als %1 "
                                      "(10.000 €).")
                           .arg(Next - 1),
                       QStringLiteral("Der Regelbedarf der Stufe 1 (5.000 €) liegt mehr als 20 % "
                                      "über dem von %1 (500 €).")
                           .arg(Next - 1)};
}

void TestOwnYears::doubts() {
    QFETCH(BurdenYear, entered);
    QFETCH(QStringList, doubts);

    // The year before is passed in with fixed figures, so these limits do not move when the table
    // gains a year.
    QCOMPARE(OwnFigures::doubts(entered, own(Next - 1, 7000, 10000, 500), QChar(u',')), doubts);
}

// Runs without a GUI application, so no display is needed. The moc include has to follow because
// the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestOwnYears)
#include "tst_ownyears.moc"
