#include "ledger/liste.h"

#include "ledger/LedgerFile.h"
#include "ledger/WordExport.h"
#include "ledger/ui_liste.h"
#include "platform/core/DecimalAmount.h"
#include "platform/core/DecimalSeparator.h"
#include "platform/core/Seam.h"
#include "platform/forms/AccessibleNames.h"
#include "platform/forms/Anchoring.h"
#include "platform/forms/BusyCursor.h"
#include "platform/forms/ColorValue.h"
#include "platform/forms/EventGuard.h"
#include "platform/forms/MessageDialogs.h"
#include "platform/forms/PixelFonts.h"
#include "resources/AppIcon.h"

#include <QLabel>
#include <QPainter>
#include <QShowEvent>

#include <algorithm>
#include <array>

namespace {

// Alignment kinds of a cell and the text-drawing codes they stand for.
enum class CellAlignment { Left, Right, Centre };
constexpr std::array<quint16, 3> AlignmentCodes = {0, 2, 1};

constexpr quint16 codeOf(CellAlignment alignment) {
    return AlignmentCodes[std::size_t(alignment)];
}

constexpr int TextOffset = 2;
constexpr int RightTextMargin = 3;
// Added for the vertical scroll bar and kept free beside the columns when fitting them.
constexpr int ScrollBarAllowance = 15;

constexpr int DesignPanel2Width = 491;

// In the current directory, as the program keeps all its files.
const QString LedgerFileName = QStringLiteral("data.obm");

} // namespace

TListDlg::TListDlg(QWidget* parent)
    : Form(parent)
    , ui(std::make_unique<Ui::TListDlg>()) {
    ui->setupUi(this);
    PixelFonts::applyFormProperties(this);
    setWindowIcon(AppIcon::icon());
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setMinimumSize(size());
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ColorValue::resolve(ColorValue::DialogBackground));
    setPalette(colours);
    setAutoFillBackground(true);
    placePanels();
    setUpGrid();
    Anchoring::applyFormProperties(this);
    // Label1 keeps at least its designed width; the total is sized to its text.
    m_footLabels = {{ui->Label1, ui->Label1->geometry().right() + 1, ui->Label1->width()},
                    {ui->lblAllPrices, ui->lblAllPrices->geometry().right() + 1, 0}};
    ui->lblAllPrices->installEventFilter(this);
    ui->Label1->installEventFilter(this);
    keepFootLabelsRightEdges();
    AccessibleNames::assign(this);
    connectHandlers();
    runFormCreate([this] { FormCreate(); });
}

TListDlg::~TListDlg() = default;

void TListDlg::placePanels() {
    ui->Splitter->setStretchFactor(0, 0);
    ui->Splitter->setStretchFactor(1, 1);
    ui->Splitter->setSizes({ui->Panel1->width(), ui->Panel2->width()});
    ui->Splitter->handle(1)->setCursor(Qt::SplitHCursor);
}

void TListDlg::setUpGrid() {
    ui->DataGrid->setColumnCount(4);
    ui->DataGrid->setRowCount(5);
    ui->DataGrid->setCellColor(ColorValue::resolve(ColorValue::DialogBackground));
    ui->DataGrid->setFixedColor(ColorValue::resolve(ColorValue::ButtonFace));
    ui->DataGrid->setFrameShape(QFrame::Box);
    ui->DataGrid->setLineWidth(1);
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
    ui->DataGrid->OnSetEditText = [this](int column, int row, const QString& value) {
        DataGridSetEditText(ui->DataGrid, column, row, value);
    };

    EventGuard::connect(ui->Splitter, &QSplitter::splitterMoved, this,
                        [this](auto&&...) { SplitterMoved(); });
    EventGuard::connect(ui->OKBtn, &QPushButton::clicked, this, [this](auto&&...) { done(1); });
    EventGuard::connect(ui->btnAdd, &QPushButton::clicked, this,
                        [this](auto&&...) { btnAddClick(); });
    EventGuard::connect(ui->btnDel, &QPushButton::clicked, this,
                        [this](auto&&...) { btnDelClick(); });
    EventGuard::connect(ui->btnUp, &QPushButton::clicked, this,
                        [this](auto&&...) { btnUpClick(); });
    EventGuard::connect(ui->btnDown, &QPushButton::clicked, this,
                        [this](auto&&...) { btnDownClick(); });
    EventGuard::connect(ui->btnPrint, &QPushButton::clicked, this,
                        [this](auto&&...) { btnPrintClick(); });
    EventGuard::connect(ui->btnWord, &QPushButton::clicked, this,
                        [this](auto&&...) { btnWordClick(); });
    EventGuard::connect(ui->Button1, &QPushButton::clicked, this,
                        [this](auto&&...) { Button1Click(); });
}

