/*
 * Drives the dialog that turns the calculator's saved burden limit and the ledger's receipts into
 * a printable application. What the user types goes into m_entered; the household is derived from
 * it and m_counted at every use, and a changed person is stored back there. Choosing a year
 * rebuilds m_household and m_figures, from which the request, the notes and the print button
 * follow. Printing first runs the check and, if it finds problems, marks them and stops; from then
 * on every edit repeats the check. Closing writes the applicant's file when m_entered differs from
 * m_stored.
 */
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
#include "platform/forms/WrappedRows.h"
#include "ui_Antrag.h"

#include <QHeaderView>
#include <QStandardItemModel>
#include <QTreeWidgetItem>

#include <set>

namespace {

using Field = ApplicationCheck::Field;
using Chronic = HouseholdMember::Chronic;
using Relation = HouseholdMember::Relation;

// The calculator's year, the current one for the prepayment and in December also the next, and
// every year of the rules that the dated receipts name, with figures or without.
QList<int> yearsOffered(const YearFees& fees, int calculatorYear, QDate today) {
    // The set drops duplicates and sorts: a calculator year of 2024 opened in December 2025 gives
    // 2024, 2025 and 2026, however many of these the receipts name as well.
    std::set<int> years{calculatorYear, today.year()};
    if (today.month() == 12) {
        years.insert(today.year() + 1);
    }
    // The receipts may name years before the first one with rules. The year 0, under which
    // receipts without a recognisable date are counted, is below that bound too and is not
    // offered.
    for (const int year : fees.years()) {
        if (year >= BurdenYears::first().year) {
            years.insert(year);
        }
    }
    return QList<int>(years.begin(), years.end());
}

// The text begins with a line break because it is appended directly to the outcome; with no
// undated rows it is empty and adds no blank line.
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

// A field the check found missing or wrong: tinted, and its message in the tooltip in place of
// the one the form gives it.
const QColor MarkedField(0xFF, 0xE0, 0xE0);
const QColor MarkedText(0xB0, 0x00, 0x00);
// Name of the dynamic property in which mark() keeps a field's own tooltip while a message stands
// in its place.
const char* const DesignedToolTip = "designedToolTip";

// An empty message takes the mark away again, so showProblems() can call this for every field,
// whether or not it has a problem.
void mark(QWidget* field, const QString& message) {
    // The form's tooltip is kept at the first call alone. A later call may find a message in the
    // tooltip, and keeping that would lose the original. An empty tooltip counts as kept too,
    // since the property is then valid.
    if (!field->property(DesignedToolTip).isValid()) {
        field->setProperty(DesignedToolTip, field->toolTip());
    }
    // A fresh palette sets no role of its own, so without a message the field falls back to its
    // inherited colours.
    QPalette palette;
    if (!message.isEmpty()) {
        // Base is the background of an edit; WindowText colours the label of a check box, which
        // has no such background.
        palette.setColor(QPalette::Base, MarkedField);
        palette.setColor(QPalette::WindowText, MarkedText);
    }
    field->setPalette(palette);
    field->setToolTip(message.isEmpty() ? field->property(DesignedToolTip).toString() : message);
    field->setAccessibleDescription(message);
}

// The page of the dialog where the field is.
enum Page { ApplicantPage, HouseholdPage, InsurerPage };

// The person is looked at before the field: Insurer of person 0 is on the insurer's page, but
// Insurer of person 2 on the household's. Illness is on the household's page even for person 0.
// The result also serves as the tab index and as the index into the page names in showProblems(),
// so the order of the enum, the tabs and those names must agree.
Page pageOf(const ApplicationCheck::Problem& problem) {
    if (problem.person > 0 || problem.field == Field::Illness) {
        return HouseholdPage;
    }
    switch (problem.field) {
    case Field::Insurer:
    case Field::InsurerStreet:
    case Field::InsurerPlace:
        return InsurerPage;
    default:
        return ApplicantPage;
    }
}

} // namespace

