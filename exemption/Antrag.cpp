#include "exemption/Antrag.h"

#include "calculator/CalculatorStateFile.h"
#include "exemption/ApplicantFile.h"
#include "exemption/ApplicationPrinter.h"
#include "exemption/ExemptionCalculation.h"
#include "platform/core/Clock.h"
#include "platform/core/DecimalSeparator.h"
#include "platform/core/Seam.h"
#include "platform/forms/ErrorDialog.h"
#include "platform/forms/EventGuard.h"
#include "platform/forms/StorableTextValidator.h"
#include "ui_Antrag.h"

#include <QHeaderView>
#include <QTreeWidgetItem>

#include <set>

namespace {

// The calculator's year, the current one for the prepayment and in December also the next, and
// every year of the rules that the dated receipts name, with figures or without.
QList<int> yearsOffered(const YearFees& fees, int calculatorYear, QDate today) {
    std::set<int> years{calculatorYear, today.year()};
    if (today.month() == 12) {
        years.insert(today.year() + 1);
    }
    for (const int year : fees.years()) {
        if (year >= BurdenYears::first().year) {
            years.insert(year);
        }
    }
    return QList<int>(years.begin(), years.end());
}

QString undatedNote(qsizetype count) {
    if (count == 0) {
        return {};
    }
    return count == 1
               ? QStringLiteral("\n1 Zeile ohne erkennbares Datum wird gesondert aufgeführt.")
               : QStringLiteral("\n%1 Zeilen ohne erkennbares Datum werden gesondert "
                                "aufgeführt.")
                     .arg(count);
}

} // namespace

TAntragDlg::TAntragDlg(LedgerReceipts receipts, QWidget* parent)
    : Form(parent)
    , ui(std::make_unique<Ui::TAntragDlg>())
    , m_receipts(std::move(receipts)) {
    ui->setupUi(this);
    setUpForm();
    for (QLineEdit* field : {ui->ed_name, ui->ed_vorname, ui->ed_geburtsdatum, ui->ed_strasse,
                             ui->ed_ort, ui->ed_kasse, ui->ed_versichertennummer, ui->ed_iban}) {
        // Every text is saved as a line of the applicant's file, which holds no longer ones.
        field->setMaxLength(int(ApplicantFile::MaxFieldLength));
        field->setValidator(
            new StorableTextValidator(StorableTextValidator::Storage::PrintableLine, field));
    }
    ui->berechnung->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ui->berechnung->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    ui->berechnung->header()->setStretchLastSection(false);
    connectHandlers();
    m_saved = SavedBurdenLimit::readInputs(CalculatorStateFile::FileName);
    fillYears();
    runFormCreate([this] { FormCreate(); });
    if (m_applicantFile.read == FileRead::Partial) {
        const QString& name = ApplicantFile::FileName;
        ErrorDialog::show(this, FileAccess::notReadWholeNotice(
                                    name, FileAccess::Keeping::OnceChanged, {},
                                    QStringLiteral("die Angaben"), FileAccess::backupPlan(name)));
    }
}

TAntragDlg::~TAntragDlg() = default;

void TAntragDlg::connectHandlers() {
    EventGuard::connect(ui->jahr, &QComboBox::currentIndexChanged, this,
                        [this](auto&&...) { showCalculation(); });
    EventGuard::connect(ui->vorauszahlung, &QCheckBox::toggled, this,
                        [this](auto&&...) { followRequest(); });
    EventGuard::connect(ui->btnDrucken, &QPushButton::clicked, this,
                        [this](auto&&...) { printApplication(); });
    EventGuard::connect(ui->btnSchliessen, &QPushButton::clicked, this,
                        [this](auto&&...) { done(1); });
}

// A load that fails counts as not read whole, so the first save keeps the file.
void TAntragDlg::FormCreate() {
    Applicant restored;
    m_applicantFile.read = FileRead::Partial;
    m_applicantFile.read = ApplicantFile::restore(restored, ApplicantFile::FileName);
    m_stored = restored;
    showApplicant(restored);
}

// Nothing entered or changed, nothing written: an unread file stays as it is.
void TAntragDlg::FormClose() {
    const Applicant entered = applicant();
    if (entered == m_stored) {
        return;
    }
    m_closingSave.run(this, [&] {
        ApplicantFile::save(entered, ApplicantFile::FileName, m_applicantFile.nextSave());
        m_applicantFile.saved = true;
        m_stored = entered;
    });
}

