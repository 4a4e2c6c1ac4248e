/*
 * Runs the dialog in which the user enters a year's three figures. The constructor fills texts and
 * fields from the known years; after that only the year itself, the one before it and the keep
 * function are needed. A click on OK passes through entered, confirmed and m_keep in turn, and the
 * dialog closes only when all three have succeeded. field links each Figure to its edit, so the
 * steps can loop over OwnFigures::All.
 */
#include "calculator/Werte.h"

#include "calculator/OwnFigures.h"
#include "calculator/OwnYearsFile.h"
#include "platform/core/AppError.h"
#include "platform/core/DecimalSeparator.h"
#include "platform/core/MoneyText.h"
#include "platform/core/Seam.h"
#include "platform/forms/DigitFilter.h"
#include "platform/forms/EventGuard.h"
#include "platform/forms/KeyPressHook.h"
#include "platform/forms/MessageDialogs.h"
#include "ui_Werte.h"

using OwnFigures::Figure;

// known is used only while constructing and need not outlive the call. m_before must be set before
// setUpField runs, which shows its figures as placeholders.
TWerteDlg::TWerteDlg(int year, const KnownYears& known, Keep keep, QWidget* parent)
    : Form(parent)
    , ui(std::make_unique<Ui::TWerteDlg>())
    , m_year(year)
    , m_before(known.latestBefore(year))
    , m_keep(std::move(keep)) {
    ui->setupUi(this);
    setUpForm();
    const BurdenYear current = known.of(year);
    showTexts(current);
    for (const Figure figure : OwnFigures::All) {
        setUpField(figure, current);
    }
    EventGuard::connect(ui->btnOK, &QPushButton::clicked, this, [this](bool) { btnOKClick(); });
    EventGuard::connect(ui->btnCancel, &QPushButton::clicked, this, [this](bool) { reject(); });
}

// Defined here, where Ui::TWerteDlg is complete, as unique_ptr needs the full type to delete it.
TWerteDlg::~TWerteDlg() = default;

// Where the figures are found, and how they are marked once entered.
void TWerteDlg::showTexts(const BurdenYear& current) {
    const QString named = QString::number(m_year);
    setWindowTitle(QStringLiteral("Werte für %1 eintragen").arg(named));
    // The closing arg belongs to the last literal alone, so the text from missingText is not
    // searched for place markers.
    ui->Label1->setText(
        (current.source == BurdenYear::Source::Own
             ? QStringLiteral("Ihre eigenen Werte für %1.").arg(named)
             : BurdenYears::missingText(m_year)) +
        QStringLiteral(" Ihre Krankenkasse nennt sie in ihrem Schreiben zur Befreiung von "
                       "Zuzahlungen oder auf ihrer Internetseite unter „Belastungsgrenze %1“. "
                       "Bitte in ganzen Euro eintragen.")
            .arg(named));
    // No figures are entered yet, so yearText gets a year of source Own with amounts of 0, just
    // for the wording it gives such a year.
    ui->Label8->setText(
        QStringLiteral("Die Werte werden in der Datei %1 gespeichert und überall, "
                       "wo mit ihnen gerechnet wird, als „%2“ gekennzeichnet.")
            .arg(OwnYearsFile::FileName, BurdenYears::yearText(OwnFigures::yearOf(m_year, {}))));
}

// Digits only, and Enter for "Übernehmen"; the year before's figure shows while the field is
// empty, the user's own as its text.
void TWerteDlg::setUpField(Figure figure, const BurdenYear& current) {
    QLineEdit* edit = field(figure);
    KeyPressHook::install(edit, [](QChar& key) {
        if (key != u'\r') {
            DigitFilter::apply(key);
        }
    });
    edit->setToolTip(QStringLiteral("%1 %2: steht im Schreiben Ihrer Krankenkasse zur Befreiung "
                                    "von Zuzahlungen oder auf ihrer Internetseite unter "
                                    "„Belastungsgrenze %2“.")
                         .arg(OwnFigures::nameOf(figure), QString::number(m_year)));
    // Only a hint such as "2026: 9756": the field's text stays empty, so leaving it untouched is
    // refused by entered and does not take over the old figure.
    edit->setPlaceholderText(
        QStringLiteral("%1: %2").arg(m_before.year).arg(OwnFigures::amountOf(m_before, figure)));
    if (current.source == BurdenYear::Source::Own) {
        edit->setText(QString::number(OwnFigures::amountOf(current, figure)));
    }
}

// A Figure added to All needs its case here, as the callers use the pointer without a check.
QLineEdit* TWerteDlg::field(Figure figure) const {
    switch (figure) {
    case Figure::PartnerAllowance:
        return ui->ed_ehepartner;
    case Figure::ChildAllowance:
        return ui->ed_kind;
    case Figure::StandardRate:
        return ui->ed_regelbedarf;
    }
    return nullptr;
}

// entered throws on an unusable field, and m_keep may throw when it cannot save. Either way accept
// is not reached and the entries stay on screen for another try; so accept must remain the last
// step.
void TWerteDlg::btnOKClick() {
    const BurdenYear figures = entered();
    if (!confirmed(figures)) {
        return;
    }
    m_keep(figures);
    accept();
}

// Applies the same figureOf as the reading of the file, so what passes here can be read back.
// Typing digits alone does not ensure that: an empty field, "0" or "0563" is refused. The check
// stops at the first such field in the order of All.
BurdenYear TWerteDlg::entered() const {
    OwnFigures::Amounts amounts = {};
    for (std::size_t at = 0; at < amounts.size(); ++at) {
        const Figure figure = OwnFigures::All[at];
        QLineEdit* edit = field(figure);
        const std::optional<qint32> amount = OwnYearsFile::figureOf(edit->text());
        if (!amount) {
            // Has to precede the throw; with the text selected, the next key typed replaces it.
            edit->setFocus();
            edit->selectAll();
            throw AppError::conversion(
                QStringLiteral("Der %1 ist in ganzen Euro einzutragen, von 1 bis %2")
                    .arg(OwnFigures::nameOf(figure),
                         MoneyText::ofEuros(OwnYearsFile::MaxFigure, DecimalSeparator::current())));
        }
        amounts[at] = *amount;
    }
    return OwnFigures::yearOf(m_year, amounts);
}

// A figure far from the year before is more often mistyped than true: only a clear yes keeps it.
bool TWerteDlg::confirmed(const BurdenYear& figures) {
    // Without doubts the question is skipped and the figures count as confirmed.
    const QStringList doubts = OwnFigures::doubts(figures, m_before, DecimalSeparator::current());
    return doubts.isEmpty() ||
           Seam<MessageDialogs>::get().question(
               this, QStringLiteral("Bestätigung"),
               doubts.join(u'\n') +
                   QStringLiteral("\n\nSind die Werte für %1 so richtig?").arg(m_year)) ==
               MessageDialogs::Answer::Yes;
}
