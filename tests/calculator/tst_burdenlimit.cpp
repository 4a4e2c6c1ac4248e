/*
 * Checks the burden limit as plain calculation, without a window. Typed texts become a Household
 * through BurdenLimit::householdOf, BurdenLimit::of turns that into a Result, and shownLimit and
 * BurdenYears::describe turn results and figures into German text; data-driven slots check these
 * steps separately. Two sets of rules run through the tables: 2004 rounds down to whole euros and
 * may go below zero, while the later years are exact to the cent and stop at 0. A row names its
 * year, and inYear() or yearOf() fetches the figures for it from the table.
 */
#include "calculator/BurdenLimit.h"
#include "calculator/BurdenYears.h"
#include "platform/core/AppError.h"
#include "tests/support/CalculatorView.h"

#include <QTest>

#include <limits>

using BurdenLimit::Household;

namespace {

// The bounds of the 32-bit fields. Sums and products of them need 64 bits: three times Largest is
// already 6442450941.
constexpr qint32 Largest = std::numeric_limits<qint32>::max();
constexpr qint32 Smallest = std::numeric_limits<qint32>::min();

// The arguments follow the order of CalculatorInputs, which differs from that of Household: there
// the partner flag and the children count come before the incomes. The year and the benefits flag
// keep their defaults until inYear() sets them.
CalculatorInputs inputs(const char* ownIncome, bool partner, const char* partnerIncome,
                        const char* children, const char* childrenIncome, bool chronic) {
    return {QString::fromUtf8(ownIncome),      partner,
            QString::fromUtf8(partnerIncome),  QString::fromUtf8(children),
            QString::fromUtf8(childrenIncome), chronic};
}

// qFatal ends the whole test program, so a year missing from the table stops the run while rows
// are being built, and the null pointer is never dereferenced.
const BurdenYear& yearOf(int year) {
    const BurdenYear* rules = BurdenYears::find(year);
    if (!rules) {
        qFatal("no figures for %d", year);
    }
    return *rules;
}

// Works on its own copy, so a row can pass a braced household straight in. Year and benefits are
// set together because the standard rate applies only where both call for it: benefits ticked in
// 2004 change nothing.
Household inYear(Household household, int year, bool receivesBenefits) {
    household.rules = yearOf(year);
    household.receivesBenefits = receivesBenefits;
    return household;
}

} // namespace

namespace BurdenLimit {

// Stands in the namespace of Household because QCOMPARE finds it there by argument-dependent
// lookup and prints both households when they differ. QTest::toString allocates the text and
// QCOMPARE frees it with delete[], so a pointer to a local buffer must not be returned here.
char* toString(const Household& household) {
    return QTest::toString(
        QStringLiteral("%1: partner %2, %3 children, incomes %4, %5, %6%7%8")
            .arg(household.rules.year)
            .arg(household.partner)
            .arg(household.children)
            .arg(household.ownIncome)
            .arg(household.partnerIncome)
            .arg(household.childrenIncome)
            .arg(household.chronic ? QStringLiteral(", chronic") : QString())
            .arg(household.receivesBenefits ? QStringLiteral(", benefits") : QString()));
}

} // namespace BurdenLimit

// Registers the type with QVariant, through which addColumn, newRow and QFETCH pass the values of
// a row.
Q_DECLARE_METATYPE(Household)
Q_DECLARE_METATYPE(BurdenYear)

class TestBurdenLimit : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs the slot ending in _data first and then calls the slot of the same name once
    // for each row it added. The pairing is by name alone, so both must be renamed together.
    void convertsTheInputs_data();
    void convertsTheInputs();
    void computes_data();
    void computes();
    void computesByTheYearsRules_data();
    void computesByTheYearsRules();
    void tableHasOneRowAYear();
    void yearWithoutFiguresIsNotCalculated();
    void describesTheYear_data();
    void describesTheYear();
    void showsTheLimit_data();
    void showsTheLimit();
};

