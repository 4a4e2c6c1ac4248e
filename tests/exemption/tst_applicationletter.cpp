/*
 * Tests the wording of the letter as a sequence of text blocks, before any page is laid out. One
 * helper builds a household of four around a given request, and another joins the blocks into one
 * string with a line for each. The first test varies the request and looks for the whole paragraph
 * that asks for something; the second keeps the request and applies a small change to the
 * household, then checks what is named, enclosed and signed.
 */
#include "exemption/ApplicationHousehold.h"
#include "exemption/ApplicationLetter.h"
#include "tests/exemption/SampleHousehold.h"

#include <QTest>

#include <functional>

Q_DECLARE_METATYPE(ExemptionRequest)

using Block = ApplicationLetter::Block;

namespace {

// The household of four with its incomes, 30,000 € and 10,000 €, the children none.
ExemptionApplication applicationOfFour(const ExemptionRequest& request) {
    // The persons are built from the applicant first, as the incomes are marked on that list
    // afterwards. Limit and payments are copied from the request, so the sums in the letter cannot
    // contradict it.
    ExemptionApplication application;
    application.applicant = householdOfFour();
    application.persons = ApplicationHousehold::persons(application.applicant, {true, 2});
    BurdenLimit::Household household;
    household.partner = true;
    household.children = 2;
    household.ownIncome = 30000;
    household.partnerIncome = 10000;
    application.childrenIncomeUnassigned =
        ApplicationHousehold::markIncomes(application.persons, household);
    // The day of writing decides who is of age: on it the children, born in 2010 and 2013, are 16
    // and 13.
    application.written = QDate(2027, 1, 5);
    application.year = request.year;
    application.request = request;
    application.limitCents = request.limitCents;
    application.paidCents = request.paidCents;
    return application;
}

// The letter as its reader takes it: every block's text, in order.
QString reading(const QList<Block>& blocks) {
    QStringList texts;
    for (const Block& block : blocks) {
        // Items get a dash, so the expected texts can tell an entry of a list from a paragraph.
        texts.append(block.kind == Block::Kind::Item ? QStringLiteral("– ") + block.text
                                                     : block.text);
        // An amount gets a line of its own below its text. An empty text is kept as an empty line,
        // which the expected signatures rely on.
        if (!block.amount.isEmpty()) {
            texts.append(block.amount);
        }
    }
    return texts.join(u'\n');
}

using Change = std::function<void(ExemptionApplication&)>;

} // namespace

class TestApplicationLetter : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void asksForWhatTheYearAllows_data();
    void asksForWhatTheYearAllows();
    void namesTheHouseholdAndWhatGoesWithIt_data();
    void namesTheHouseholdAndWhatGoesWithIt();
};

