#include "ledger/liste.h"

#include "calculator/CalculatorStateFile.h"
#include "calculator/SavedBurdenLimit.h"
#include "exemption/Antrag.h"
#include "exemption/ApplicantFile.h"
#include "exemption/ApplicationHousehold.h"
#include "infotexts/InfoText.h"
#include "ledger/BurdenProgress.h"
#include "ledger/FeeKeyFilter.h"
#include "ledger/FeeTotal.h"
#include "ledger/GridPrinter.h"
#include "ledger/LedgerCellDrawing.h"
#include "ledger/LedgerFile.h"
#include "ledger/WordExport.h"
#include "platform/core/AppError.h"
#include "platform/core/Clock.h"
#include "platform/core/DecimalAmount.h"
#include "platform/core/DecimalSeparator.h"
#include "platform/core/FileLock.h"
#include "platform/core/MoneyText.h"
#include "platform/core/Seam.h"
#include "platform/forms/Anchoring.h"
#include "platform/forms/ErrorDialog.h"
#include "platform/forms/EventGuard.h"
#include "platform/forms/MessageDialogs.h"
#include "platform/forms/StorableTextValidator.h"
#include "ui_liste.h"

#include <QCompleter>
#include <QLabel>
#include <QLineEdit>
#include <QStringListModel>

#include <algorithm>
#include <utility>

namespace {

// Added for the vertical scroll bar and kept free beside the columns when fitting them.
constexpr int ScrollBarAllowance = 15;
// However little a panel's controls need, the splitter leaves it this wide.
constexpr int NarrowestPanel = 30;

// A row's number "12." becomes the next one, "13.", in the string's own buffer.
void countUp(QString& number) {
    QChar* digits = number.data();
    qsizetype digit = number.size() - 2;
    for (; digit >= 0 && digits[digit] == u'9'; --digit) {
        digits[digit] = u'0';
    }
    if (digit < 0) {
        number.prepend(u'1');
    } else {
        digits[digit] = QChar(digits[digit].unicode() + 1);
    }
}

// What the columns beside the purpose column take of the grid's width; that column gets the rest.
int widthBesidePurpose(const StringGrid& grid) {
    int width = 0;
    for (int column = 0; column < grid.columnCount(); ++column) {
        if (column != TListDlg::PurposeColumn) {
            width += grid.colWidth(column);
        }
    }
    return width;
}

const QString PersonHeader = QStringLiteral("Person");

// The first names of the household as the application names it; none where its file cannot be
// read. Only read: the application keeps its file.
QStringList householdNames(const std::optional<SavedBurdenLimit::Inputs>& saved) {
    Applicant applicant;
    try {
        ApplicantFile::restore(applicant, ApplicantFile::FileName);
    } catch (const AppError&) {
        return {};
    }
    QStringList names;
    for (const HouseholdMember& person :
         ApplicationHousehold::persons(applicant, ApplicationHousehold::countedBy(saved))) {
        // A member without a first name yet would be offered the applicant's surname.
        const QString name = person.firstName.trimmed();
        if (!name.isEmpty() && !names.contains(name)) {
            names.append(name);
        }
    }
    return names;
}

bool isBlank(QStringView text) {
    return text.trimmed().isEmpty();
}

} // namespace

TListDlg::TListDlg(QWidget* parent)
    : Form(parent)
    , ui(std::make_unique<Ui::TListDlg>()) {
    ui->setupUi(this);
    // The cells are saved scrambled: only what a scrambled line can hold may be typed in.
    ui->DataGrid->setCellValidator(
        new StorableTextValidator(StorableTextValidator::Storage::ScrambledLine, ui->DataGrid));
    m_total = new FeeTotal(*ui->DataGrid, {DateColumn, PurposeColumn, FeeColumn}, this);
    placePanels();
    setUpForm();
    connectHandlers();
    m_savedInputs = SavedBurdenLimit::readInputs(CalculatorStateFile::FileName);
    ui->barBurdenLimit->setRange(0, BurdenProgress::FullShare);
    ui->lblBurdenLimit->setToolTipMaker([this] {
        return BurdenProgress::toolTip(m_savedInputs, m_total->years(), Seam<Clock>::get().today(),
                                       DecimalSeparator::current());
    });
    showBurdenProgress();
    runFormCreate([this] { FormCreate(); });
    keepPanelsWhole();
    if (!m_ledgerFile.settled.isEmpty()) {
        ErrorDialog::show(this, m_ledgerFile.settled);
    }
    if (m_ledgerFile.read == FileRead::Partial) {
        rememberLedgerAsRead();
        const QString& name = LedgerFile::FileName;
        ErrorDialog::show(
            this, FileAccess::notReadWholeNotice(
                      name, FileAccess::Keeping::OnceChanged, QStringLiteral("beim Schließen"),
                      QStringLiteral("die Zuzahlungen"), FileAccess::backupPlan(name)));
    }
}

