#include "platform/core/MoneyText.h"

#include <QTest>

#include <cmath>
#include <limits>

using MoneyText::Grouping;

class TestMoneyText : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cents_data();
    void cents();
    void euros_data();
    void euros();
    void amounts_data();
    void amounts();
};

void TestMoneyText::cents_data() {
    QTest::addColumn<qint64>("cents");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<Grouping>("grouping");
    QTest::addColumn<QString>("text");

    const QChar comma(u',');
    const QChar point(u'.');
    const Grouping grouped = Grouping::Thousands;
    QTest::newRow("zero") << qint64(0) << comma << grouped << QStringLiteral("0,00 €");
    QTest::newRow("cents only") << qint64(7) << comma << grouped << QStringLiteral("0,07 €");
    QTest::newRow("three digits, no group")
        << qint64(99999) << comma << grouped << QStringLiteral("999,99 €");
    QTest::newRow("first group") << qint64(100000) << comma << grouped
                                 << QStringLiteral("1.000,00 €");
    QTest::newRow("income") << qint64(4000000) << comma << grouped << QStringLiteral("40.000,00 €");
    QTest::newRow("negative grouped")
        << qint64(-1663100) << comma << grouped << QStringLiteral("-16.631,00 €");
    QTest::newRow("millions") << qint64(123456789) << comma << grouped
                              << QStringLiteral("1.234.567,89 €");
    QTest::newRow("point separator groups with comma")
        << qint64(4000000) << point << grouped << QStringLiteral("40,000.00 €");
    QTest::newRow("ungrouped keeps the plain form")
        << qint64(4000000) << comma << Grouping::None << QStringLiteral("40000,00 €");
    QTest::newRow("largest") << std::numeric_limits<qint64>::max() << comma << grouped
                             << QStringLiteral("92.233.720.368.547.758,07 €");
    QTest::newRow("smallest") << std::numeric_limits<qint64>::min() << comma << Grouping::None
                              << QStringLiteral("-92233720368547758,08 €");
}

void TestMoneyText::cents() {
    QFETCH(qint64, cents);
    QFETCH(QChar, separator);
    QFETCH(Grouping, grouping);
    QFETCH(QString, text);
    QCOMPARE(MoneyText::ofCents(cents, separator, grouping), text);
}

void TestMoneyText::euros_data() {
    QTest::addColumn<qint64>("euros");
    QTest::addColumn<Grouping>("grouping");
    QTest::addColumn<QString>("text");

    QTest::newRow("rate") << qint64(563) << Grouping::Thousands << QStringLiteral("563 €");
    QTest::newRow("child allowance")
        << qint64(9756) << Grouping::Thousands << QStringLiteral("9.756 €");
    QTest::newRow("ungrouped") << qint64(9756) << Grouping::None << QStringLiteral("9756 €");
    QTest::newRow("negative") << qint64(-283000) << Grouping::Thousands
                              << QStringLiteral("-283.000 €");
}

void TestMoneyText::euros() {
    QFETCH(qint64, euros);
    QFETCH(Grouping, grouping);
    QFETCH(QString, text);
    QCOMPARE(MoneyText::ofEuros(euros, u',', grouping), text);
}

void TestMoneyText::amounts_data() {
    QTest::addColumn<double>("amount");
    QTest::addColumn<Grouping>("grouping");
    QTest::addColumn<QString>("text");

    QTest::newRow("a total") << 12.5 << Grouping::None << QStringLiteral("12,50 €");
    QTest::newRow("rounded as shown") << 2.675 << Grouping::None << QStringLiteral("2,68 €");
    QTest::newRow("ungrouped keeps the plain form")
        << 1234567.891 << Grouping::None << QStringLiteral("1234567,89 €");
    QTest::newRow("grouped") << 1234567.891 << Grouping::Thousands
                             << QStringLiteral("1.234.567,89 €");
    QTest::newRow("negative grouped")
        << -1000.0 << Grouping::Thousands << QStringLiteral("-1.000,00 €");
    QTest::newRow("beyond the cents of 64 bits")
        << 1e20 << Grouping::Thousands << QStringLiteral("100.000.000.000.000.000.000,00 €");
    QTest::newRow("infinite") << double(INFINITY) << Grouping::Thousands << QStringLiteral("INF €");
    QTest::newRow("minus infinite")
        << -double(INFINITY) << Grouping::Thousands << QStringLiteral("-INF €");
}

void TestMoneyText::amounts() {
    QFETCH(double, amount);
    QFETCH(Grouping, grouping);
    QFETCH(QString, text);
    QCOMPARE(MoneyText::ofAmount(amount, u',', grouping), text);
    QCOMPARE(MoneyText::ofAmount(amount, u'.', Grouping::None),
             QString(text).remove(u'.').replace(u',', u'.'));
}

QTEST_APPLESS_MAIN(TestMoneyText)
#include "tst_moneytext.moc"