void TAntragDlg::fillYears() {
    const QSignalBlocker quiet(ui->jahr);
    if (m_saved) {
        const int calculatorYear = m_saved->inputs.rules.year;
        for (const int year :
             yearsOffered(m_receipts.fees, calculatorYear, Seam<Clock>::get().today())) {
            ui->jahr->addItem(BurdenYears::choiceText(m_saved->known.of(year)), year);
        }
        ui->jahr->setCurrentIndex(ui->jahr->findData(calculatorYear));
    }
    ui->jahr->setEnabled(m_saved.has_value());
    showCalculation();
}

// A year without figures is named with where to add them; it cannot be applied for yet.
void TAntragDlg::showCalculation() {
    ui->berechnung->clear();
    m_figures.reset();
    const int year = ui->jahr->currentData().toInt();
    if (m_saved && !m_saved->known.of(year).hasFigures()) {
        ui->lblErgebnis->setText(BurdenYears::missingText(year) + u' ' +
                                 BurdenYears::whereToAddText(year));
        followRequest();
        return;
    }
    if (const auto saved = m_saved ? m_saved->inYear(year) : std::nullopt) {
        m_figures = ExemptionCalculation::of(saved->household, m_receipts.fees,
                                             DecimalSeparator::current());
    }
    if (!m_figures) {
        ui->lblErgebnis->setText(QStringLiteral("Bitte zuerst die Belastungsgrenze berechnen."));
        followRequest();
        return;
    }
    for (const ExemptionApplication::CalculationLine& line : m_figures->calculation) {
        auto* item = new QTreeWidgetItem(ui->berechnung, {line.label, line.amount});
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        QFont font = item->font(0);
        font.setBold(line.result);
        item->setFont(0, font);
        item->setFont(1, font);
    }
    ui->lblErgebnis->setText(m_figures->outcome + undatedNote(m_receipts.fees.year(0).receipts));
    followRequest();
}

// Before the limit is reached, the only exemption to ask for is against paying the limit in
// advance, which the user chooses.
void TAntragDlg::followRequest() {
    const bool reached = m_figures && ExemptionCalculation::reached(*m_figures);
    ui->vorauszahlung->setEnabled(m_figures && !reached);
    if (reached) {
        ui->vorauszahlung->setChecked(false);
    }
    ui->btnDrucken->setEnabled(m_figures && (reached || ui->vorauszahlung->isChecked()));
}

void TAntragDlg::printApplication() {
    ApplicationPrinter::print(application(), this);
}

ExemptionApplication TAntragDlg::application() const {
    ExemptionApplication application = *m_figures;
    application.receipts = YearReceipts::of(m_receipts, application.year);
    application.applicant = applicant();
    application.written = Seam<Clock>::get().today();
    application.request = ExemptionCalculation::reached(application)
                              ? ExemptionApplication::Request::Refund
                              : ExemptionApplication::Request::Prepayment;
    return application;
}

Applicant TAntragDlg::applicant() const {
    Applicant entered = m_stored;
    entered.name = ui->ed_name->text();
    entered.firstName = ui->ed_vorname->text();
    entered.birthDate = ui->ed_geburtsdatum->text();
    entered.street = ui->ed_strasse->text();
    entered.place = ui->ed_ort->text();
    entered.insurer = ui->ed_kasse->text();
    entered.insuranceNumber = ui->ed_versichertennummer->text();
    entered.iban = ui->ed_iban->text();
    return entered;
}

void TAntragDlg::showApplicant(const Applicant& applicant) {
    StorableTextValidator::setUnmended(ui->ed_name, applicant.name);
    StorableTextValidator::setUnmended(ui->ed_vorname, applicant.firstName);
    StorableTextValidator::setUnmended(ui->ed_geburtsdatum, applicant.birthDate);
    StorableTextValidator::setUnmended(ui->ed_strasse, applicant.street);
    StorableTextValidator::setUnmended(ui->ed_ort, applicant.place);
    StorableTextValidator::setUnmended(ui->ed_kasse, applicant.insurer);
    StorableTextValidator::setUnmended(ui->ed_versichertennummer, applicant.insuranceNumber);
    StorableTextValidator::setUnmended(ui->ed_iban, applicant.iban);
}