void TListDlg::FormCreate() {
    InitGridHeader();
    NumberRows();
    FitColumns();
    LoadLedger();
    DataGridSetEditText(this, FeeColumn, 1, QString());
    FLastRow = FLastCol = 0;
}

void TListDlg::FormClose() {
    SaveLedger();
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

void TListDlg::NumberRows() {
    for (int row = 1; row < ui->DataGrid->rowCount(); ++row) {
        ui->DataGrid->setCell(0, row, QString::number(row) + u'.');
    }
    ui->DataGrid->repaintAll();
}

void TListDlg::FitColumns() {
    int others = 0;
    for (int column = 0; column < ui->DataGrid->columnCount(); ++column) {
        if (column != PurposeColumn) {
            others += ui->DataGrid->colWidth(column);
        }
    }
    if (ui->DataGrid->verticalScrollBarShown()) {
        others += ScrollBarAllowance;
    }
    ui->DataGrid->setColWidth(PurposeColumn,
                              ui->DataGrid->outerWidth() - others - ScrollBarAllowance);
}

void TListDlg::LoadLedger() {
    LoadGridFromFile(*ui->DataGrid, LedgerFileName);
}

void TListDlg::SaveLedger() {
    SaveGridToFile(*ui->DataGrid, LedgerFileName);
}

void TListDlg::DataGridDrawCell(QObject*, int column, int row, const QRect& rect,
                                StringGrid::DrawStates state, QPainter& canvas) {
    quint32 fill = ColorValue::White;
    if (state.testFlag(StringGrid::DrawState::Selected)) {
        fill = ColorValue::Desktop;
    } else if (state.testFlag(StringGrid::DrawState::Fixed)) {
        fill = ColorValue::ButtonFace;
    } else if (row % 2 == 1) {
        fill = ColorValue::InfoBackground;
    }
    const QColor fillColour = ColorValue::resolve(fill, palette());
    canvas.setBrush(fillColour);
    if (row > 0) {
        canvas.fillRect(rect, fillColour);
    }
    const QString text = ui->DataGrid->cell(column, row);
    canvas.save();
    canvas.setBackgroundMode(Qt::OpaqueMode);
    canvas.setBackground(fillColour);
    canvas.drawText(rect.left() + TextOffset,
                    rect.top() + TextOffset + canvas.fontMetrics().ascent(), text);
    canvas.restore();
    if (column == 0 || column == FeeColumn) {
        DrawCellAligned(canvas, rect, text, codeOf(CellAlignment::Right));
    }
}

void TListDlg::DrawCellAligned(QPainter& canvas, const QRect& rect, const QString& text,
                               quint16 alignment) {
    const int textWidth = canvas.fontMetrics().horizontalAdvance(text);
    int left = 0;
    switch (alignment) {
    case 0:
        left = rect.left() + TextOffset;
        break;
    case 1:
        left = rect.left() + (rect.width() - textWidth) / 2;
        break;
    case 2:
        left = rect.left() + rect.width() - textWidth - RightTextMargin;
        break;
    default:
        return;
    }
    canvas.save();
    canvas.setClipRect(rect, Qt::IntersectClip);
    canvas.fillRect(rect, canvas.brush().color());
    canvas.drawText(left, rect.top() + TextOffset + canvas.fontMetrics().ascent(), text);
    canvas.restore();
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

void TListDlg::DataGridKeyPress(QObject*, QChar& key) {
    if (ui->DataGrid->currentColumn() != FeeColumn) {
        return;
    }
    const bool backspace = key == QChar(8);
    const bool digit = key >= u'0' && key <= u'9';
    if (!backspace && !digit && key != DecimalSeparator::current()) {
        key = QChar();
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
}

void TListDlg::DataGridSetEditText(QObject*, int column, int, const QString&) {
    if (column != FeeColumn) {
        return;
    }
    if (m_readFeesSeparator != DecimalSeparator::current()) {
        m_readFees.clear();
        m_readFeesSeparator = DecimalSeparator::current();
    }
    m_readFees.resize(ui->DataGrid->rowCount());
    double sum = 0;
    for (int row = 1; row < ui->DataGrid->rowCount(); ++row) {
        sum += feeValue(row);
    }
    showTotal(DecimalAmount::format(sum) + QStringLiteral(" €"));
}

// Texts that do not convert count as nothing. A fee is read again only when its cell holds other
// text than at the last reading: the kept copy shares the cell's text, and shared text is never
// changed in place, so the same characters mean the same text.
double TListDlg::feeValue(int row) {
    const QString& text = ui->DataGrid->cellText(FeeColumn, row);
    ReadFee& read = m_readFees[row];
    if (read.text.constData() != text.constData() || read.text.size() != text.size()) {
        read.text = text;
        read.value = text.isEmpty() ? 0 : DecimalAmount::tryParse(text).value_or(0);
    }
    return read.value;
}

void TListDlg::showTotal(const QString& text) {
    ui->lblAllPrices->setText(text);
    keepFootLabelsRightEdges();
}

// The labels beside the grid's foot grow to the left, their right edges kept where the anchors
// put them, as the total's text changes and as the substitute fonts run wider.
void TListDlg::keepFootLabelsRightEdges() {
    const int growth = ui->Panel2->width() - DesignPanel2Width;
    for (const FootLabel& foot : std::as_const(m_footLabels)) {
        const int width = qMax(foot.label->sizeHint().width(), foot.leastWidth);
        const QRect fitted(foot.designRight + growth - width, foot.label->y(), width,
                           foot.label->height());
        if (foot.label->geometry() != fitted) {
            foot.label->setGeometry(fitted);
        }
    }
}

bool TListDlg::eventFilter(QObject* watched, QEvent* event) {
    const bool footLabel = watched == ui->lblAllPrices || watched == ui->Label1;
    if (footLabel && (event->type() == QEvent::Move || event->type() == QEvent::Resize)) {
        EventGuard::run(this, [this] { keepFootLabelsRightEdges(); });
    }
    return Form::eventFilter(watched, event);
}

void TListDlg::showEvent(QShowEvent* event) {
    if (!event->spontaneous()) {
        EventGuard::run(this, [this] { centreOnScreen(); });
    }
    Form::showEvent(event);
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

// The new row's data cells are selected, so its fee cell becomes current without a move.
void TListDlg::btnAddClick() {
    StringGrid& grid = *ui->DataGrid;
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
    DataGridSetEditText(this, FeeColumn, 1, QString());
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
        // The fees read so far move up with their rows, so the total need not read them again.
        if (&grid == ui->DataGrid && row < m_readFees.size()) {
            m_readFees.removeAt(row);
        }
    }
}

void TListDlg::SwapGridRows(StringGrid& grid, qint32 a, qint32 b) {
    const QStringList held = grid.rowTexts(a);
    grid.setRowTexts(a, grid.rowTexts(b));
    grid.setRowTexts(b, held);
}

// The printout and the printing of the information text come with their own work.
void TListDlg::btnPrintClick() {}

void TListDlg::btnWordClick() {
    const BusyCursor busy;
    WordExport::exportGrid(*ui->DataGrid);
}

void TListDlg::Button1Click() {}