TAntragDlg::TAntragDlg(LedgerReceipts receipts, QWidget* parent)
    : Form(parent)
    , ui(std::make_unique<Ui::TAntragDlg>())
    , m_receipts(std::move(receipts)) {
    // The order matters. connectHandlers() loops over the tables that setUpFields() fills, and
    // FormCreate() shows persons and their notes, which need m_counted, the chosen year and
    // m_household. The notices about the file come last, when the form is already filled.
    ui->setupUi(this);
    setUpForm();
    setUpFields();
    connectHandlers();
    m_saved = SavedBurdenLimit::readInputs(CalculatorStateFile::FileName);
    m_counted = ApplicationHousehold::countedBy(m_saved);
    fillYears();
    runFormCreate([this] { FormCreate(); });
    if (!m_applicantFile.settled.isEmpty()) {
        ErrorDialog::show(this, m_applicantFile.settled);
    }
    if (m_applicantFile.read == FileRead::Partial) {
        const QString& name = ApplicantFile::FileName;
        ErrorDialog::show(this, FileAccess::notReadWholeNotice(
                                    name, FileAccess::Keeping::OnceChanged, {},
                                    QStringLiteral("die Angaben"), FileAccess::backupPlan(name)));
    }
}

// Defined here, where Ui::TAntragDlg is a complete type; the header only declares it, and the
// unique_ptr could not delete it there.
TAntragDlg::~TAntragDlg() = default;

void TAntragDlg::setUpFields() {
    // These tables are the one place that ties an edit to its part and to the check's name for it.
    // Loading, storing, marking and focusing all loop over them, so a new field needs an entry
    // here. With std::nullopt a field matches no problem and is never marked.
    m_applicantFields = {
        {ui->ed_name, &Applicant::name, Field::Name},
        {ui->ed_vorname, &Applicant::firstName, Field::FirstName},
        {ui->ed_geburtsdatum, &Applicant::birthDate, Field::BirthDate},
        {ui->ed_strasse, &Applicant::street, std::nullopt},
        {ui->ed_ort, &Applicant::place, Field::Place},
        {ui->ed_telefon, &Applicant::phone, std::nullopt},
        {ui->ed_versichertennummer, &Applicant::insuranceNumber, Field::InsuranceNumber},
        {ui->ed_iban, &Applicant::iban, Field::Iban},
        {ui->ed_kontoinhaber, &Applicant::accountHolder, std::nullopt},
        {ui->ed_bescheid_datum, &Applicant::benefitNoticeDate, Field::BenefitNoticeDate},
        {ui->ed_bescheid_stelle, &Applicant::benefitOffice, std::nullopt},
        {ui->ed_kasse, &Applicant::insurer, Field::Insurer},
        {ui->ed_kasse_strasse, &Applicant::insurerStreet, Field::InsurerStreet},
        {ui->ed_kasse_ort, &Applicant::insurerPlace, Field::InsurerPlace}};
    // Name, first name, date of birth, insurer and insurance number are in both tables: the
    // household's page shows them for whichever person is selected, the applicant included.
    m_personFields = {{ui->ed_person_name, &HouseholdMember::name, Field::Name},
                      {ui->ed_person_vorname, &HouseholdMember::firstName, Field::FirstName},
                      {ui->ed_person_geburtsdatum, &HouseholdMember::birthDate, Field::BirthDate},
                      {ui->ed_person_kasse, &HouseholdMember::insurer, Field::Insurer},
                      {ui->ed_person_versichertennummer, &HouseholdMember::insuranceNumber,
                       Field::InsuranceNumber}};
    QList<QLineEdit*> edits;
    for (const ApplicantField& field : std::as_const(m_applicantFields)) {
        edits.append(field.edit);
    }
    for (const PersonField& field : std::as_const(m_personFields)) {
        edits.append(field.edit);
    }
    for (QLineEdit* edit : std::as_const(edits)) {
        // Every text is saved as a line of the applicant's file, which holds no longer ones.
        edit->setMaxLength(int(ApplicantFile::MaxFieldLength));
        // The edit is the validator's parent and deletes it.
        edit->setValidator(
            new StorableTextValidator(StorableTextValidator::Storage::PrintableLine, edit));
    }
    // The position in this list is used as the Relation's number, both when an entry is chosen and
    // when showPerson() selects one, so the order must match the enum's values.
    for (const Relation relation :
         {Relation::Applicant, Relation::Spouse, Relation::RegisteredPartner, Relation::Child}) {
        ui->person_verhaeltnis->addItem(ApplicationHousehold::relationText(relation));
    }
    ui->berechnung->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ui->berechnung->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    ui->berechnung->header()->setStretchLastSection(false);
    WrappedRows::applyTo(ui->berechnung);
    ui->haushalt->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    ui->haushalt->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    ui->haushalt->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    ui->haushalt->header()->setStretchLastSection(false);
}