void TestBurdenLimit::convertsTheInputs_data() {
    QTest::addColumn<CalculatorInputs>("inputs");
    QTest::addColumn<Household>("household");
    // The text the conversion error quotes; null where every field converts.
    QTest::addColumn<QString>("failing");

    // A null string, which convertsTheInputs() takes to mean that the conversion succeeds. It
    // tests isNull() and not isEmpty(), so a row that expects an error needs a non-null text, even
    // where the quoted field is empty.
    const QString none;
    QTest::newRow("as a new dialog shows them") << CalculatorInputs() << Household() << none;
    QTest::newRow("every field") << inputs("30000", true, "10000", "2", "500", true)
                                 << Household{true, 2, 30000, 10000, 500, true} << none;
    // Blanks before the digits are accepted, and both $ and 0X introduce hexadecimal digits: $2
    // gives 2 and 0X1f gives 31. A blank after the digits or a tab before them fails, as rows
    // further down show.
    QTest::newRow("blanks before, hexadecimal")
        << inputs("  30000", false, "0", "$2", "0X1f", false)
        << Household{false, 2, 30000, 0, 31, false} << none;
    // The partner's income becomes 0 here, whatever the field holds.
    QTest::newRow("unticked partner's field is not converted")
        << inputs("30000", false, "abc", "0", "0", false) << Household{false, 0, 30000, 0, 0, false}
        << none;

    // In the rows that fail, the Household is only a filler for its column and is never compared.
    QTest::newRow("empty children count")
        << inputs("0", false, "0", "", "0", false) << Household() << QStringLiteral("");
    // These rows fix the order of conversion: children count, own income, partner's income,
    // children's income. Several fields are wrong at once, and the text quoted in the error tells
    // which one was converted first.
    QTest::newRow("children count before own income")
        << inputs("", false, "0", "abc", "0", false) << Household() << QStringLiteral("abc");
    QTest::newRow("own income before partner's income")
        << inputs("x", true, "y", "0", "z", false) << Household() << QStringLiteral("x");
    QTest::newRow("partner's income before children's income")
        << inputs("1", true, "y", "0", "z", false) << Household() << QStringLiteral("y");
    QTest::newRow("unticked partner's field is skipped")
        << inputs("1", false, "y", "0", "z", false) << Household() << QStringLiteral("z");
    QTest::newRow("trailing blank")
        << inputs("42 ", false, "0", "0", "0", false) << Household() << QStringLiteral("42 ");
    QTest::newRow("tab before the digits")
        << inputs("\t5", false, "0", "0", "0", false) << Household() << QStringLiteral("\t5");
    // One more than the largest qint32, 2147483647. The conversion has to refuse it and not wrap
    // around to a negative number.
    QTest::newRow("beyond 32 bits") << inputs("2147483648", false, "0", "0", "0", false)
                                    << Household() << QStringLiteral("2147483648");

    // On the standard rate the disabled income fields may hold anything.
    QTest::newRow("on the standard rate the incomes are not converted")
        << inYear(inputs("abc", true, "", "2", "x", true), 2026, true)
        << inYear(Household{true, 2, 0, 0, 0, true}, 2026, true) << none;
    // The own income is wrong too, but the error quotes the children count, the one number still
    // converted on the standard rate.
    QTest::newRow("on the standard rate the children count still is")
        << inYear(inputs("abc", false, "0", "z", "x", false), 2026, true) << Household()
        << QStringLiteral("z");
    QTest::newRow("2004 has no standard rate: the incomes count")
        << inYear(inputs("abc", false, "0", "0", "0", false), 2004, true) << Household()
        << QStringLiteral("abc");
    // Guards against taking the year alone as the sign of the standard rate: without the benefits
    // flag all incomes are converted in 2026 as well.
    QTest::newRow("a later year without benefits converts as 2004")
        << inYear(inputs("30000", true, "10000", "2", "500", true), 2026, false)
        << inYear(Household{true, 2, 30000, 10000, 500, true}, 2026, false) << none;
}

void TestBurdenLimit::convertsTheInputs() {
    QFETCH(CalculatorInputs, inputs);
    QFETCH(Household, household);
    QFETCH(QString, failing);

    if (failing.isNull()) {
        QCOMPARE(BurdenLimit::householdOf(inputs), household);
        return;
    }
    try {
        // The result is dropped because only the exception matters. Should none come, QFAIL
        // records the failure and leaves the slot.
        BurdenLimit::householdOf(inputs);
        QFAIL("every field converted");
    } catch (const AppError& error) {
        QCOMPARE(error.kind(), AppError::Kind::Conversion);
        QCOMPARE(error.message(),
                 QStringLiteral("'%1' ist kein gültiger Integerwert").arg(failing));
    }
}

