// Renders each dialog offscreen into <directory>/<name>.png for the README, the same pictures at
// every run: German regional settings, the first advert, no state files but the ledger's, no
// blinking caret.
#include "app/Addresses.h"
#include "app/Info.h"
#include "app/Start.h"
#include "calculator/BurdenYears.h"
#include "calculator/CalculatorStateFile.h"
#include "calculator/Main.h"
#include "exemption/Antrag.h"
#include "exemption/ApplicantFile.h"
#include "ledger/LedgerFile.h"
#include "ledger/liste.h"
#include "platform/core/CellTable.h"
#include "platform/core/DecimalAmount.h"
#include "platform/forms/Application.h"
#include "tests/exemption/SampleHousehold.h"
#include "tests/support/FixedClock.h"
#include "tests/support/ReceiptList.h"

#include <QDir>
#include <QLabel>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <functional>
#include <memory>

namespace {

struct Screenshot {
    QString name;
    std::function<std::unique_ptr<QWidget>()> create;
    // Once the dialog is shown, for what showing it picks at random.
    std::function<void(QWidget&)> settle = [](QWidget&) {};
};

std::unique_ptr<QWidget> infoDialog() {
    auto dialog = std::make_unique<TInfoDlg>();
    dialog->lblProductName()->setText(QStringLiteral("Obolmeter 2004"));
    dialog->lblProductVersion()->setText(QStringLiteral("Version: 1.0.2.12"));
    return dialog;
}

void firstAdvert(QWidget& start) {
    const Addresses::Advert& advert = Addresses::Adverts.front();
    start.findChild<QLabel*>(QStringLiteral("lblWerbetext"))
        ->setText(QString::fromUtf16(advert.text));
    start.findChild<QLabel*>(QStringLiteral("lblWerbeURL"))
        ->setText(QString::fromUtf16(advert.url));
}

// A household whose limit is 866 euros and the payments of half a year toward it, put where the
// ledger reads them.
std::unique_ptr<QWidget> ledgerDialog() {
    CalculatorInputs household;
    household.ownIncome = QStringLiteral("43300");
    CalculatorStateFile::save(household, CalculatorStateFile::FileName);

    const QList<std::pair<QString, double>> payments = {
        {QStringLiteral("Praxisgebühr Hausarzt"), 10},
        {QStringLiteral("Apotheke"), 23.45},
        {QStringLiteral("Krankenhaus, 28 Tage"), 280},
        {QStringLiteral("Praxisgebühr Zahnarzt"), 10},
        {QStringLiteral("Krankengymnastik"), 39.10},
        {QStringLiteral("Stationäre Reha, 38 Tage"), 380},
    };
    CellTable ledger(4, int(payments.size()) + 1);
    ledger.setRowTexts(0, {QStringLiteral("Nr."), QStringLiteral("Datum"),
                           QStringLiteral("Zuzahlung für"), QStringLiteral("Gebühr")});
    for (int row = 1; row <= payments.size(); ++row) {
        const auto& [purpose, fee] = payments[row - 1];
        ledger.setRowTexts(row, {QString::number(row) + u'.',
                                 QStringLiteral("%1.%2.04")
                                     .arg(row * 4, 2, 10, QChar(u'0'))
                                     .arg(row, 2, 10, QChar(u'0')),
                                 purpose, DecimalAmount::format(fee)});
    }
    LedgerFile::SaveGridToFile(ledger, LedgerFile::FileName);
    return std::make_unique<TListDlg>();
}

// The calculator's inputs of the household of four by the rules of 2026.
CalculatorInputs householdOf2026() {
    CalculatorInputs household;
    household.ownIncome = QStringLiteral("30000");
    household.partner = true;
    household.partnerIncome = QStringLiteral("10000");
    household.children = QStringLiteral("2");
    household.chronic = true;
    household.rules = *BurdenYears::find(2026);
    return household;
}

// The worked household of 2026 (a limit of 133,69 €), the receipts of a ledger that also holds
// one of the year before and one without a date, and the household's data as entered once.
std::unique_ptr<QWidget> applicationDialog() {
    CalculatorStateFile::save(householdOf2026(), CalculatorStateFile::FileName);
    ApplicantFile::save(householdOfFour(), ApplicantFile::FileName);
    const QList<Receipt> receipts = {
        {QStringLiteral("12.12.25"), QStringLiteral("Apotheke"), QStringLiteral("10,00")},
        {QStringLiteral("14.01.26"), QStringLiteral("Apotheke"), QStringLiteral("23,45")},
        {QStringLiteral("03.03.26"), QStringLiteral("Krankengymnastik"), QStringLiteral("39,10")},
        {QStringLiteral("20.04.26"), QStringLiteral("Krankenhaus, 5 Tage"),
         QStringLiteral("50,00")},
        {QStringLiteral("Ende Mai"), QStringLiteral("Fahrkosten"), QStringLiteral("10,00")},
        {QStringLiteral("02.07.26"), QStringLiteral("Hilfsmittel"), QStringLiteral("31,40")},
    };
    return std::make_unique<TAntragDlg>(receiptsOf(receipts));
}

// The household of four's receipts of 2026, each with the person it was paid for, as the column
// "Person" holds them.
std::unique_ptr<QWidget> ledgerWithPersons() {
    CalculatorStateFile::save(householdOf2026(), CalculatorStateFile::FileName);
    ApplicantFile::save(householdOfFour(), ApplicantFile::FileName);
    const QList<QStringList> payments = {
        {QStringLiteral("04.02.26"), QStringLiteral("Apotheke"), QStringLiteral("12,30"),
         QStringLiteral("Erika")},
        {QStringLiteral("11.03.26"), QStringLiteral("Krankengymnastik"), QStringLiteral("38,40"),
         QStringLiteral("Lena")},
        {QStringLiteral("02.05.26"), QStringLiteral("Fahrkosten"), QStringLiteral("10,00"),
         QString()},
        {QStringLiteral("20.06.26"), QStringLiteral("Krankenhaus, 5 Tage"), QStringLiteral("50,00"),
         QStringLiteral("Hans")},
    };
    CellTable ledger(5, int(payments.size()) + 1);
    ledger.setRowTexts(0, {QStringLiteral("Nr."), QStringLiteral("Datum"),
                           QStringLiteral("Zuzahlung für"), QStringLiteral("Gebühr"),
                           QStringLiteral("Person")});
    for (int row = 1; row <= payments.size(); ++row) {
        ledger.setRowTexts(row, QStringList{QString::number(row) + u'.'} + payments[row - 1]);
    }
    LedgerFile::SaveGridToFile(ledger, LedgerFile::FileName);
    return std::make_unique<TListDlg>();
}

// The household's page with its third person, the child named seriously chronically ill.
void householdOfThree(QWidget& antrag) {
    antrag.findChild<QTabWidget*>(QStringLiteral("seiten"))->setCurrentIndex(1);
    auto* household = antrag.findChild<QTreeWidget*>(QStringLiteral("haushalt"));
    household->setCurrentItem(household->topLevelItem(2));
}

// One line per dialog; the ledger after the calculator, which is shown without a state file.
const QList<Screenshot>& screenshots() {
    static const QList<Screenshot> all = {
        {QStringLiteral("start"), [] { return std::make_unique<TStartDlg>(); }, firstAdvert},
        {QStringLiteral("calculator"), [] { return std::make_unique<TMainDlg>(); }},
        {QStringLiteral("ledger"), ledgerDialog},
        {QStringLiteral("ledger-personen"), ledgerWithPersons},
        {QStringLiteral("info"), infoDialog},
        {QStringLiteral("antrag"), applicationDialog},
        {QStringLiteral("antrag-haushalt"), applicationDialog, householdOfThree},
    };
    return all;
}

bool save(const Screenshot& screenshot, const QDir& directory) {
    const std::unique_ptr<QWidget> dialog = screenshot.create();
    dialog->show();
    if (!QTest::qWaitForWindowActive(dialog.get())) {
        return false;
    }
    screenshot.settle(*dialog);
    QTest::qWait(50);
    const QString file = directory.filePath(screenshot.name + QStringLiteral(".png"));
    const bool saved = dialog->grab().save(file);
    dialog->hide();
    qInfo("%s", qUtf8Printable(file));
    return saved;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("LC_ALL", "de_DE.UTF-8");
    Application application(argc, argv);
    QApplication::setCursorFlashTime(0);
    // A day of 2026, the year the pictures apply for.
    const FixedClock clock(QDate(2026, 11, 16));
    const QStringList arguments = QCoreApplication::arguments();
    const QDir directory(
        QDir(arguments.size() > 1 ? arguments.at(1) : QStringLiteral(".")).absolutePath());
    // The dialogs read and write their files in the current directory.
    const QTemporaryDir scratch;
    if (!directory.mkpath(QStringLiteral(".")) || !scratch.isValid() ||
        !QDir::setCurrent(scratch.path())) {
        return 1;
    }
    for (const Screenshot& screenshot : screenshots()) {
        if (!save(screenshot, directory)) {
            qCritical("cannot render %s", qUtf8Printable(screenshot.name));
            return 1;
        }
    }
    return 0;
}