// A ledger that could not read its file whole leaves it as it is until the user changes the grid,
// so that closing it again and again cannot push what the file holds out of the backups.
void TListDlg::rememberLedgerAsRead() {
    try {
        m_ledgerFile.rememberAsRead(LedgerFile::linesOf(*ui->DataGrid));
    } catch (const AppError&) {
        // A grid that cannot be saved as it stands is saved at no closing.
    }
}

TListDlg::~TListDlg() = default;

bool TListDlg::ledgerRefused() const {
    return m_lock && m_lock->refused();
}

// The panels keep their designed widths, the left one aligned left: the right one takes what
// the dialog grows by.
void TListDlg::placePanels() {
    ui->Splitter->setStretchFactor(0, 0);
    ui->Splitter->setStretchFactor(1, 1);
    ui->Splitter->setSizes({ui->Panel1->width(), ui->Panel2->width()});
}

// The splitter stops where a panel's controls would be cut or run into each other: the caption of
// the total however far a large total has moved it, and the grid while the purpose column, which
// takes what the others leave, still shows its header.
void TListDlg::keepPanelsWhole() {
    StringGrid& grid = *ui->DataGrid;
    const int others = widthBesidePurpose(grid) + 2 * ScrollBarAllowance;
    const int header = grid.fontMetrics().horizontalAdvance(grid.cell(PurposeColumn, 0));
    // Where the ledger's file brought more columns than fit, the grid asks for no more than it has.
    grid.setMinimumWidth(qMin(grid.width(), others + LedgerCellDrawing::TextOffset + header +
                                                LedgerCellDrawing::RightTextMargin));
    Anchoring::keepMinimumWidth(ui->Panel1, NarrowestPanel);
    Anchoring::keepMinimumWidth(ui->Panel2, NarrowestPanel);
}

void TListDlg::connectHandlers() {
    ui->DataGrid->OnDrawCell = [this](int column, int row, const QRect& rect,
                                      StringGrid::DrawStates state, QPainter& canvas) {
        DataGridDrawCell(ui->DataGrid, column, row, rect, state, canvas);
    };
    ui->DataGrid->OnKeyDown = [this](int& key, Qt::KeyboardModifiers shift) {
        DataGridKeyDown(ui->DataGrid, key, shift);
    };
    ui->DataGrid->OnKeyPress = [this](QChar& key) { DataGridKeyPress(ui->DataGrid, key); };
    ui->DataGrid->OnSelectCell = [this](int column, int row) {
        DataGridSelectCell(ui->DataGrid, column, row);
    };

    EventGuard::connect(m_total, &FeeTotal::changed, this, [this] { showTotal(); });
    EventGuard::connect(ui->Splitter, &QSplitter::splitterMoved, this,
                        [this](auto&&...) { SplitterMoved(); });
    EventGuard::connect(ui->OKBtn, &QPushButton::clicked, this, [this](auto&&...) { done(1); });
    const std::pair<QPushButton*, void (TListDlg::*)()> clickHandlers[] = {
        {ui->btnAdd, &TListDlg::btnAddClick},
        {ui->btnDel, &TListDlg::btnDelClick},
        {ui->btnUp, &TListDlg::btnUpClick},
        {ui->btnDown, &TListDlg::btnDownClick},
        {ui->btnPrint, &TListDlg::btnPrintClick},
        {ui->btnWord, &TListDlg::btnWordClick},
        {ui->btnAntrag, &TListDlg::applyForExemption},
        {ui->Button1, &TListDlg::Button1Click},
    };
    EventGuard::connect(ui->personen, &QCheckBox::clicked, this,
                        [this](bool shown) { showPersonColumn(shown); });
    for (const auto& [button, handler] : clickHandlers) {
        EventGuard::connect(button, &QPushButton::clicked, this,
                            [this, handler = handler](auto&&...) { (this->*handler)(); });
    }
}

void TListDlg::FormCreate() {
    InitGridHeader();
    NumberRows();
    FitColumns();
    lockLedger();
    LoadLedger();
    followPersonColumn();
    // Without a file the total announced nothing yet, and the label still holds its design text.
    showTotal();
    FLastRow = FLastCol = 0;
}

void TListDlg::FormShow() {
    InfoText::load(*ui->Edit, QStringLiteral("katalogrtf"));
}