// The limit column is in whole euros; computes() multiplies it by 100 to compare it with
// limitCents. The allowance column is the sum for partner and children together.
void TestBurdenLimit::computes_data() {
    QTest::addColumn<bool>("partner");
    QTest::addColumn<qint32>("children");
    QTest::addColumn<qint32>("ownIncome");
    QTest::addColumn<qint32>("partnerIncome");
    QTest::addColumn<qint32>("childrenIncome");
    QTest::addColumn<bool>("chronic");
    QTest::addColumn<qint64>("allowance");
    QTest::addColumn<qint64>("limit");

    QTest::newRow("all zero") << false << 0 << 0 << 0 << 0 << false << 0LL << 0LL;
    QTest::newRow("own income alone") << false << 0 << 30000 << 0 << 0 << false << 0LL << 600LL;
    QTest::newRow("chronic halves the rate")
        << false << 0 << 30000 << 0 << 0 << true << 0LL << 300LL;
    // The first dependant counts 4347 and each further one 3648. With the partner as the first,
    // that makes 4347 + 2 * 3648 = 11643; 40000 - 11643 = 28357, and 1 percent of it, 283.57, is
    // cut to 283.
    QTest::newRow("partner, two children, chronic")
        << true << 2 << 30000 << 10000 << 0 << true << 4347LL + 2 * 3648 << 283LL;
    // Without a partner the first child takes the place of the first dependant and gets the 4347:
    // 2 percent of 15653 is 313.06, so 313.
    QTest::newRow("one child") << false << 1 << 20000 << 0 << 0 << false << 4347LL << 313LL;
    QTest::newRow("two children") << false << 2 << 20000 << 0 << 0 << false << 4347LL + 3648
                                  << 240LL;
    QTest::newRow("children's income counts")
        << false << 1 << 20000 << 0 << 5000 << false << 4347LL << 413LL;
    QTest::newRow("unticked partner's income does not count")
        << false << 0 << 30000 << 50000 << 0 << false << 0LL << 600LL;
    // Rounding goes towards minus infinity, not towards zero as integer division in C++ does: 2
    // percent of -7995 is -159.9 and gives -160.
    QTest::newRow("negative limit rounds down")
        << true << 1 << 0 << 0 << 0 << false << 4347LL + 3648 << -160LL;
    QTest::newRow("negative limit rounds down, chronic")
        << true << 1 << 0 << 0 << 0 << true << 4347LL + 3648 << -80LL;
    // The smallest case that tells the two ways of rounding apart: -0.02 gives -1, where cutting
    // off the decimals would give 0.
    QTest::newRow("just below zero") << false << 0 << -1 << 0 << 0 << false << 0LL << -1LL;
    QTest::newRow("negative and exact") << false << 0 << -100 << 0 << 0 << false << 0LL << -2LL;
    // Partner and children are counted together, 1 - 3 = -2, and a count below 1 gives no
    // allowance at all, not even for the partner.
    QTest::newRow("negative dependant count gives no allowance")
        << true << -3 << 30000 << 0 << 0 << false << 0LL << 600LL;
    QTest::newRow("largest typed values")
        << true << 99 << 9999999 << 9999999 << 999999 << false << 4347LL + 99 * 3648 << 412689LL;

    // Values that only a state file or pasted text can bring: nothing wraps around.
    QTest::newRow("largest own income doubled beyond 32 bits")
        << false << 0 << Largest << 0 << 0 << false << 0LL << 42949672LL;
    QTest::newRow("three largest incomes")
        << true << 0 << Largest << Largest << Largest << false << 4347LL << 128848931LL;
    QTest::newRow("three smallest incomes")
        << true << 0 << Smallest << Smallest << Smallest << false << 4347LL << -128849106LL;
    // Partner and children make 2147483648 dependants, one more than a qint32 holds, so the count
    // itself has to be widened before the partner is added.
    QTest::newRow("largest children count with partner")
        << true << Largest << 0 << 0 << 0 << false << 7834020348603LL << -156680406973LL;
    QTest::newRow("largest children count, chronic")
        << true << Largest << 0 << 0 << 0 << true << 7834020348603LL << -78340203487LL;
    QTest::newRow("smallest children count")
        << true << Smallest << 0 << 0 << 0 << false << 0LL << 0LL;
}

