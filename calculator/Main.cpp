#include "calculator/Main.h"

#include "calculator/BurdenLimit.h"
#include "calculator/CalculatorStateFile.h"
#include "calculator/Werte.h"
#include "infotexts/InfoText.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/DecimalSeparator.h"
#include "platform/core/FileLock.h"
#include "platform/core/Seam.h"
#include "platform/forms/DigitFilter.h"
#include "platform/forms/ErrorDialog.h"
#include "platform/forms/EventGuard.h"
#include "platform/forms/KeyPressHook.h"
#include "platform/forms/StorableTextValidator.h"
#include "ui_Main.h"

#include <QAction>
#include <QScopedValueRollback>

#include <limits>

namespace {

// The explanation is of 2004; the calculation of a later year uses only that year's figures.
QString explanationNote(const BurdenYear& rules) {
    const QString year = QString::number(rules.year);
    if (!rules.hasFigures()) {
        return QStringLiteral("Regeln von 2004 – für %1 fehlen noch die Werte").arg(year);
    }
    return rules.source == BurdenYear::Source::Own
               ? QStringLiteral("Regeln von 2004 – gerechnet wird mit Ihren Werten für %1")
                     .arg(year)
               : QStringLiteral("Regeln von 2004 – gerechnet wird mit den Werten von %1").arg(year);
}

QString explanationToolTip(const BurdenYear& rules) {
    const QString figures = rules.hasFigures()
                                ? QStringLiteral("Die Berechnung nimmt die Freibeträge und den "
                                                 "Regelbedarf von %1.")
                                : QStringLiteral("Die Berechnung nimmt die Freibeträge und den "
                                                 "Regelbedarf von %1, sobald Sie sie eingetragen "
                                                 "haben.");
    return QStringLiteral("Die Erklärung beschreibt die Zuzahlungsregeln, wie sie 2004 galten "
                          "(Stand: 8. April 2004); die Regeln von %1 gibt sie nicht in allen "
                          "Einzelheiten wieder. ")
               .arg(rules.year) +
           figures.arg(rules.year);
}

// Where the figures of the result come from, where they are not the table's.
QString figuresNote(const BurdenYear& rules) {
    switch (rules.source) {
    case BurdenYear::Source::Table:
        return {};
    case BurdenYear::Source::Own:
        return QStringLiteral("Gerechnet mit Ihren eigenen Werten für %1.").arg(rules.year);
    case BurdenYear::Source::Missing:
        return BurdenYears::missingText(rules.year);
    }
    return {};
}

} // namespace

TMainDlg::TMainDlg(QWidget* parent)
    : Form(parent)
    , ui(std::make_unique<Ui::TMainDlg>()) {
    ui->setupUi(this);
    setUpForm();

    for (QLineEdit* field : {ui->ed_jbl, ui->ed_jbl_partner, ui->ed_kinder, ui->ed_jbl_kinder}) {
        // Text set by the program or pasted is never cut; the form limits only typing.
        field->setMaxLength(std::numeric_limits<int>::max());
        // Every text is saved as a line of the state file: pasted line breaks must not split it.
        field->setValidator(
            new StorableTextValidator(StorableTextValidator::Storage::PlainLine, field));
        KeyPressHook::install(field, [this, field](QChar& key) { ed_jblKeyPress(field, key); });
    }
    ui->partner->installEventFilter(this);
    m_ownYears.read();
    fillYears();
    m_figuresAction = new QAction(ui->jahr);
    ui->jahr->addAction(m_figuresAction);
    ui->jahr->setContextMenuPolicy(Qt::ActionsContextMenu);
    followYear();
    EventGuard::connect(ui->jahr, &QComboBox::currentIndexChanged, this, [this](int) {
        followYear();
        clearResults();
    });
    EventGuard::connect(ui->jahr, &QComboBox::activated, this, [this](int) { yearChosen(); });
    EventGuard::connect(m_figuresAction, &QAction::triggered, this, [this](bool) { askFigures(); });
    EventGuard::connect(ui->grundsicherung, &QCheckBox::toggled, this, [this](bool) {
        followInputs();
        clearResults();
    });
    EventGuard::connect(ui->btnStart, &QPushButton::clicked, this,
                        [this](bool) { btnStartClick(); });
    EventGuard::connect(ui->btnCancel, &QPushButton::clicked, this,
                        [this](bool) { btnCancelClick(); });
    EventGuard::connect(ui->btnPrint, &QPushButton::clicked, this,
                        [this](bool) { btnPrintClick(); });

    runFormCreate([this] { FormCreate(); });
    if (!m_stateFile.settled.isEmpty()) {
        ErrorDialog::show(this, m_stateFile.settled);
    }
    if (m_stateFile.read == FileRead::Partial) {
        ErrorDialog::show(this, FileAccess::notReadWholeNotice(
                                    CalculatorStateFile::FileName, FileAccess::Keeping::AtNextSave,
                                    {}, QStringLiteral("die Eingaben"), m_backupPlan));
    }
    if (!inputsRefused()) {
        m_ownYears.tell(this);
    }
}