// A closed ledger leaves its file to other windows.
void TListDlg::FormClose() {
    if (ledgerRefused()) {
        return; // nothing was loaded, so nothing may be saved over the file it was refused
    }
    m_closingSave.run(this, [this] { SaveLedger(); });
    m_lock.reset();
}

// Held while the dialog is open, so that a second copy of the program cannot open the same ledger
// and overwrite what this one saves.
void TListDlg::lockLedger() {
    m_lock = std::make_unique<FileLock>(LedgerFile::FileName);
    m_lock->take(QStringLiteral("Die Zuzahlungen (%1) sind").arg(LedgerFile::FileName));
}

void TListDlg::FormResize() {
    FitColumns();
}

void TListDlg::SplitterMoved() {
    FitColumns();
    ui->Edit->viewport()->repaint();
}

void TListDlg::InitGridHeader() {
    ui->DataGrid->setColWidth(0, 25);
    ui->DataGrid->setColWidth(1, 60);
    ui->DataGrid->setColWidth(2, 50);
    ui->DataGrid->setColWidth(3, 100);
    ui->DataGrid->setCell(0, 0, QStringLiteral("Nr."));
    ui->DataGrid->setCell(1, 0, QStringLiteral("Datum"));
    ui->DataGrid->setCell(2, 0, QStringLiteral("Zuzahlung für"));
    ui->DataGrid->setCell(3, 0, QStringLiteral("Gebühr"));
}

// Only the numbers that differ are written, from one string counted up in place: after "+" that is
// one row, after "-" the rows below, and no number costs an allocation.
void TListDlg::NumberRows() {
    StringGrid& grid = *ui->DataGrid;
    QString number = QStringLiteral("1.");
    for (int row = 1; row < grid.rowCount(); ++row, countUp(number)) {
        if (grid.text(0, row) != number) {
            grid.setCell(0, row, number);
        }
    }
    grid.repaintAll();
}

void TListDlg::FitColumns() {
    int others = widthBesidePurpose(*ui->DataGrid);
    if (ui->DataGrid->verticalScrollBarShown()) {
        others += ScrollBarAllowance;
    }
    ui->DataGrid->setColWidth(PurposeColumn,
                              ui->DataGrid->outerWidth() - others - ScrollBarAllowance);
}

void TListDlg::LoadLedger() {
    // A save cut off is settled first, under the ledger's lock, so that the grid gets a whole
    // version.
    m_ledgerFile.settled = FileAccess::settleInterruptedSave(LedgerFile::FileName);
    // A load that fails counts as not read whole, so the first save keeps the file.
    m_ledgerFile.read = FileRead::Partial;
    m_ledgerFile.read = LedgerFile::LoadGridFromFile(*ui->DataGrid, LedgerFile::FileName);
}

void TListDlg::SaveLedger() {
    LedgerFile::SaveGridToFile(*ui->DataGrid, LedgerFile::FileName, m_ledgerFile);
}

void TListDlg::DataGridDrawCell(QObject*, int column, int row, const QRect& rect,
                                StringGrid::DrawStates state, QPainter& canvas) {
    LedgerCellDrawing::draw(canvas, rect, ui->DataGrid->cell(column, row), row, state,
                            column == 0 || column == FeeColumn, palette());
}

// Enter moves on along the row, and from the last column to the start of the next row; these
// are two moves, so the fee cell of the next row is passed through.
void TListDlg::DataGridKeyDown(QObject*, int& key, Qt::KeyboardModifiers) {
    if (key != Qt::Key_Return && key != Qt::Key_Enter) {
        return;
    }
    const int lastColumn = ui->DataGrid->columnCount() - 1;
    const int lastRow = ui->DataGrid->rowCount() - 1;
    if (ui->DataGrid->currentColumn() != lastColumn) {
        ui->DataGrid->setCurrentColumn(ui->DataGrid->currentColumn() + 1);
        return;
    }
    ui->DataGrid->setCurrentRow(
        ui->DataGrid->currentRow() != lastRow ? ui->DataGrid->currentRow() + 1 : 1);
    ui->DataGrid->setCurrentColumn(1);
}

bool TListDlg::hasPersonColumn() const {
    const StringGrid& grid = *ui->DataGrid;
    return grid.columnCount() == PersonColumn + 1 && grid.cell(PersonColumn, 0) == PersonHeader;
}

void TListDlg::followPersonColumn() {
    const bool shown = hasPersonColumn();
    ui->personen->setChecked(shown);
    ui->personen->setEnabled(shown || ui->DataGrid->columnCount() == PersonColumn);
}