void TAntragDlg::connectHandlers() {
    // followPerson() comes second because its notes and the income box depend on the m_household
    // that showCalculation() has just replaced.
    EventGuard::connect(ui->jahr, &QComboBox::currentIndexChanged, this, [this](auto&&...) {
        showCalculation();
        followPerson();
    });
    EventGuard::connect(ui->vorauszahlung, &QCheckBox::toggled, this,
                        [this](auto&&...) { followRequest(); });
    // Qt emits textEdited, like clicked and activated below, for the user's actions but not when
    // code sets a value. Filling the fields from m_entered therefore doesn't store anything back.
    for (const ApplicantField& field : std::as_const(m_applicantFields)) {
        EventGuard::connect(field.edit, &QLineEdit::textEdited, this,
                            [this, part = field.part](const QString& text) {
                                m_entered.*part = text;
                                changed();
                            });
    }
    for (const PersonField& field : std::as_const(m_personFields)) {
        EventGuard::connect(field.edit, &QLineEdit::textEdited, this,
                            [this, part = field.part](const QString& text) {
                                // Capturing by reference is fine here because changePerson() calls
                                // the function before it returns and does not keep it.
                                changePerson([&](HouseholdMember& person) { person.*part = text; });
                            });
    }
    EventGuard::connect(ui->person_verhaeltnis, &QComboBox::activated, this, [this](int index) {
        changePerson([index](HouseholdMember& person) { person.relation = Relation(index); });
    });
    EventGuard::connect(ui->person_chronisch, &QCheckBox::clicked, this, [this](bool ill) {
        // The kinds of proof follow Chronic::Certificate in the enum in the order of the combo
        // box: ticking with entry 1 selected stores Certificate + 1. Unticking stores No, while
        // the combo box keeps its entry for the next tick.
        const int proof = ui->person_nachweis->currentIndex();
        changePerson([ill, proof](HouseholdMember& person) {
            person.chronic = ill ? Chronic(int(Chronic::Certificate) + proof) : Chronic::No;
        });
    });
    EventGuard::connect(ui->person_nachweis, &QComboBox::activated, this, [this](int proof) {
        changePerson([proof](HouseholdMember& person) {
            person.chronic = Chronic(int(Chronic::Certificate) + proof);
        });
    });
    EventGuard::connect(ui->person_einnahmen, &QCheckBox::clicked, this, [this](bool income) {
        changePerson([income](HouseholdMember& person) { person.income = income; });
    });
    EventGuard::connect(ui->haushalt, &QTreeWidget::currentItemChanged, this, [this](auto&&...) {
        // The index is -1 when no item is current. A row already shown is skipped, so it is not
        // filled again.
        const int index = ui->haushalt->indexOfTopLevelItem(ui->haushalt->currentItem());
        if (index >= 0 && index != m_person) {
            showPerson(index);
        }
    });
    // The applicant's name, date of birth and insurance number stand on two pages.
    EventGuard::connect(ui->seiten, &QTabWidget::currentChanged, this, [this](auto&&...) {
        // Both pages are refilled from m_entered, so that a name typed on one page is there when
        // the user turns to the other.
        showApplicant();
        showPerson(m_person);
    });
    EventGuard::connect(ui->btnDrucken, &QPushButton::clicked, this,
                        [this](auto&&...) { printApplication(); });
    EventGuard::connect(ui->btnSchliessen, &QPushButton::clicked, this,
                        [this](auto&&...) { done(1); });
}

