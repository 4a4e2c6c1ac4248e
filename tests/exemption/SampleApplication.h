#pragma once

#include "exemption/ApplicationLayout.h"
#include "exemption/ExemptionApplication.h"
#include "tests/support/ReceiptList.h"

#include <QList>
#include <QTest>

// Applications of the tests of the layout and the printout: a household's for 2026, with its
// receipts, whose calculation lines stand for any.
inline ExemptionApplication applicationWith(const QList<Receipt>& receipts) {
    ExemptionApplication application;
    application.applicant = {
        QStringLiteral("Muster"),     QStringLiteral("Erika"),
        QStringLiteral("12.08.1964"), QStringLiteral("Heidestraße 17"),
        QStringLiteral("51147 Köln"), QStringLiteral("AOK Rheinland"),
        QStringLiteral("A123456780"), QStringLiteral("DE02120300000000202051")};
    application.persons = {{.relation = HouseholdMember::Relation::Applicant,
                            .name = application.applicant.name,
                            .firstName = application.applicant.firstName,
                            .birthDate = application.applicant.birthDate,
                            .insurer = application.applicant.insurer,
                            .insuranceNumber = application.applicant.insuranceNumber,
                            .income = true}};
    application.written = QDate(2026, 12, 18);
    application.year = 2026;
    application.limitCents = 13369;
    application.calculation = {
        {QStringLiteral("Bruttoeinnahmen zum Lebensunterhalt"), QStringLiteral("40000,00 €")},
        {QStringLiteral("Belastungsgrenze (1 %)"), QStringLiteral("133,69 €"), true}};
    application.outcome = QStringLiteral("Die Belastungsgrenze ist erreicht");
    const LedgerReceipts ledger = receiptsOf(receipts);
    application.paidCents = ledger.fees.year(2026).cents;
    application.receipts = YearReceipts::of(ledger, 2026);
    application.request =
        ExemptionRequest::of(2026, 2026, application.limitCents, application.paidCents);
    return application;
}

// Receipt k of the year: dated by its number through the year, a fee of k euros and k cents, a
// purpose that names it.
inline Receipt receipt(int k, const QString& purpose = {}) {
    const QDate date = QDate(2026, 1, 1).addDays((k * 7) % 365);
    return {date.toString(QStringLiteral("dd.MM.yy")),
            purpose.isEmpty() ? QStringLiteral("Apotheke Beleg %1").arg(k) : purpose,
            QStringLiteral("%1,%2").arg(k).arg(k % 100, 2, 10, QChar(u'0'))};
}

inline QList<Receipt> receipts(int count) {
    QList<Receipt> list;
    for (int k = 1; k <= count; ++k) {
        list.append(receipt(k));
    }
    return list;
}

// Keeps the pages a layout hands over, and checks that it hands them over in order, after it
// counted them.
class KeptPages : public PrintedPage::PageSink {
public:
    void counting(qint64 done, qint64 all) override {
        QVERIFY(pages.isEmpty());
        QVERIFY(0 <= done && done <= all);
        ++reports;
    }
    void take(PrintedPage::Page&& page, int number, int count) override {
        QCOMPARE(number, pages.size() + 1);
        QVERIFY(number <= count);
        counts.append(count);
        pages.append(std::move(page));
    }

    QList<PrintedPage::Page> pages;
    QList<int> counts;
    int reports = 0;
};

// The application's pages as a printout gets them.
inline QList<PrintedPage::Page> laidOut(const ExemptionApplication& application,
                                        const QRect& content,
                                        const PrintedPage::TextWidth& textWidth) {
    KeptPages kept;
    ApplicationLayout::layOut(application, content, textWidth, kept);
    return kept.pages;
}