void TestBurdenLimit::computes() {
    QFETCH(bool, partner);
    QFETCH(qint32, children);
    QFETCH(qint32, ownIncome);
    QFETCH(qint32, partnerIncome);
    QFETCH(qint32, childrenIncome);
    QFETCH(bool, chronic);
    QFETCH(qint64, allowance);
    QFETCH(qint64, limit);

    // The braces leave out rules and benefits, so this household is calculated by the default
    // rules, which must give the figures of 2004.
    const BurdenLimit::Result result =
        BurdenLimit::of({partner, children, ownIncome, partnerIncome, childrenIncome, chronic});
    QCOMPARE(result.allowance, allowance);
    QCOMPARE(result.limitCents, limit * 100);
    QCOMPARE(result.partnerAllowance + result.childrenAllowance, allowance);
    // With any allowance at all, the partner takes the higher first amount and the children share
    // the rest. Without a partner the whole sum belongs to the children.
    QCOMPARE(result.partnerAllowance, partner && allowance > 0 ? 4347 : 0);
    // Benefits count nothing in 2004.
    const BurdenLimit::Result onBenefits = BurdenLimit::of(
        inYear({partner, children, ownIncome, partnerIncome, childrenIncome, chronic}, 2004, true));
    QCOMPARE(onBenefits.limitCents, result.limitCents);
}

void TestBurdenLimit::computesByTheYearsRules_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<Household>("household");
    QTest::addColumn<qint64>("partnerAllowance");
    QTest::addColumn<qint64>("childrenAllowance");
    QTest::addColumn<qint64>("income");
    QTest::addColumn<int>("ratePercent");
    QTest::addColumn<qint64>("limitCents");

    // Takes a household without its year and adds year and benefits through inYear(), so a row
    // cannot name one year and be calculated by another.
    const auto row = [](const char* name, int year, Household household, bool benefits,
                        qint64 partnerAllowance, qint64 childrenAllowance, qint64 income,
                        int ratePercent, qint64 limitCents) {
        QTest::newRow(name) << year << inYear(household, year, benefits) << partnerAllowance
                            << childrenAllowance << income << ratePercent << limitCents;
    };
    // The worked households of the figures of the law.
    row("2026 single", 2026, {false, 0, 30000, 0, 0, false}, false, 0, 0, 30000, 2, 60000);
    // From 2005 on, partner and child have amounts of their own: 40000 - 7119 - 2 * 9756 = 13369.
    // One percent of a euro is a cent, so euros times the rate in percent are the cents of the
    // limit, exactly and without rounding.
    row("2026 couple, two children, chronic", 2026, {true, 2, 30000, 10000, 0, true}, false, 7119,
        2 * 9756, 40000, 1, 13369);
    row("2026 single parent, one child", 2026, {false, 1, 20000, 0, 0, false}, false, 0, 9756,
        20000, 2, 20488);
    row("2025 couple, three children with income", 2025, {true, 3, 45000, 0, 1200, false}, false,
        6741, 3 * 9600, 46200, 2, 21318);
    // On benefits the income is twelve times the monthly standard rate, 6756, and 2 percent of it
    // is 135.12. The typed incomes and the allowances stay out of it.
    row("2026 on Bürgergeld", 2026, {}, true, 0, 0, 12 * 563, 2, 13512);
    // The examples that insurers published.
    row("2022 couple, two children, 30000", 2022, {true, 2, 30000, 0, 0, false}, false, 5922,
        2 * 8548, 30000, 2, 13964);
    row("2023 couple, two children, 30000", 2023, {true, 2, 30000, 0, 0, false}, false, 6111,
        2 * 8952, 30000, 2, 11970);
    row("2023 couple, two children, 55000", 2023, {true, 2, 55000, 0, 0, false}, false, 6111,
        2 * 8952, 55000, 2, 61970);
    row("2023 couple, two children, 55000, chronic", 2023, {true, 2, 55000, 0, 0, true}, false,
        6111, 2 * 8952, 55000, 1, 30985);
    row("2026 couple, two children, 50000", 2026, {true, 2, 50000, 0, 0, false}, false, 7119,
        2 * 9756, 50000, 2, 46738);
    row("2024 on Bürgergeld", 2024, {}, true, 0, 0, 12 * 563, 2, 13512);
    row("2025 on Bürgergeld, chronic", 2025, {false, 0, 0, 0, 0, true}, true, 0, 0, 12 * 563, 1,
        6756);
    // The first year of the rule, and the standard rate of a year with another.
    row("2005 couple, one child", 2005, {true, 1, 30000, 0, 0, false}, false, 4347, 5808, 30000, 2,
        39690);
    row("2005 on Sozialhilfe", 2005, {}, true, 0, 0, 12 * 345, 2, 8280);

    row("on the standard rate incomes and allowances do not count", 2026,
        {true, 2, 30000, 10000, 5000, false}, true, 0, 0, 12 * 563, 2, 13512);
    row("unticked partner: neither allowance nor income", 2026, {false, 0, 30000, 50000, 0, false},
        false, 0, 0, 30000, 2, 60000);
    // 10000 - 7119 - 9756 is -6875. The limit stops at 0 here, while the allowances and the income
    // are still reported in full.
    row("allowances above the income give 0", 2026, {true, 1, 10000, 0, 0, false}, false, 7119,
        9756, 10000, 2, 0);
    row("negative income gives 0", 2026, {false, 0, -1, 0, 0, false}, false, 0, 0, -1, 2, 0);
    row("negative children count gives no allowance", 2026, {false, -3, 30000, 0, 0, false}, false,
        0, 0, 30000, 2, 60000);
    row("largest typed values", 2026, {true, 99, 9999999, 9999999, 999999, false}, false, 7119,
        99 * 9756, 20999997, 2, (20999997 - 7119 - 99 * 9756) * 2);
    row("three largest incomes", 2026, {true, 0, Largest, Largest, Largest, false}, false, 7119, 0,
        3LL * Largest, 2, (3LL * Largest - 7119) * 2);
    row("largest children count", 2026, {false, Largest, Largest, 0, 0, false}, false, 0,
        9756LL * Largest, Largest, 2, 0);
}