// A load that fails counts as not read whole, so the first save keeps the file.
void TAntragDlg::FormCreate() {
    // Restoring into a local object leaves m_stored and m_entered untouched if the load throws.
    Applicant restored;
    // An interrupted save is settled before reading, so that restore() finds the file in its
    // settled state. The constructor shows the resulting text, if there is one.
    m_applicantFile.settled = FileAccess::settleInterruptedSave(ApplicantFile::FileName);
    // Set before the call so that it still stands if restore() throws; otherwise the result
    // replaces it.
    m_applicantFile.read = FileRead::Partial;
    m_applicantFile.read = ApplicantFile::restore(restored, ApplicantFile::FileName);
    m_stored = restored;
    m_entered = restored;
    showApplicant();
    // The rows must exist before showPerson() makes one of them current.
    fillHousehold();
    showPerson(0);
}

// Nothing entered or changed, nothing written: an unread file stays as it is.
void TAntragDlg::FormClose() {
    if (m_entered == m_stored) {
        return;
    }
    // m_stored follows only after the save has returned. If it throws, the two still differ and
    // the next closing tries to save again.
    m_closingSave.run(this, [&] {
        ApplicantFile::save(m_entered, ApplicantFile::FileName, m_applicantFile.nextSave());
        m_applicantFile.saved = true;
        m_stored = m_entered;
    });
}

void TAntragDlg::fillYears() {
    // The first addItem() makes its entry current, which would start the year's handler before the
    // calculator's year is selected and before the household has been loaded. showCalculation() is
    // called once at the end instead.
    const QSignalBlocker quiet(ui->jahr);
    if (m_saved) {
        const int calculatorYear = m_saved->inputs.rules.year;
        for (const int year :
             yearsOffered(m_receipts.fees, calculatorYear, Seam<Clock>::get().today())) {
            ui->jahr->addItem(BurdenYears::choiceText(m_saved->known.of(year)), year);
        }
        // The year is found because yearsOffered() puts the calculator's year in the list.
        ui->jahr->setCurrentIndex(ui->jahr->findData(calculatorYear));
    }
    ui->jahr->setEnabled(m_saved.has_value());
    showCalculation();
}

// A year without figures is named with where to add them; it cannot be applied for yet.
void TAntragDlg::showCalculation() {
    // Everything of the previous year is dropped first, so an early return leaves no old figures
    // behind. Each way out calls followRequest(), which disables printing when there are no
    // figures.
    ui->berechnung->clear();
    m_figures.reset();
    m_household.reset();
    const QChar separator = DecimalSeparator::current();
    if (m_saved && !m_saved->known.of(year()).hasFigures()) {
        ui->lblErgebnis->setText(BurdenYears::missingText(year()) + u' ' +
                                 BurdenYears::whereToAddText(year()));
        followRequest();
        return;
    }
    // m_household is set together with m_figures, so wherever there are figures there is a
    // household too; application() relies on this.
    if (const auto saved = m_saved ? m_saved->inYear(year()) : std::nullopt) {
        m_household = saved->household;
        m_figures = ExemptionCalculation::of(saved->household, m_receipts.fees, separator);
    }
    if (!m_figures) {
        ui->lblErgebnis->setText(QStringLiteral("Bitte zuerst die Belastungsgrenze berechnen."));
        followRequest();
        return;
    }
    // The request compares the chosen year with today's, and the limit with what was paid. It must
    // be set before followRequest() reads it.
    m_figures->request = ExemptionRequest::of(m_figures->year, Seam<Clock>::get().today().year(),
                                              m_figures->limitCents, m_figures->paidCents);
    for (const ExemptionApplication::CalculationLine& line : m_figures->calculation) {
        auto* item = new QTreeWidgetItem(ui->berechnung, {line.label, line.amount});
        // A long label wraps over several lines; the amount stays level with the first.
        item->setTextAlignment(1, Qt::AlignRight | Qt::AlignTop);
        if (line.result) {
            QFont font = ui->berechnung->font();
            font.setBold(true);
            item->setFont(0, font);
            item->setFont(1, font);
        }
    }
    // Year 0 holds the receipts whose date was not recognised.
    ui->lblErgebnis->setText(m_figures->outcome + undatedNote(m_receipts.fees.year(0).receipts));
    followRequest();
}