TMainDlg::~TMainDlg() = default;

bool TMainDlg::inputsRefused() const {
    return m_lock && m_lock->refused();
}

void TMainDlg::FormCreate() {
    lockInputs();
    m_stateFile.settled = FileAccess::settleInterruptedSave(CalculatorStateFile::FileName);
    CalculatorInputs restored = inputs();
    // A restore that fails counts as not read whole, so the next save keeps the file.
    m_stateFile.read = FileRead::Partial;
    try {
        m_stateFile.read = CalculatorStateFile::restore(restored, CalculatorStateFile::FileName);
    } catch (const AppError&) {
        planBackup();
        showInputs(restored);
        throw;
    }
    planBackup();
    if (m_stateFile.read == FileRead::Absent) {
        return;
    }
    showInputs(restored);
    // A year without figures is kept as the file names it, with no result, and not saved.
    if (!chosenYear().hasFigures()) {
        clearResults();
        return;
    }
    calculate();
}

// Told as the file stands before the restore's calculation saves, and only where that save keeps
// it: the plan compares the file with each backup.
void TMainDlg::planBackup() {
    if (m_stateFile.read == FileRead::Partial) {
        m_backupPlan = FileAccess::backupPlan(CalculatorStateFile::FileName);
    }
}

// Held while the dialog is open, so that a second copy of the program cannot replace the inputs
// this one saves.
void TMainDlg::lockInputs() {
    m_lock = std::make_unique<FileLock>(CalculatorStateFile::FileName);
    m_lock->take(QStringLiteral("Die Berechnung der Belastungsgrenze (%1) ist")
                     .arg(CalculatorStateFile::FileName));
}

void TMainDlg::FormShow() {
    InfoText::load(*ui->Edit, QStringLiteral("zuzahlungrtf"));
}

void TMainDlg::FormResize() {
    ui->Edit->viewport()->update();
}

bool TMainDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->partner) {
        return filterPartnerEvent(event);
    }
    return Form::eventFilter(watched, event);
}

// Backspace and the digits reach the field, nothing else.
void TMainDlg::ed_jblKeyPress(QObject*, QChar& key) {
    DigitFilter::apply(key);
}

bool TMainDlg::filterPartnerEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonRelease:
    case QEvent::KeyRelease:
        // The box takes the click or the key first, so the switch sees the box's new state.
        static_cast<QObject*>(ui->partner)->event(event);
        EventGuard::run(this, [this, event] {
            event->type() == QEvent::KeyRelease ? partnerKeyUp() : partnerMouseUp();
        });
        return true;
    case QEvent::FocusOut:
        EventGuard::run(this, [this] { partnerExit(); });
        return false;
    default:
        return false;
    }
}

void TMainDlg::partnerMouseUp() {
    followInputs();
}

void TMainDlg::partnerKeyUp() {
    followInputs();
}

void TMainDlg::partnerExit() {
    followInputs();
}

// The figures of the year are at hand where it is chosen, and where they come from is told
// beside the explanation and the result.
void TMainDlg::followYear() {
    const BurdenYear rules = chosenYear();
    const QString figures =
        rules.hasFigures()
            ? BurdenYears::describe(rules, DecimalSeparator::current())
            : BurdenYears::missingText(rules.year) +
                  QStringLiteral(" Wählen Sie das Jahr oder „Zuzahlung berechnen“, um die Werte "
                                 "Ihrer Krankenkasse einzutragen.");
    ui->jahr->setToolTip(figures);
    ui->jahr->setAccessibleDescription(figures);
    const bool later = rules.year != BurdenYears::first().year;
    ui->Label13->setVisible(later);
    ui->Label13->setText(later ? explanationNote(rules) : QString());
    ui->Label13->setToolTip(later ? explanationToolTip(rules) : QString());
    ui->Label14->setText(figuresNote(rules));
    m_figuresAction->setVisible(rules.source != BurdenYear::Source::Table);
    m_figuresAction->setText(rules.hasFigures()
                                 ? QStringLiteral("Eigene Werte für %1 ändern …").arg(rules.year)
                                 : QStringLiteral("Werte für %1 eintragen …").arg(rules.year));
    followInputs();
}