// The column comes empty; taken away with what it holds only after a clear yes.
void TListDlg::showPersonColumn(bool shown) {
    StringGrid& grid = *ui->DataGrid;
    if (shown && grid.columnCount() == PersonColumn) {
        // A ledger its file could not hold would not open again.
        if (qint64(PersonColumn + 1) * grid.rowCount() > LedgerFile::MaxCells) {
            followPersonColumn();
            throw AppError::limit(QStringLiteral("Die Spalte „Person“ passt nicht mehr in die "
                                                 "Tabelle: Sie hat %1 Zeilen, mit der Spalte "
                                                 "wären es mehr als %2 Zellen")
                                      .arg(grid.rowCount())
                                      .arg(LedgerFile::MaxCells));
        }
        grid.setColumnCount(PersonColumn + 1);
        grid.setCell(PersonColumn, 0, PersonHeader);
    } else if (!shown && hasPersonColumn()) {
        bool empty = true;
        for (int row = 1; row < grid.rowCount() && empty; ++row) {
            empty = isBlank(grid.text(PersonColumn, row));
        }
        if (empty || Seam<MessageDialogs>::get().question(
                         this, QStringLiteral("Bestätigung"),
                         QStringLiteral("Die Spalte „Person“ mit ihren Einträgen entfernen?")) ==
                         MessageDialogs::Answer::Yes) {
            grid.setColumnCount(PersonColumn);
        }
    }
    followPersonColumn();
    FitColumns();
    keepPanelsWhole();
}

// The household's names are offered as the user types a person. A fee takes what any fee the total
// keeps to the cent needs (16 digits, the separator, two decimals) and a thousands point, which
// the fee's filter drops once the separator comes; so no paste by key makes the ledger recount
// fee after ever longer fee.
void TListDlg::fitEditorTo(int column) {
    constexpr int FeeTypingLimit = 20;
    QLineEdit& editor = *ui->DataGrid->cellEditor();
    const bool person = column == PersonColumn && hasPersonColumn();
    if (person && !m_names) {
        m_names = new QCompleter(new QStringListModel(this), this);
        m_names->setCaseSensitivity(Qt::CaseInsensitive);
        offerHouseholdNames();
    }
    editor.setCompleter(person ? m_names : nullptr);
    editor.setProperty("typingLimit", column == FeeColumn ? QVariant(FeeTypingLimit) : QVariant());
}

// Only the fee column filters what is typed.
void TListDlg::DataGridKeyPress(QObject*, QChar& key) {
    if (ui->DataGrid->currentColumn() == FeeColumn) {
        FeeKeyFilter::apply(key, *ui->DataGrid->cellEditor(), DecimalSeparator::current());
    }
}

// The fee of the cell being left is rewritten with two decimals; a fee that is not a number
// keeps the user in its cell.
void TListDlg::DataGridSelectCell(QObject*, int column, int row) {
    if (row == FLastRow && column == FLastCol) {
        return;
    }
    const bool inside = FLastCol < ui->DataGrid->columnCount() && FLastRow >= 0 &&
                        FLastRow < ui->DataGrid->rowCount();
    if (FLastCol == FeeColumn && inside) {
        const QString text = ui->DataGrid->cell(FLastCol, FLastRow);
        if (!text.isEmpty()) {
            ui->DataGrid->setCell(FLastCol, FLastRow,
                                  DecimalAmount::format(DecimalAmount::parse(text)));
        }
    }
    FLastCol = column;
    FLastRow = row;
    fitEditorTo(column);
}

void TListDlg::showTotal() {
    ui->lblAllPrices->setText(MoneyText::ofAmount(m_total->value(), DecimalSeparator::current(),
                                                  MoneyText::Grouping::None));
    showBurdenProgress();
}

// The limit is a year's, the calculator's or the current one: only the fees of the rows dated in
// it count toward it.
void TListDlg::showBurdenProgress() {
    const BurdenProgress::Progress progress = BurdenProgress::of(
        m_savedInputs, m_total->years(), Seam<Clock>::get().today(), DecimalSeparator::current());
    ui->lblBurdenLimit->setText(progress.text);
    ui->barBurdenLimit->setValue(progress.share.value_or(0));
    ui->barBurdenLimit->setVisible(progress.share.has_value());
}

namespace {

bool trimmedAway(QChar character) {
    return character == u' ' || character.category() == QChar::Other_Control;
}

// The number in column 0 does not count.
bool rowIsEmpty(const CellGrid& grid, int row) {
    for (int column = 1; column < grid.columnCount(); ++column) {
        const QString text = grid.cell(column, row);
        if (!std::all_of(text.cbegin(), text.cend(), trimmedAway)) {
            return false;
        }
    }
    return true;
}

} // namespace