// Before the limit is reached, the exemption is asked for in advance, against paying the rest of
// the limit, which the user chooses.
void TAntragDlg::followRequest() {
    const bool inAdvance =
        m_figures && m_figures->request.exemption == ExemptionRequest::Exemption::InAdvance;
    ui->vorauszahlung->setEnabled(inAdvance);
    // Unticking a ticked box emits toggled and so calls this method once more from within. The
    // inner call finds the box unticked and ends there. Without this, consent given for one year
    // would still be ticked on returning to it.
    if (!inAdvance) {
        ui->vorauszahlung->setChecked(false);
    }
    ui->lblAntrag->setText(m_figures ? m_figures->request.summary(DecimalSeparator::current())
                                     : QString());
    // Printing needs figures and a request that isn't empty and, for an exemption in advance, the
    // ticked prepayment as well.
    ui->btnDrucken->setEnabled(m_figures && !m_figures->request.isEmpty() &&
                               (!inAdvance || ui->vorauszahlung->isChecked()));
    for (QLineEdit* notice : {ui->ed_bescheid_datum, ui->ed_bescheid_stelle}) {
        notice->setEnabled(benefit());
    }
}

void TAntragDlg::showApplicant() {
    for (const ApplicantField& field : std::as_const(m_applicantFields)) {
        StorableTextValidator::setUnmended(field.edit, m_entered.*field.part);
    }
}

void TAntragDlg::fillHousehold() {
    const QList<HouseholdMember> household = persons();
    // Removing rows or setting the current one would otherwise reach the selection handler, and
    // with it showPerson(), while the list is half updated.
    const QSignalBlocker quiet(ui->haushalt);
    // Rows are reused and only the surplus is removed from the end: with 4 rows and 3 persons, row
    // 3 goes. takeTopLevelItem() hands the item over, so it has to be deleted here.
    while (ui->haushalt->topLevelItemCount() > household.size()) {
        delete ui->haushalt->takeTopLevelItem(ui->haushalt->topLevelItemCount() - 1);
    }
    for (int index = 0; index < household.size(); ++index) {
        const HouseholdMember& person = household.at(index);
        QTreeWidgetItem* item = ui->haushalt->topLevelItem(index);
        if (!item) {
            item = new QTreeWidgetItem(ui->haushalt);
        }
        const QString name = ApplicationHousehold::fullName(person, m_entered);
        item->setText(0, name.isEmpty() ? QStringLiteral("(ohne Namen)") : name);
        item->setText(1, ApplicationHousehold::relationText(person.relation));
        item->setText(2, person.birthDate.trimmed());
    }
    // If the selected person has dropped out, the last one takes its place: 3 becomes 2 in a
    // household of 3. The household must have at least one person, or the upper bound would be -1.
    m_person = qBound(0, m_person, int(household.size()) - 1);
    ui->haushalt->setCurrentItem(ui->haushalt->topLevelItem(m_person));
}

void TAntragDlg::showPerson(int index) {
    // Set first, because followPerson() and showProblems() below work on m_person. The index must
    // be within persons().
    m_person = index;
    // A copy, since persons() returns a temporary list that is gone after this statement.
    const HouseholdMember person = persons().at(index);
    for (const PersonField& field : std::as_const(m_personFields)) {
        StorableTextValidator::setUnmended(field.edit, person.*field.part);
    }
    const bool member = index > 0;
    // For other members the placeholders show the applicant's name and insurer while their own
    // fields are empty.
    ui->ed_person_name->setPlaceholderText(member ? m_entered.name : QString());
    ui->ed_person_kasse->setPlaceholderText(member ? m_entered.insurer : QString());
    // Only a partner's relation is the user's to choose.
    ui->person_verhaeltnis->setCurrentIndex(int(person.relation));
    ui->person_verhaeltnis->setEnabled(person.isPartner());
    // For a partner the entries for applicant and child are disabled, which leaves the two kinds
    // of partnership to choose from. For anyone else the whole box is disabled.
    auto* relations = qobject_cast<QStandardItemModel*>(ui->person_verhaeltnis->model());
    for (const Relation other : {Relation::Applicant, Relation::Child}) {
        relations->item(int(other))->setEnabled(!person.isPartner());
    }
    ui->person_chronisch->setChecked(person.chronic != Chronic::No);
    if (person.chronic != Chronic::No) {
        ui->person_nachweis->setCurrentIndex(int(person.chronic) - int(Chronic::Certificate));
    }
    const QSignalBlocker quiet(ui->haushalt);
    ui->haushalt->setCurrentItem(ui->haushalt->topLevelItem(index));
    followPerson();
    showProblems();
}