// A year without figures asks for them as soon as it is chosen.
void TMainDlg::yearChosen() {
    if (!chosenYear().hasFigures()) {
        askFigures();
    }
}

// The second window on the same inputs saves nothing, its figures neither.
void TMainDlg::askFigures() {
    if (inputsRefused()) {
        return;
    }
    const int year = chosenYear().year;
    TWerteDlg dialog(
        year, m_ownYears.known(), [this](const BurdenYear& figures) { m_ownYears.keep(figures); },
        this);
    if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    fillYears();
    followYear();
    calculate();
}

void TMainDlg::fillYears() {
    const QSignalBlocker quiet(ui->jahr);
    const int chosen = ui->jahr->currentData().toInt();
    const KnownYears& known = m_ownYears.known();
    ui->jahr->clear();
    for (const int year : known.offered(Seam<Clock>::get().today(), m_namedYear)) {
        ui->jahr->addItem(BurdenYears::choiceText(known.of(year)), year);
    }
    ui->jahr->setCurrentIndex(qMax(0, ui->jahr->findData(chosen)));
}

// A year that the list does not offer yet, as one a file names, is added to it.
void TMainDlg::chooseYear(int year) {
    if (ui->jahr->findData(year) < 0) {
        m_namedYear = year;
        fillYears();
    }
    ui->jahr->setCurrentIndex(ui->jahr->findData(year));
}

void TMainDlg::btnStartClick() {
    if (!chosenYear().hasFigures()) {
        askFigures();
        return;
    }
    calculate();
}

void TMainDlg::btnCancelClick() {
    reject();
}

void TMainDlg::btnPrintClick() {
    InfoText::print(*ui->Edit);
}

// A failing conversion leaves outputs and file as they were.
void TMainDlg::calculate() {
    const CalculatorInputs read = inputs();
    const BurdenLimit::Result result = BurdenLimit::of(BurdenLimit::householdOf(read));
    ui->freibetrag->setText(QString::number(result.allowance));
    ui->betrag->setText(BurdenLimit::shownLimit(result, DecimalSeparator::current()));
    saveInputs(read);
}

// The other window's inputs are not this one's to replace.
void TMainDlg::saveInputs(const CalculatorInputs& read) {
    if (inputsRefused()) {
        return;
    }
    CalculatorStateFile::save(read, CalculatorStateFile::FileName, m_stateFile.nextSave());
    m_stateFile.saved = true;
}

void TMainDlg::clearResults() {
    if (m_restoring) {
        return;
    }
    ui->freibetrag->clear();
    ui->betrag->clear();
}

void TMainDlg::followInputs() {
    const BurdenYear rules = chosenYear();
    ui->grundsicherung->setEnabled(rules.standardRate.has_value());
    const bool incomes = !BurdenLimit::onStandardRate(rules, ui->grundsicherung->isChecked());
    ui->ed_jbl->setEnabled(incomes);
    ui->ed_jbl_partner->setEnabled(incomes && ui->partner->isChecked());
    ui->ed_jbl_kinder->setEnabled(incomes);
}

BurdenYear TMainDlg::chosenYear() const {
    return m_ownYears.known().of(ui->jahr->currentData().toInt());
}

CalculatorInputs TMainDlg::inputs() const {
    return {ui->ed_jbl->text(),    ui->partner->isChecked(),       ui->ed_jbl_partner->text(),
            ui->ed_kinder->text(), ui->ed_jbl_kinder->text(),      ui->chronisch->isChecked(),
            chosenYear(),          ui->grundsicherung->isChecked()};
}

void TMainDlg::showInputs(const CalculatorInputs& inputs) {
    const QScopedValueRollback restoring(m_restoring, true);
    StorableTextValidator::setUnmended(ui->ed_jbl, inputs.ownIncome);
    ui->partner->setChecked(inputs.partner);
    StorableTextValidator::setUnmended(ui->ed_jbl_partner, inputs.partnerIncome);
    StorableTextValidator::setUnmended(ui->ed_kinder, inputs.children);
    StorableTextValidator::setUnmended(ui->ed_jbl_kinder, inputs.childrenIncome);
    ui->chronisch->setChecked(inputs.chronic);
    chooseYear(inputs.rules.year);
    ui->grundsicherung->setChecked(inputs.receivesBenefits);
    followInputs();
}
