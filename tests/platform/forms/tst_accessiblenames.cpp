/*
 * Builds one form that holds the different ways a control can come by an accessible name, has
 * AccessibleNames::assign name them all in one call, and compares the results. The pixel geometry
 * is part of the input: a field without a buddy or a name of its own is matched to a label by
 * where the two lie, so moving a control here can change the name it gets.
 */
#include "platform/forms/AccessibleNames.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestAccessibleNames : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void controlsGetTheirGermanNames();
};

void TestAccessibleNames::controlsGetTheirGermanNames() {
    QWidget form;
    auto* close = new QPushButton(QStringLiteral("&Beenden"), &form);
    // A doubled ampersand stands for a literal one and must survive as a single "&", while the one
    // in "&Beenden" marks a mnemonic and is dropped.
    auto* ampersand = new QPushButton(QStringLiteral("Drucken && Export"), &form);
    auto* check = new QCheckBox(QStringLiteral("chronisch krank"), &form);
    auto* group = new QGroupBox(QStringLiteral(" Werbung in eigener Sache "), &form);

    auto* incomeLabel = new QLabel(QStringLiteral("Ihr Jahreseinkommen:"), &form);
    incomeLabel->setGeometry(10, 10, 120, 13);
    auto* income = new QLineEdit(&form);
    income->setGeometry(140, 8, 80, 21);
    // Shares the field's row with incomeLabel, which ends at 130, 10 px before the field at 140;
    // this one ends at 5, 135 px away, so the nearer label has to win.
    auto* distant = new QLabel(QStringLiteral("Weiter weg:"), &form);
    distant->setGeometry(0, 10, 5, 13);

    auto* aboveLabel = new QLabel(QStringLiteral("Kinder"), &form);
    aboveLabel->setGeometry(10, 50, 60, 13);
    auto* children = new QLineEdit(&form);
    children->setGeometry(10, 66, 60, 21);

    // Lies far from its field, so the buddy link and not the position must give the name.
    auto* buddyLabel = new QLabel(QStringLiteral("&Partner:"), &form);
    buddyLabel->setGeometry(300, 300, 60, 13);
    auto* partner = new QLineEdit(&form);
    partner->setGeometry(10, 120, 60, 21);
    buddyLabel->setBuddy(partner);

    auto* named = new QLineEdit(&form);
    named->setGeometry(140, 66, 60, 21);
    named->setAccessibleName(QStringLiteral("eigener Name"));

    // A bare sign takes its name from the tool tip; the arrow has no tool tip and keeps its sign,
    // and a button with a word keeps the word despite its tool tip.
    auto* add = new QPushButton(QStringLiteral("+"), &form);
    add->setToolTip(QStringLiteral("Zeile hinzufügen"));
    auto* up = new QPushButton(QStringLiteral("↑"), &form);
    auto* print = new QPushButton(QStringLiteral("Drucken"), &form);
    print->setToolTip(QStringLiteral("Ausgabe auf dem Drucker"));

    // A label in a wider face than the layout's reaches into its field.
    auto* wideLabel = new QLabel(QStringLiteral("Einkommen des Partners:"), &form);
    // Ends at 160, 20 px past the left edge of the field at 140.
    wideLabel->setGeometry(10, 200, 150, 13);
    auto* partnerIncome = new QLineEdit(&form);
    partnerIncome->setGeometry(140, 196, 80, 21);

    // No label stands in the group, so its trimmed title names the field.
    auto* field = new QLineEdit(group);
    field->setGeometry(10, 20, 80, 21);

    AccessibleNames::assign(&form);
    QCOMPARE(close->accessibleName(), QStringLiteral("Beenden"));
    QCOMPARE(ampersand->accessibleName(), QStringLiteral("Drucken & Export"));
    QCOMPARE(check->accessibleName(), QStringLiteral("chronisch krank"));
    QCOMPARE(group->accessibleName(), QStringLiteral("Werbung in eigener Sache"));
    QCOMPARE(income->accessibleName(), QStringLiteral("Ihr Jahreseinkommen:"));
    QCOMPARE(children->accessibleName(), QStringLiteral("Kinder"));
    QCOMPARE(partner->accessibleName(), QStringLiteral("Partner:"));
    QCOMPARE(named->accessibleName(), QStringLiteral("eigener Name"));
    QCOMPARE(incomeLabel->accessibleName(), QString());
    QCOMPARE(add->accessibleName(), QStringLiteral("Zeile hinzufügen"));
    QCOMPARE(add->text(), QStringLiteral("+"));
    QCOMPARE(up->accessibleName(), QStringLiteral("↑"));
    QCOMPARE(print->accessibleName(), QStringLiteral("Drucken"));
    QCOMPARE(partnerIncome->accessibleName(), QStringLiteral("Einkommen des Partners:"));
    QCOMPARE(field->accessibleName(), QStringLiteral("Werbung in eigener Sache"));
}

QTEST_MAIN(TestAccessibleNames)
#include "tst_accessiblenames.moc"