// What the person's choices allow, and what the date of birth points out.
void TAntragDlg::followPerson() {
    // A working copy: markIncomes() changes its marks for display, and nothing of that goes back
    // into m_entered. The entry in chosen is taken before that.
    QList<HouseholdMember> household = persons();
    const HouseholdMember chosen = household.at(m_person);
    ui->person_nachweis->setEnabled(chosen.chronic != Chronic::No);
    const bool childrensIncome = m_household && m_household->childrenIncome != 0;
    // The box can be ticked for a child alone, and there only if the calculation has children's
    // income and no benefit is drawn.
    ui->person_einnahmen->setEnabled(chosen.relation == Relation::Child && childrensIncome &&
                                     !benefit());
    if (m_household) {
        ApplicationHousehold::markIncomes(household, *m_household);
    }
    ui->person_einnahmen->setChecked(household.at(m_person).income);

    QStringList notes = ApplicationHousehold::notesFor(chosen, year());
    // The person is marked as chronically ill, but the calculation was made without it, so the
    // hint goes before the other notes.
    if (chosen.chronic != Chronic::No && m_household && !m_household->chronic) {
        notes.prepend(QStringLiteral("Die Berechnung rechnet mit 2 %: Für 1 % dort „In der "
                                     "Familie liegt eine chronische Erkrankung vor“ ankreuzen "
                                     "und neu berechnen."));
    }
    ui->lblHinweis->setText(notes.join(u'\n'));
}

void TAntragDlg::changePerson(const std::function<void(HouseholdMember&)>& change) {
    // The household is derived, not kept, so the change is made to a copy, and store() writes it
    // back into m_entered. Changing the copy alone would have no effect.
    HouseholdMember person = persons().at(m_person);
    change(person);
    ApplicationHousehold::store(m_entered, m_counted, m_person, person);
    followPerson();
    changed();
}

void TAntragDlg::changed() {
    fillHousehold();
    // Before the first attempt to print there is no list, and typing marks nothing. Afterwards the
    // list stays, even when empty, and is renewed at each change so that marks come and go as the
    // user types.
    if (m_problems) {
        m_problems =
            ApplicationCheck::of(m_entered, persons(), {benefit(), m_figures && m_figures->chronic},
                                 Seam<Clock>::get().today());
    }
    showProblems();
}

// Each field named by the check says at its place what is missing or wrong; the line under the
// pages says it of the first.
void TAntragDlg::showProblems() {
    const QList<ApplicationCheck::Problem> problems =
        m_problems.value_or(QList<ApplicationCheck::Problem>());
    // Joins all messages for one field of one person, one per line. A field without a check name
    // compares unequal to every problem and gets an empty text, which clears its mark.
    const auto messageAt = [&](int person, std::optional<Field> field) {
        QStringList messages;
        for (const ApplicationCheck::Problem& problem : problems) {
            if (problem.person == person && field == problem.field) {
                messages.append(problem.message);
            }
        }
        return messages.join(u'\n');
    };
    for (const ApplicantField& field : std::as_const(m_applicantFields)) {
        mark(field.edit, messageAt(0, field.checked));
    }
    for (const PersonField& field : std::as_const(m_personFields)) {
        mark(field.edit, messageAt(m_person, field.checked));
    }
    // Illness is looked up under person 0, so the box is marked whichever person is shown.
    mark(ui->person_chronisch, messageAt(0, Field::Illness));
    for (int index = 0; index < ui->haushalt->topLevelItemCount(); ++index) {
        QStringList messages;
        for (const ApplicationCheck::Problem& problem : problems) {
            // Without Illness, the household's page is left with problems of persons above 0, so
            // the applicant's row stays unmarked; those problems are shown on the other two pages.
            if (problem.person == index && problem.field != Field::Illness &&
                pageOf(problem) == HouseholdPage) {
                messages.append(problem.message);
            }
        }
        QTreeWidgetItem* item = ui->haushalt->topLevelItem(index);
        for (int column = 0; column < item->columnCount(); ++column) {
            item->setForeground(column, messages.isEmpty() ? QBrush() : QBrush(MarkedText));
            item->setToolTip(column, messages.join(u'\n'));
        }
    }
    QString summary;
    if (!problems.isEmpty()) {
        const ApplicationCheck::Problem& first = problems.first();
        const QString where =
            QStringList{QStringLiteral("Antragsteller"), QStringLiteral("Haushalt"),
                        QStringLiteral("Krankenkasse")}
                .at(pageOf(first));
        QString person;
        if (first.person > 0) {
            person = u' ' + ApplicationHousehold::shortName(persons().at(first.person), m_entered);
        }
        // The three texts are inserted in one step, so a percent sign with a digit in a name or
        // message is not taken for a placeholder.
        summary = QStringLiteral("Nicht gedruckt, rot markiert ist, was fehlt oder nicht stimmt. "
                                 "%1%2: %3")
                      .arg(where, person, first.message);
        // The first problem is already spelled out, so the count leaves it out: 2 problems give "1
        // weitere Angabe", 4 give "3 weitere Angaben".
        if (problems.size() > 1) {
            summary += problems.size() == 2
                           ? QStringLiteral(" Dazu 1 weitere Angabe.")
                           : QStringLiteral(" Dazu %1 weitere Angaben.").arg(problems.size() - 1);
        }
    }
    ui->lblPruefung->setText(summary);
    QPalette palette;
    palette.setColor(QPalette::WindowText, MarkedText);
    ui->lblPruefung->setPalette(palette);
}

