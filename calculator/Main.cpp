#include "calculator/Main.h"

#include "calculator/BurdenLimit.h"
#include "calculator/CalculatorStateFile.h"
#include "infotexts/InfoText.h"
#include "platform/core/AppError.h"
#include "platform/core/DecimalSeparator.h"
#include "platform/core/FileLock.h"
#include "platform/forms/DigitFilter.h"
#include "platform/forms/ErrorDialog.h"
#include "platform/forms/EventGuard.h"
#include "platform/forms/KeyPressHook.h"
#include "platform/forms/StorableTextValidator.h"
#include "ui_Main.h"

#include <limits>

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
    for (const BurdenYear& figures : BurdenYears::all()) {
        ui->jahr->addItem(QString::number(figures.year));
    }
    followYear();
    EventGuard::connect(ui->jahr, &QComboBox::currentIndexChanged, this,
                        [this](int) { followYear(); });
    EventGuard::connect(ui->grundsicherung, &QCheckBox::toggled, this,
                        [this](bool) { followInputs(); });
    EventGuard::connect(ui->btnStart, &QPushButton::clicked, this,
                        [this](bool) { btnStartClick(); });
    EventGuard::connect(ui->btnCancel, &QPushButton::clicked, this,
                        [this](bool) { btnCancelClick(); });
    EventGuard::connect(ui->btnPrint, &QPushButton::clicked, this,
                        [this](bool) { btnPrintClick(); });

    runFormCreate([this] { FormCreate(); });
    if (m_stateFile.read == FileRead::Partial) {
        ErrorDialog::show(this, FileAccess::notReadWholeNotice(
                                    CalculatorStateFile::FileName, FileAccess::Keeping::AtNextSave,
                                    {}, QStringLiteral("die Eingaben"), m_backupPlan));
    }
}

TMainDlg::~TMainDlg() = default;

bool TMainDlg::inputsInUseElsewhere() const {
    return m_lock && m_lock->heldElsewhere();
}

void TMainDlg::FormCreate() {
    lockInputs();
    // Told as it stands before the restore's calculation saves.
    m_backupPlan = FileAccess::backupPlan(CalculatorStateFile::FileName);
    CalculatorInputs restored = inputs();
    // A restore that fails counts as not read whole, so the next save keeps the file.
    m_stateFile.read = FileRead::Partial;
    try {
        m_stateFile.read = CalculatorStateFile::restore(restored, CalculatorStateFile::FileName);
    } catch (const AppError&) {
        showInputs(restored);
        throw;
    }
    if (m_stateFile.read == FileRead::Absent) {
        return;
    }
    showInputs(restored);
    calculate();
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

// The figures of the year are at hand where it is chosen; results follow at the next calculation.
void TMainDlg::followYear() {
    const QString figures = BurdenYears::describe(chosenYear(), DecimalSeparator::current());
    ui->jahr->setToolTip(figures);
    ui->jahr->setAccessibleDescription(figures);
    followInputs();
}

void TMainDlg::btnStartClick() {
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
    if (inputsInUseElsewhere()) {
        return;
    }
    CalculatorStateFile::save(read, CalculatorStateFile::FileName, m_stateFile.nextSave());
    m_stateFile.saved = true;
}

void TMainDlg::followInputs() {
    const BurdenYear& rules = chosenYear();
    ui->grundsicherung->setEnabled(rules.standardRate.has_value());
    const bool incomes = !BurdenLimit::onStandardRate(rules, ui->grundsicherung->isChecked());
    ui->ed_jbl->setEnabled(incomes);
    ui->ed_jbl_partner->setEnabled(incomes && ui->partner->isChecked());
    ui->ed_jbl_kinder->setEnabled(incomes);
}

const BurdenYear& TMainDlg::chosenYear() const {
    return BurdenYears::all()[std::size_t(ui->jahr->currentIndex())];
}

CalculatorInputs TMainDlg::inputs() const {
    return {ui->ed_jbl->text(),    ui->partner->isChecked(),       ui->ed_jbl_partner->text(),
            ui->ed_kinder->text(), ui->ed_jbl_kinder->text(),      ui->chronisch->isChecked(),
            chosenYear(),          ui->grundsicherung->isChecked()};
}

void TMainDlg::showInputs(const CalculatorInputs& inputs) {
    StorableTextValidator::setUnmended(ui->ed_jbl, inputs.ownIncome);
    ui->partner->setChecked(inputs.partner);
    StorableTextValidator::setUnmended(ui->ed_jbl_partner, inputs.partnerIncome);
    StorableTextValidator::setUnmended(ui->ed_kinder, inputs.children);
    StorableTextValidator::setUnmended(ui->ed_jbl_kinder, inputs.childrenIncome);
    ui->chronisch->setChecked(inputs.chronic);
    ui->jahr->setCurrentIndex(int(inputs.rules.year - BurdenYears::first().year));
    ui->grundsicherung->setChecked(inputs.receivesBenefits);
    followInputs();
}