// Every amount of the calculation as an application lists it, exact to the cent.
void TestBurdenLimit::computesByTheYearsRules() {
    QFETCH(int, year);
    QFETCH(Household, household);
    QFETCH(qint64, partnerAllowance);
    QFETCH(qint64, childrenAllowance);
    QFETCH(qint64, income);
    QFETCH(int, ratePercent);
    QFETCH(qint64, limitCents);

    const BurdenLimit::Result result = BurdenLimit::of(household);
    QCOMPARE(result.rules.year, year);
    QCOMPARE(result.partnerAllowance, partnerAllowance);
    QCOMPARE(result.childrenAllowance, childrenAllowance);
    QCOMPARE(result.allowance, partnerAllowance + childrenAllowance);
    QCOMPARE(result.income, income);
    QCOMPARE(result.ratePercent, ratePercent);
    QCOMPARE(result.limitCents, limitCents);
}

// From 2004 one row a year without a gap; the year after the last row is the first without
// figures.
void TestBurdenLimit::tableHasOneRowAYear() {
    const std::span<const BurdenYear> years = BurdenYears::all();
    QCOMPARE(years.front().year, 2004);
    QCOMPARE(&BurdenYears::first(), &years.front());
    QCOMPARE(&BurdenYears::last(), &years.back());
    // The count alone would also pass with one year missing and another one twice. The loop below
    // catches that, because find() can return only one of two rows with the same year.
    QCOMPARE(qsizetype(years.back().year - years.front().year + 1), qsizetype(years.size()));
    QCOMPARE(BurdenYears::find(2003), nullptr);
    QCOMPARE(BurdenYears::find(BurdenYears::last().year + 1), nullptr);
    for (const BurdenYear& figures : years) {
        // Compares addresses, not values: find() has to point into the table itself.
        QCOMPARE(BurdenYears::find(figures.year), &figures);
        QCOMPARE(figures.source, BurdenYear::Source::Table);
        QCOMPARE(figures.rule == BurdenYear::Rule::Of2004, &figures == &years.front());
    }
}

// Named, never calculated by another year's figures: the year fails before any field converts.
void TestBurdenLimit::yearWithoutFiguresIsNotCalculated() {
    const int next = BurdenYears::last().year + 1;
    // The leading :: is needed because the new variable hides the function of the same name
    // already within its own initializer. Three of the fields are no numbers, so a conversion that
    // ran before the check of the year would show up as a different message.
    CalculatorInputs inputs = ::inputs("x", true, "y", "z", "0", false);
    inputs.rules = BurdenYears::missing(next);
    QVERIFY(!inputs.rules.hasFigures());
    try {
        BurdenLimit::householdOf(inputs);
        QFAIL("a year without figures calculated");
    } catch (const AppError& error) {
        QCOMPARE(error.message(),
                 QStringLiteral("Für %1 sind in diesem Programm noch keine Werte hinterlegt.")
                     .arg(next));
    }
}