// The page of the first problem, with its person, and the focus in its field.
void TAntragDlg::showFirstProblem() {
    // To be called only while m_problems holds at least one entry, as printApplication() makes
    // sure.
    const ApplicationCheck::Problem first = m_problems->first();
    const Page page = pageOf(first);
    ui->seiten->setCurrentIndex(page);
    // The box for illness is the default because no entry of m_personFields carries
    // Field::Illness.
    QWidget* field = ui->person_chronisch;
    if (page == HouseholdPage) {
        // Changing the tab has refilled the page with the previous person; this selects the one
        // with the problem before its field gets the focus.
        showPerson(first.person);
        for (const PersonField& candidate : std::as_const(m_personFields)) {
            if (candidate.checked == first.field) {
                field = candidate.edit;
            }
        }
    } else {
        for (const ApplicantField& candidate : std::as_const(m_applicantFields)) {
            if (candidate.checked == first.field) {
                field = candidate.edit;
            }
        }
    }
    field->setFocus();
}

void TAntragDlg::printApplication() {
    m_problems =
        ApplicationCheck::of(m_entered, persons(), {benefit(), m_figures && m_figures->chronic},
                             Seam<Clock>::get().today());
    // Called for an empty list as well, so that marks from an earlier attempt disappear before
    // printing.
    showProblems();
    if (!m_problems->isEmpty()) {
        showFirstProblem();
        return;
    }
    ApplicationPrinter::print(application(), this);
}

QList<HouseholdMember> TAntragDlg::persons() const {
    return ApplicationHousehold::persons(m_entered, m_counted);
}

// The year chosen; without a calculation to choose one, the current year.
int TAntragDlg::year() const {
    // With no entry in the box, currentData() is an invalid QVariant.
    const QVariant chosen = ui->jahr->currentData();
    return chosen.isValid() ? chosen.toInt() : Seam<Clock>::get().today().year();
}

bool TAntragDlg::benefit() const {
    return m_figures && m_figures->benefit;
}

ExemptionApplication TAntragDlg::application() const {
    // Needs m_figures and m_household, which holds because the print button is disabled without
    // figures. It works on a copy, so each printing starts from the plain figures and takes in the
    // current entries.
    ExemptionApplication application = *m_figures;
    application.receipts = YearReceipts::of(m_receipts, application.year);
    application.applicant = m_entered;
    application.persons = persons();
    // The sums need the receipts and persons assigned above, so the order of these steps must
    // stay.
    application.sumsByPerson =
        PersonSums::of(application.receipts, application.persons, application.applicant);
    // Besides returning the unassigned part, this sets the income marks in the copied persons, as
    // followPerson() does for display.
    application.childrenIncomeUnassigned =
        ApplicationHousehold::markIncomes(application.persons, *m_household);
    application.written = Seam<Clock>::get().today();
    return application;
}
