#include "calculator/Main.h"

#include "calculator/BurdenLimit.h"
#include "calculator/CalculatorStateFile.h"
#include "infotexts/InfoText.h"
#include "platform/core/FileAccess.h"
#include "platform/core/IntegerConversion.h"
#include "platform/forms/AccessibleNames.h"
#include "platform/forms/Anchoring.h"
#include "platform/forms/ColorValue.h"
#include "platform/forms/EventGuard.h"
#include "platform/forms/LabelAutoSize.h"
#include "platform/forms/PixelFonts.h"
#include "platform/forms/StorableTextValidator.h"
#include "resources/AppIcon.h"
#include "ui_Main.h"

#include <QKeyEvent>

#include <limits>

namespace {

constexpr QSize DesignClientSize(782, 477);
constexpr QSize MinimumOuterSize(710, 504);

// Keys that move or delete rather than type a character, even where they carry a text. The
// clipboard and undo shortcuts are typed control characters, which the digit filter discards.
bool isEditingKey(const QKeyEvent* event) {
    return event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab ||
           event->key() == Qt::Key_Delete;
}

bool isTypedCharacter(const QKeyEvent* event) {
    return !event->text().isEmpty() && !isEditingKey(event);
}

bool isDigit(const QString& text) {
    return text.size() == 1 && text[0] >= u'0' && text[0] <= u'9';
}

} // namespace

TMainDlg::TMainDlg(QWidget* parent)
    : Form(parent)
    , ui(std::make_unique<Ui::TMainDlg>()) {
    ui->setupUi(this);
    PixelFonts::applyFormProperties(this);
    applyLook();
    Anchoring::applyFormProperties(this);
    AccessibleNames::assign(this);

    for (QLineEdit* field : inputFields()) {
        // Text set by the program or pasted is never cut; only typing is limited.
        field->setMaxLength(std::numeric_limits<int>::max());
        // Every text is saved as a line of the state file: pasted line breaks must not split it.
        field->setValidator(new StorableTextValidator(field));
        field->installEventFilter(this);
    }
    ui->partner->installEventFilter(this);
    EventGuard::connect(ui->btnStart, &QPushButton::clicked, this,
                        [this](bool) { btnStartClick(); });
    EventGuard::connect(ui->btnCancel, &QPushButton::clicked, this,
                        [this](bool) { btnCancelClick(); });
    EventGuard::connect(ui->btnPrint, &QPushButton::clicked, this,
                        [this](bool) { btnPrintClick(); });

    runFormCreate([this] { FormCreate(); });
}

TMainDlg::~TMainDlg() = default;

void TMainDlg::FormCreate() {
    const QString path = CalculatorStateFile::name();
    if (!FileAccess::isFile(path)) {
        return;
    }
    const CalculatorStateFile::Restored restored =
        CalculatorStateFile::restore(FileAccess::readAll(path), inputs());
    showInputs(restored.inputs);
    if (restored.failure) {
        throw *restored.failure;
    }
    calculate();
}

void TMainDlg::FormShow() {
    centreOnScreen();
    keepMinimumOuterSize();
    InfoText::load(*ui->Edit, QStringLiteral("zuzahlungrtf"));
}

void TMainDlg::FormResize() {
    ui->Edit->viewport()->update();
}

bool TMainDlg::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ui->partner) {
        return filterPartnerEvent(event);
    }
    if (event->type() != QEvent::KeyPress) {
        return false;
    }
    bool admitted = true;
    EventGuard::run(this, [&] {
        admitted = ed_jblKeyPress(static_cast<QLineEdit*>(watched), static_cast<QKeyEvent*>(event));
    });
    return !admitted;
}

bool TMainDlg::ed_jblKeyPress(QLineEdit* field, const QKeyEvent* event) const {
    if (!isTypedCharacter(event) || event->key() == Qt::Key_Backspace) {
        return true;
    }
    if (!isDigit(event->text())) {
        return false;
    }
    return field->text().size() - field->selectedText().size() < typingLimitOf(field);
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
    followPartner();
}

void TMainDlg::partnerKeyUp() {
    followPartner();
}

void TMainDlg::partnerExit() {
    followPartner();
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

// Every conversion runs before the first output changes, in the order children count, own
// income, partner income, children's income, so a failing field leaves outputs and file as
// they were and the message quotes the first field that fails.
void TMainDlg::calculate() {
    Household household;
    household.partner = ui->partner->isChecked();
    household.children = IntegerConversion::toInt32(ui->ed_kinder->text());
    household.chronic = ui->chronisch->isChecked();
    household.ownIncome = IntegerConversion::toInt32(ui->ed_jbl->text());
    if (household.partner) {
        household.partnerIncome = IntegerConversion::toInt32(ui->ed_jbl_partner->text());
    }
    household.childrenIncome = IntegerConversion::toInt32(ui->ed_jbl_kinder->text());

    const BurdenLimit result = BurdenLimit::of(household);
    ui->freibetrag->setText(QString::number(result.allowance));
    ui->betrag->setText(QString::number(result.limit));
    CalculatorStateFile::save(CalculatorStateFile::name(), inputs());
}

void TMainDlg::followPartner() {
    ui->ed_jbl_partner->setEnabled(ui->partner->isChecked());
}

CalculatorInputs TMainDlg::inputs() const {
    return {ui->ed_jbl->text(),    ui->partner->isChecked(),  ui->ed_jbl_partner->text(),
            ui->ed_kinder->text(), ui->ed_jbl_kinder->text(), ui->chronisch->isChecked()};
}

void TMainDlg::showInputs(const CalculatorInputs& inputs) {
    StorableTextValidator::setUnmended(ui->ed_jbl, inputs.ownIncome);
    ui->partner->setChecked(inputs.partner);
    followPartner();
    StorableTextValidator::setUnmended(ui->ed_jbl_partner, inputs.partnerIncome);
    StorableTextValidator::setUnmended(ui->ed_kinder, inputs.children);
    StorableTextValidator::setUnmended(ui->ed_jbl_kinder, inputs.childrenIncome);
    ui->chronisch->setChecked(inputs.chronic);
}

QList<QLineEdit*> TMainDlg::inputFields() const {
    return {ui->ed_jbl, ui->ed_jbl_partner, ui->ed_kinder, ui->ed_jbl_kinder};
}

int TMainDlg::typingLimitOf(const QLineEdit* field) const {
    return field == ui->ed_kinder ? 2 : field == ui->ed_jbl_kinder ? 6 : 7;
}

void TMainDlg::applyLook() {
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinMaxButtonsHint |
                   Qt::WindowCloseButtonHint);

    QPalette background = palette();
    background.setColor(QPalette::Window, ColorValue::resolve(ColorValue::DialogBackground));
    setPalette(background);
    setAutoFillBackground(true);
    setWindowIcon(AppIcon::icon());
    for (QLabel* label : findChildren<QLabel*>()) {
        LabelAutoSize::enable(label);
    }
}

// Qt bounds the client area, so the frame comes off the minimum outer size. Where the frame is
// thinner than the one the design was made for, the minimum keeps the designed client height
// rather than growing the dialog.
void TMainDlg::keepMinimumOuterSize() {
    const QSize frame = frameGeometry().size() - geometry().size();
    setMinimumSize((MinimumOuterSize - frame).boundedTo(DesignClientSize));
}