void TestApplicationLetter::asksForWhatTheYearAllows_data() {
    QTest::addColumn<ExemptionRequest>("request");
    QTest::addColumn<QString>("says");
    // The account is asked for only where something is refunded.
    QTest::addColumn<bool>("account");

    // 200,00 paid less the limit of 140,59 leaves 59,41. The year is over, so there is nothing
    // left to be exempted from.
    QTest::newRow("a past year: the refund alone")
        << ExemptionRequest::of(2025, 2027, 14059, 20000)
        << QStringLiteral("hiermit beantrage ich für mich und die Angehörigen in meinem Haushalt "
                          "die Erstattung der Zuzahlungen des Jahres 2025, die über die "
                          "Belastungsgrenze von 140,59 € hinaus gezahlt wurden: 59,41 €.")
        << true;
    // 1234567 - 13369 = 1221198 cents, printed with a dot between the thousands: 12.211,98.
    QTest::newRow("the current year reached: the rest of the year and the refund")
        << ExemptionRequest::of(2027, 2027, 13369, 1234567)
        << QStringLiteral("hiermit beantrage ich für mich und die Angehörigen in meinem Haushalt "
                          "die Befreiung von den Zuzahlungen für den Rest des Jahres 2027, da die "
                          "Belastungsgrenze von 133,69 € erreicht ist, und die Erstattung der "
                          "Zuzahlungen, die darüber hinaus gezahlt wurden: 12.211,98 €. Bitte "
                          "senden Sie mir die Bescheinigung über die Befreiung.")
        << true;
    // The boundary: payments equal to the limit count as having reached it, but the difference of
    // 0 must bring neither a refund nor an account into the letter.
    QTest::newRow("the current year just reached: no refund of 0,00 €")
        << ExemptionRequest::of(2027, 2027, 13369, 13369)
        << QStringLiteral("hiermit beantrage ich für mich und die Angehörigen in meinem Haushalt "
                          "die Befreiung von den Zuzahlungen für den Rest des Jahres 2027, da die "
                          "Belastungsgrenze von 133,69 € erreicht ist. Bitte senden Sie mir die "
                          "Bescheinigung über die Befreiung.")
        << false;
    // Below the limit the difference is still to be paid: 133,69 - 110,00 = 23,69.
    QTest::newRow("in advance: the rest, the receipts enclosed")
        << ExemptionRequest::of(2027, 2027, 13369, 11000)
        << QStringLiteral("hiermit beantrage ich für mich und die Angehörigen in meinem Haushalt "
                          "die Befreiung von den Zuzahlungen für das Jahr 2027 im Voraus. Von der "
                          "Belastungsgrenze von 133,69 € habe ich im Jahr 2027 bereits 110,00 € "
                          "gezahlt (Belege anbei); den Rest von 23,69 € zahle ich im Voraus. Bitte "
                          "teilen Sie mir mit, wie ich den Betrag zahlen soll, und senden Sie mir "
                          "die Bescheinigung über die Befreiung.")
        << false;
    // The year asked for lies after the current one, the second argument, and nothing has been
    // paid for it, so the whole limit is offered.
    QTest::newRow("in advance for the coming year: the whole limit")
        << ExemptionRequest::of(2028, 2027, 1466738, 0)
        << QStringLiteral("hiermit beantrage ich für mich und die Angehörigen in meinem Haushalt "
                          "die Befreiung von den Zuzahlungen für das Jahr 2028 im Voraus gegen "
                          "Vorauszahlung der Belastungsgrenze von 14.667,38 €. Bitte teilen Sie "
                          "mir mit, wie ich den Betrag zahlen soll, und senden Sie mir die "
                          "Bescheinigung über die Befreiung.")
        << false;
    // With a limit of 0 it is reached before any payment, so all of the 45,00 comes back. This
    // paragraph opens with the limit instead of the request.
    QTest::newRow("a limit of 0: at once")
        << ExemptionRequest::of(2027, 2027, 0, 4500)
        << QStringLiteral("die Belastungsgrenze meines Haushalts für das Jahr 2027 beträgt nach "
                          "der folgenden Berechnung 0,00 €. Ich beantrage daher für mich und die "
                          "Angehörigen in meinem Haushalt die sofortige Befreiung von den "
                          "Zuzahlungen für das Jahr 2027 und die Erstattung der Zuzahlungen, die "
                          "ich in diesem Jahr bereits gezahlt habe: 45,00 €. Bitte senden Sie mir "
                          "die Bescheinigung über die Befreiung.")
        << true;
}

void TestApplicationLetter::asksForWhatTheYearAllows() {
    QFETCH(ExemptionRequest, request);
    QFETCH(QString, says);
    QFETCH(bool, account);

    ExemptionApplication application = applicationOfFour(request);
    // Set here so that the sentence about the account has a holder to name in brackets.
    application.applicant.accountHolder = QStringLiteral("Hans Müller");
    const QString letter = reading(ApplicationLetter::of(application));
    // The line breaks on both sides make the paragraph match as a whole block: a sentence too many
    // at its start or end fails the test.
    QVERIFY2(letter.contains(u'\n' + says + u'\n'), qPrintable(letter));
    // Compared with the expected flag instead of just verified, so the sentence must also be
    // absent where nothing is refunded.
    QCOMPARE(letter.contains(QStringLiteral("Bitte überweisen Sie den Betrag auf das Konto mit "
                                            "der IBAN DE02120300000000202051 (Kontoinhaber: "
                                            "Hans Müller).")),
             account);
}