void TestBurdenLimit::describesTheYear_data() {
    QTest::addColumn<BurdenYear>("figures");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("text");

    QTest::newRow("2026") << yearOf(2026) << QChar(u',')
                          << QStringLiteral("2026: Ehepartner 7.119 €, je Kind 9.756 €, "
                                            "Regelbedarf 563 €");
    // The argument is the decimal separator; thousands are grouped with the other of the two
    // signs, so a full stop here puts commas into the amounts.
    QTest::newRow("grouping opposite to a full stop")
        << yearOf(2026) << QChar(u'.')
        << QStringLiteral("2026: Ehepartner 7,119 €, je Kind 9,756 €, Regelbedarf 563 €");
    QTest::newRow("2005") << yearOf(2005) << QChar(u',')
                          << QStringLiteral("2005: Ehepartner 4.347 €, je Kind 5.808 €, "
                                            "Regelbedarf 345 €");
    // A copy of the figures for 2026 under the first year after the table. The year is derived
    // from the table and put into the expected text, so the row still holds when the table grows.
    BurdenYear own = yearOf(2026);
    own.year = BurdenYears::last().year + 1;
    own.source = BurdenYear::Source::Own;
    QTest::newRow("the user's own figures are marked")
        << own << QChar(u',')
        << QStringLiteral("%1 (eigene Werte): Ehepartner 7.119 €, je Kind 9.756 €, Regelbedarf "
                          "563 €")
               .arg(own.year);
    QTest::newRow("a year without figures says so")
        << BurdenYears::missing(own.year) << QChar(u',')
        << QStringLiteral("Für %1 sind in diesem Programm noch keine Werte hinterlegt.")
               .arg(own.year);
    QTest::newRow("2004 counts dependants")
        << yearOf(2004) << QChar(u',')
        << QStringLiteral("2004: erster Angehöriger 4.347 €, jeder weitere 3.648 €, Regelbedarf "
                          "je nach Land");
}

void TestBurdenLimit::describesTheYear() {
    QFETCH(BurdenYear, figures);
    QFETCH(QChar, separator);
    QFETCH(QString, text);
    QCOMPARE(BurdenYears::describe(figures, separator), text);
}

void TestBurdenLimit::showsTheLimit_data() {
    QTest::addColumn<int>("year");
    QTest::addColumn<qint64>("limitCents");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("shown");

    // The limit is held in cents for every year, but the 2004 rule shows whole euros only. Later
    // years show two decimals even when they are zero, so 60000 cents in 2005 read 600,00.
    QTest::newRow("2004 in whole euros") << 2004 << 28300LL << QChar(u',') << QStringLiteral("283");
    QTest::newRow("2004 negative") << 2004 << -16000LL << QChar(u',') << QStringLiteral("-160");
    QTest::newRow("2026 in cents") << 2026 << 13369LL << QChar(u',') << QStringLiteral("133,69");
    QTest::newRow("2026 with a full stop")
        << 2026 << 13369LL << QChar(u'.') << QStringLiteral("133.69");
    QTest::newRow("2026 nothing") << 2026 << 0LL << QChar(u',') << QStringLiteral("0,00");
    QTest::newRow("2005 whole euros") << 2005 << 60000LL << QChar(u',') << QStringLiteral("600,00");
}

void TestBurdenLimit::showsTheLimit() {
    QFETCH(int, year);
    QFETCH(qint64, limitCents);
    QFETCH(QChar, separator);
    QFETCH(QString, shown);

    // Only the year's rules and the cents are filled in; the text has to follow from these two.
    BurdenLimit::Result result;
    result.rules = yearOf(year);
    result.limitCents = limitCents;
    QCOMPARE(BurdenLimit::shownLimit(result, separator), shown);
}

// Needs no GUI application, as no widget is created. The moc output is included below because the
// class with Q_OBJECT is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestBurdenLimit)
#include "tst_burdenlimit.moc"