// The new row's data cells are selected, so its fee cell becomes current without a move. The
// ledger grows no further than its file can hold.
void TListDlg::btnAddClick() {
    StringGrid& grid = *ui->DataGrid;
    if (qint64(grid.columnCount()) * (grid.rowCount() + 1) > LedgerFile::MaxCells) {
        throw AppError::limit(QStringLiteral("Es kann keine Zeile mehr hinzugefügt werden: "
                                             "Die Tabelle hat %1 Zeilen zu %2 Spalten, "
                                             "möglich sind höchstens %3 Zellen")
                                  .arg(grid.rowCount())
                                  .arg(grid.columnCount())
                                  .arg(LedgerFile::MaxCells));
    }
    grid.setRowCount(grid.rowCount() + 1);
    NumberRows();
    FitColumns();
    const int added = grid.rowCount() - 1;
    grid.setSelection({1, added, grid.columnCount() - 1, added});
}

// Only a clear yes deletes a row that holds anything: "Nein", Escape and the close box keep it.
void TListDlg::btnDelClick() {
    StringGrid& grid = *ui->DataGrid;
    const int row = grid.currentRow();
    if (!rowIsEmpty(grid, row) &&
        Seam<MessageDialogs>::get().question(
            this, QStringLiteral("Bestätigung"),
            QStringLiteral("Zeile %1 wirklich löschen?").arg(row)) != MessageDialogs::Answer::Yes) {
        return;
    }
    DeleteGridRow(row, grid);
    grid.setCurrentRow(grid.currentRow() == grid.rowCount() - 1 ? qMax(row - 1, 1) : row);
    const int current = grid.currentRow();
    grid.setSelection({1, current, grid.columnCount() - 1, current});
    NumberRows();
    FitColumns();
}

// The numbers travel with their rows until the next add or delete renumbers them.
void TListDlg::btnUpClick() {
    StringGrid& grid = *ui->DataGrid;
    const int row = grid.currentRow();
    if (row > 1) {
        SwapGridRows(grid, row, row - 1);
        grid.setCurrentRow(row - 1);
    }
}

void TListDlg::btnDownClick() {
    StringGrid& grid = *ui->DataGrid;
    const int row = grid.currentRow();
    if (row < grid.rowCount() - 1) {
        SwapGridRows(grid, row, row + 1);
        grid.setCurrentRow(row + 1);
    }
}

void TListDlg::DeleteGridRow(qint32 row, StringGrid& grid) {
    grid.setCurrentRow(row);
    if (grid.rowCount() <= 2) {
        grid.setRowTexts(row, {grid.cell(0, row)});
    } else if (grid.currentRow() == grid.rowCount() - 1) {
        grid.setRowCount(grid.rowCount() - 1);
    } else {
        grid.removeRow(row);
    }
}

void TListDlg::SwapGridRows(StringGrid& grid, qint32 a, qint32 b) {
    const QStringList held = grid.rowTexts(a);
    grid.setRowTexts(a, grid.rowTexts(b));
    grid.setRowTexts(b, held);
}

void TListDlg::btnPrintClick() {
    PrintGrid(*ui->DataGrid, QStringLiteral("Bisherige Zuzahlungen"), QPageLayout::Portrait);
}

// One export at a time: a click while one runs is not kept for later.
void TListDlg::btnWordClick() {
    if (m_wordExport) {
        return;
    }
    m_wordExport = new WordExport(ui->DataGrid->cells(), this);
    connect(m_wordExport, &WordExport::ended, this, [this] { m_wordExport = nullptr; });
}

// The application takes the fees as the line counts them and knows no grid: it reads a row's
// texts only for the statement, while the ledger waits for it.
void TListDlg::applyForExemption() {
    const StringGrid& grid = *ui->DataGrid;
    TAntragDlg dialog({m_total->years(),
                       [this, &grid](int row) {
                           return Receipt{grid.cell(DateColumn, row), grid.cell(PurposeColumn, row),
                                          grid.cell(FeeColumn, row),
                                          hasPersonColumn() ? grid.cell(PersonColumn, row)
                                                            : QString()};
                       }},
                      this);
    dialog.exec();
    // The household may have got its names there.
    if (m_names) {
        offerHouseholdNames();
    }
}

void TListDlg::offerHouseholdNames() {
    static_cast<QStringListModel*>(m_names->model())->setStringList(householdNames(m_savedInputs));
}

void TListDlg::Button1Click() {
    InfoText::print(*ui->Edit);
}