void TestApplicationLetter::namesTheHouseholdAndWhatGoesWithIt_data() {
    // Each row holds a function that alters a freshly built application, so a row shows just how
    // it differs from the household of four.
    QTest::addColumn<Change>("change");
    QTest::addColumn<QStringList>("says");
    QTest::addColumn<QStringList>("saysNot");

    const QString household = QStringLiteral(
        "Zum Haushalt gehören\n"
        "– Erika Müller, geboren am 12.08.1964, Antragsteller/in; AOK Rheinland/Hamburg, "
        "Versichertennummer A123456780\n"
        "– Hans Müller, geboren am 03.05.1961, Ehepartner/in; Techniker Krankenkasse, "
        "Versichertennummer H987654321\n"
        "– Lena Müller, geboren am 14.02.2010, Kind; AOK Rheinland/Hamburg, Versichertennummer "
        "L123123123; schwerwiegend chronisch krank\n"
        "– Tim Müller, geboren am 30.09.2013, Kind; AOK Rheinland/Hamburg, Versichertennummer "
        "T456456456\n");
    // The two adults have an income, the children none, so there are two proofs and none for a
    // child.
    const QString incomes =
        QStringLiteral("– Nachweise der Bruttoeinnahmen zum Lebensunterhalt von Erika Müller\n"
                       "– Nachweise der Bruttoeinnahmen zum Lebensunterhalt von Hans Müller\n");
    const QString lena = QStringLiteral(
        "– Bescheinigung des Arztes über die schwerwiegende chronische Erkrankung von Lena Müller "
        "(Muster 55)\n"
        "– Bescheid über den Grad der Behinderung oder die Minderung der Erwerbsfähigkeit von Lena "
        "Müller (Kopie)\n");
    // Runs on into the closing, so nothing may stand between the declaration and the lines to
    // sign.
    const QString declaration = QStringLiteral(
        "\nIch versichere, dass die Angaben vollständig und richtig sind. Änderungen der "
        "Einnahmen oder des Haushalts teile ich der Krankenkasse unverzüglich mit.\n"
        "Mit freundlichen Grüßen\n");
    // Place and date once, a line for each person of age.
    const QString signatures = QStringLiteral("Mit freundlichen Grüßen\nOrt, Datum\n"
                                              "Unterschrift Erika Müller\n\n"
                                              "Unterschrift Hans Müller");
    // Heading, proofs of income and the ill child's papers are joined into one expected text,
    // which fixes their order and leaves no room for another enclosure between them.
    QTest::newRow("the household of four")
        << Change([](ExemptionApplication&) {})
        << QStringList{household, QStringLiteral("Anlagen\n") + incomes + lena, declaration,
                       signatures}
        << QStringList{QStringLiteral("Bürgergeld"), QStringLiteral("Pflegegrad"),
                       QStringLiteral("der Kinder")};
    QTest::newRow("Tim with a care grade, and 18 by now")
        << Change([](ExemptionApplication& a) {
               a.persons[3].chronic = HouseholdMember::Chronic::CareGrade;
               // Exactly 18 on the day of writing, 05.01.2027, though still 17 throughout 2026,
               // the year of the request: the birthday itself counts, and he has to sign as well.
               a.persons[3].birthDate = QStringLiteral("05.01.2009");
           })
        << QStringList{QStringLiteral("– Bescheid über den Pflegegrad von Tim Müller (Kopie)\n"),
                       QStringLiteral("Unterschrift Hans Müller\n\nUnterschrift Tim Müller")}
        << QStringList{};
    // The flag is set directly, with no child marked, so the proof is asked for the children
    // together, after those of the adults.
    QTest::newRow("the children's income, none of them marked")
        << Change([](ExemptionApplication& a) { a.childrenIncomeUnassigned = true; })
        << QStringList{incomes + QStringLiteral("– Nachweise der Bruttoeinnahmen zum "
                                                "Lebensunterhalt der Kinder\n")}
        << QStringList{};
    QTest::newRow("Bürgergeld: its notice alone")
        << Change([](ExemptionApplication& a) {
               a.benefit = true;
               // The marks of all persons are cleared, since each one left would ask for a proof
               // of income beside the notice.
               for (HouseholdMember& person : a.persons) {
                   person.income = false;
               }
               a.applicant.benefitNoticeDate = QStringLiteral("03.11.2026");
               a.applicant.benefitOffice = QStringLiteral("Jobcenter Köln");
           })
        << QStringList{QStringLiteral("Anlagen\n– Bescheid über den Bezug von Bürgergeld, "
                                      "Grundsicherung oder Sozialhilfe vom 03.11.2026 (Jobcenter "
                                      "Köln)\n– Bescheinigung des Arztes")}
        << QStringList{QStringLiteral("Nachweise der Bruttoeinnahmen")};
    // Just the person list is cut to the applicant, whose own data still describe four. The letter
    // must go by the list, so the others may appear nowhere in it.
    QTest::newRow("alone") << Change([](ExemptionApplication& a) {
        a.persons = a.persons.mid(0, 1);
    }) << QStringList{QStringLiteral("hiermit beantrage ich für mich die")}
                           << QStringList{QStringLiteral("Angehörigen"), QStringLiteral("Hans"),
                                          QStringLiteral("Lena")};
}

// Who is named, each with an insurer and a number, and the proofs that follow from them: the
// incomes of those who have one, the certificate and the notice of each person named ill; the
// declaration above the lines to sign.
void TestApplicationLetter::namesTheHouseholdAndWhatGoesWithIt() {
    QFETCH(Change, change);
    QFETCH(QStringList, says);
    QFETCH(QStringList, saysNot);

    // A request for a past year, 200,00 paid against 133,69, so every row of this test starts from
    // the same refund.
    ExemptionApplication application =
        applicationOfFour(ExemptionRequest::of(2026, 2027, 13369, 20000));
    change(application);
    const QString letter = reading(ApplicationLetter::of(application));
    for (const QString& part : std::as_const(says)) {
        // The failure message carries the whole letter, since the missing part alone would not
        // show what was written instead.
        QVERIFY2(letter.contains(part), qPrintable(part + u"\n--- not in:\n" + letter));
    }
    for (const QString& part : std::as_const(saysNot)) {
        QVERIFY2(!letter.contains(part), qPrintable(part));
    }
}

// Runs without a GUI application, as the letter is plain text here and no font is touched.
QTEST_GUILESS_MAIN(TestApplicationLetter)
#include "tst_applicationletter.moc"
