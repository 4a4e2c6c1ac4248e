/*
 * Builds a text grid on QTableView in which row 0 and column 0 live in the header views, so grid
 * cell (c, r) is model index (r - 1, c - 1). Keys, clicks and program calls that move the current
 * cell meet in moveTo(), which asks OnSelectCell, updates m_current and lets followWithEditor()
 * carry the one line editor along. m_editorCell records where the editor stands and may lag behind
 * m_current after setSelection(). Text goes through the model, while painting comes back from the
 * headers, the delegate and the corner button to paintCell(). Handlers called from Qt events run
 * inside EventGuard.
 */
#include "controls/StringGrid.h"

#include "controls/StringGridModel.h"
#include "platform/forms/ColorValue.h"
#include "platform/forms/EventGuard.h"
#include "platform/forms/KeyPressHook.h"
#include "platform/forms/StorableTextValidator.h"

#include <QAbstractButton>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

#include <limits>

namespace {

// Each cell is followed by a grid line of one pixel.
constexpr int GridLine = 1;
// A row takes 20 + 1 = 21 px, so data row r starts (r - 1) * 21 px below the first one.
constexpr int RowPitch = StringGrid::RowHeight + GridLine;
constexpr int TextOffset = 2;

// Both headers must keep their sections in order, because the grid turns a section index into a
// column or row number just by adding 1.
void configureHeader(QHeaderView* header) {
    header->setSectionsClickable(false);
    header->setSectionsMovable(false);
    header->setHighlightSections(false);
    // A column of width 0 still has its grid line, so a section must be able to shrink to 1 px.
    header->setMinimumSectionSize(GridLine);
    // A stretched last section would no longer have the size that setColWidth() gave it.
    header->setStretchLastSection(false);
}

// A header view whose sections the grid paints as its fixed cells.
class StringGridHeader : public QHeaderView {
public:
    // Paints one section: the painter, the section's rectangle and its logical index.
    using SectionPainter = std::function<void(QPainter&, const QRect&, int)>;

    StringGridHeader(Qt::Orientation orientation, SectionPainter painter, QWidget* parent)
        : QHeaderView(orientation, parent)
        , m_painter(std::move(painter)) {}

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override {
        if (rect.isValid()) {
            m_painter(*painter, rect, logicalIndex);
        }
    }
    // The grid gives every section its size and the headers a fixed height and width, so no text
    // needs measuring for the size hint: in a long ledger that took a good part of each layout.
    QSize sectionSizeFromContents(int logicalIndex) const override {
        return orientation() == Qt::Horizontal ? QSize(sectionSize(logicalIndex), height())
                                               : QSize(width(), sectionSize(logicalIndex));
    }

private:
    SectionPainter m_painter;
};

// Hands the painting of each data cell back to the grid; the grid edits with its own editor, so
// the delegate creates none.
class StringGridDelegate : public QStyledItemDelegate {
public:
    // Paints one cell: the painter, the cell's rectangle without grid lines and its model index.
    using CellPainter = std::function<void(QPainter&, const QRect&, const QModelIndex&)>;

    StringGridDelegate(CellPainter painter, QObject* parent)
        : QStyledItemDelegate(parent)
        , m_painter(std::move(painter)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override {
        m_painter(*painter, option.rect, index);
    }
    QWidget* createEditor(QWidget*, const QStyleOptionViewItem&,
                          const QModelIndex&) const override {
        return nullptr;
    }

private:
    CellPainter m_painter;
};

} // namespace

// m_cells is taken from m_model in the initialiser list, which works because the class declares
// m_model first. The pointer is never renewed, so the model has to keep its table at the same
// address.
StringGrid::StringGrid(QWidget* parent)
    : QTableView(parent)
    , m_model(new StringGridModel(this))
    , m_cells(&m_model->cells())
    , m_cellColor(Qt::white)
    , m_fixedColor(ColorValue::resolve(ColorValue::ButtonFace)) {
    // As a child of the viewport, the editor uses the same coordinates as columnViewportPosition()
    // and rowViewportPosition(), and it is clipped before it can cover the headers.
    m_editor = new QLineEdit(viewport());
    m_editor->setFrame(false);
    // Cells hold texts of any length; the editor must not cut one it shows and writes back.
    m_editor->setMaxLength(std::numeric_limits<int>::max());
    m_editor->installEventFilter(this);
    m_typing = new KeyPressHook(
        m_editor,
        [this](QChar& character) {
            // The callback is tested for each character, so it may be assigned or cleared at a
            // later time.
            if (OnKeyPress) {
                OnKeyPress(character);
            }
        },
        this);
    // QLineEdit sends textEdited for changes by the user but not for setText(), so text shown by
    // the program does not come back as an edit.
    connect(m_editor, &QLineEdit::textEdited, this, &StringGrid::onUserEdit);

    // The counts include the fixed cells, so this gives 4 by 4 data cells. The model is called
    // directly because setColumnCount() and setRowCount() also work on the headers, which do not
    // exist yet.
    m_model->setGridColumnCount(5);
    m_model->setGridRowCount(5);

    m_columnHeader = new StringGridHeader(
        Qt::Horizontal,
        [this](QPainter& painter, const QRect& rect, int section) {
            // Section 0 is grid column 1; column 0 belongs to the row header and the corner.
            paintFixedSection(painter, rect, section + 1, 0);
        },
        this);
    m_rowHeader = new StringGridHeader(
        Qt::Vertical,
        [this](QPainter& painter, const QRect& rect, int section) {
            paintFixedSection(painter, rect, 0, section + 1);
        },
        this);
    configureHeader(m_columnHeader);
    configureHeader(m_rowHeader);
    // Section sizes include the grid line: 101 px here for a column whose colWidth() is 100.
    m_columnHeader->setDefaultSectionSize(DefaultColWidth + GridLine);
    m_columnHeader->setSectionResizeMode(QHeaderView::Interactive);
    m_columnHeader->setFixedHeight(RowPitch);
    m_rowHeader->setDefaultSectionSize(RowPitch);
    m_rowHeader->setSectionResizeMode(QHeaderView::Fixed);
    setHorizontalHeader(m_columnHeader);
    setVerticalHeader(m_rowHeader);
    setModel(m_model);
    setItemDelegate(new StringGridDelegate(
        [this](QPainter& painter, const QRect& rect, const QModelIndex& index) {
            paintDataCell(painter, rect, index);
        },
        this));
    updateFixedColumnWidth();

    setSelectionMode(QAbstractItemView::NoSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(true);
    setWordWrap(false);
    setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);

    // QTableView has no accessor for its corner button, so it is looked up among the children.
    // m_corner stays null when none is found, and code that runs outside the corner's own events
    // has to check it.
    m_corner = findChild<QAbstractButton*>();
    if (m_corner) {
        m_corner->installEventFilter(this);
        // Without tracking, moves would arrive only with a button held, and the cursor could not
        // change over the border.
        m_corner->setMouseTracking(true);
        connect(m_model, &StringGridModel::cornerChanged, m_corner, qOverload<>(&QWidget::update));
    }

    // Focus given to the grid goes to the editor, which is where the keys are handled.
    setFocusProxy(m_editor);
    // m_current and m_editorCell both start at (1, 1), so the editor is filled directly and
    // OnSelectCell is not called for the first cell.
    showInEditor(cell(1, 1), true);
    nameEditor();
    // The editor's name contains the column's header text, so it has to be renewed when that text
    // changes. Row headers do not matter, as the name uses the row's number.
    EventGuard::connect(m_model, &QAbstractItemModel::headerDataChanged, this,
                        [this](Qt::Orientation orientation, auto&&...) {
                            if (orientation == Qt::Horizontal) {
                                nameEditor();
                            }
                        });

    // This covers both a border dragged by the user and resizeSection() called by setColWidth(). A
    // new width can change which bars are needed and moves the columns to its right.
    EventGuard::connect(m_columnHeader, &QHeaderView::sectionResized, this, [this](auto&&...) {
        updateScrollBarPolicies();
        placeEditorGeometry();
    });
    updateScrollBarPolicies();
}

StringGrid::~StringGrid() = default;

void StringGrid::setColumnCount(int count) {
    m_model->setGridColumnCount(qMax(2, count));
    // The bars are settled before keepCurrentInside(), which comes last because it may pass on an
    // error from OnSelectCell.
    updateScrollBarPolicies();
    keepCurrentInside();
}

void StringGrid::setRowCount(int count) {
    m_model->setGridRowCount(qMax(2, count));
    updateScrollBarPolicies();
    keepCurrentInside();
}

void StringGrid::setCell(int column, int row, const QString& text) {
    m_model->setCell(column, row, text);
    // Only a write to the editor's own cell refreshes the editor. The text is not selected, since
    // the editor has not just arrived there.
    if (CellPos{column, row} == m_editorCell) {
        showInEditor(text, false);
    }
}

QStringList StringGrid::rowTexts(int row) const {
    return m_cells->rowTexts(row);
}

void StringGrid::setRowTexts(int row, const QStringList& texts) {
    m_model->setRowTexts(row, texts);
    if (row == m_editorCell.row) {
        showInEditor(cell(m_editorCell.column, row), false);
    }
}

void StringGrid::setCells(CellTable cells) {
    // The table is brought up to 2 by 2 before the model gets it, because clampedToData() needs at
    // least one data row and column.
    cells.setColumnCount(qMax(2, cells.columnCount()));
    cells.setRowCount(qMax(2, cells.rowCount()));
    // The header views keep their sections' sizes through a reset, only adding or dropping the
    // last ones.
    m_model->setCells(std::move(cells));
    updateScrollBarPolicies();
    keepCurrentInside();
    // keepCurrentInside() leaves an editor whose cell still exists and is current as it was, so
    // the new text is fetched here.
    if (m_editorCell.column >= 1) {
        showInEditor(cell(m_editorCell.column, m_editorCell.row), false);
    }
    nameEditor();
}

// The editor keeps its place and shows what now stands there; the rest is what lowering the row
// count does.
void StringGrid::removeRow(int row) {
    // Row 0 is the header and cannot be removed, and with two rows left the only data row stays.
    if (row < 1 || row >= rowCount() || rowCount() <= 2) {
        return;
    }
    m_model->removeGridRow(row);
    // The rows below have moved up, so an editor at or below the removed row now stands on other
    // text. If it kept the old text, followWithEditor() would later write that over the row that
    // moved up. With 5 rows, removing row 2 while the editor is on row 3 shows the former row 4.
    // An editor on row 4 has lost its cell and is left to keepCurrentInside().
    if (m_editorCell.row >= row && m_editorCell.row < rowCount()) {
        showInEditor(cell(m_editorCell.column, m_editorCell.row), false);
    }
    updateScrollBarPolicies();
    keepCurrentInside();
}

int StringGrid::colWidth(int column) const {
    if (column == 0) {
        return m_fixedColWidth;
    }
    // A column that does not exist has width 0 instead of failing.
    if (column < 0 || column >= columnCount()) {
        return 0;
    }
    return m_columnHeader->sectionSize(column - 1) - GridLine;
}

void StringGrid::setColWidth(int column, int width) {
    width = qMax(0, width);
    // Column 0 is no section of the column header, so its width is kept in m_fixedColWidth and
    // applied to the row header. The other columns have their width only in their section, 1 px
    // larger for the grid line.
    if (column == 0) {
        m_fixedColWidth = width;
        updateFixedColumnWidth();
    } else if (column > 0 && column < columnCount()) {
        m_columnHeader->resizeSection(column - 1, width + GridLine);
    }
    // Changing column 0 sends no sectionResized from the column header, so the bars and the editor
    // are brought up to date here as well.
    updateScrollBarPolicies();
    placeEditorGeometry();
}

bool StringGrid::verticalScrollBarShown() const {
    return scrollBarsNeeded().first;
}

void StringGrid::repaintAll() {
    // repaint() paints before it returns, where update() would wait for the event loop. Headers
    // and corner are widgets of their own and need their own calls.
    viewport()->repaint();
    m_columnHeader->viewport()->repaint();
    m_rowHeader->viewport()->repaint();
    if (m_corner) {
        m_corner->repaint();
    }
}

void StringGrid::setCurrentCell(int column, int row) {
    moveTo(clampedToData(column, row));
}

void StringGrid::setSelection(const Selection& selection) {
    // The corners may come in either order. In a 5 by 5 grid, left 3, top 4, right 1, bottom 2
    // becomes columns 1 to 3 and rows 2 to 4, and (3, 4) becomes current.
    const CellPos topLeft =
        clampedToData(qMin(selection.left, selection.right), qMin(selection.top, selection.bottom));
    const CellPos bottomRight =
        clampedToData(qMax(selection.left, selection.right), qMax(selection.top, selection.bottom));
    m_selection = {topLeft.column, topLeft.row, bottomRight.column, bottomRight.row};
    m_current = bottomRight;
    viewport()->update();
}

void StringGrid::setCellColor(const QColor& color) {
    m_cellColor = color;
    // paintCell() fills from m_cellColor, but the editor and the viewport's area beyond the last
    // cell take their background from the palette, so both palettes change too.
    QPalette colors = m_editor->palette();
    colors.setColor(QPalette::Base, color);
    m_editor->setPalette(colors);
    colors = viewport()->palette();
    colors.setColor(QPalette::Base, color);
    viewport()->setPalette(colors);
    viewport()->update();
}

void StringGrid::setCellValidator(const QValidator* validator) {
    m_editor->setValidator(validator);
}

QRect StringGrid::cellRect(int column, int row) const {
    // Fixed cells take their place from the header's geometry, which does not scroll. Data cells
    // start from viewport coordinates and need the viewport's offset added: unscrolled, row 3 lies
    // 42 px below the viewport's top.
    const int x = column == 0 ? m_rowHeader->geometry().x()
                              : viewport()->x() + columnViewportPosition(column - 1);
    const int y =
        row == 0 ? m_columnHeader->geometry().y() : viewport()->y() + rowViewportPosition(row - 1);
    return QRect(x, y, colWidth(column), RowHeight);
}

StringGrid::CellPos StringGrid::clampedToData(int column, int row) const {
    // qBound() needs its lower limit not to exceed the upper one, which holds as long as both
    // counts are at least 2. In a 5 by 5 grid, (0, 9) gives (1, 4).
    return {qBound(1, column, columnCount() - 1), qBound(1, row, rowCount() - 1)};
}

void StringGrid::moveTo(CellPos target) {
    if (target == m_current) {
        return;
    }
    // The handler runs before any state changes, so a throw leaves the current cell, the selection
    // and the editor as they were.
    if (OnSelectCell) {
        OnSelectCell(target.column, target.row);
    }
    m_current = target;
    m_selection = {target.column, target.row, target.column, target.row};
    // Scrolling comes before followWithEditor(), so that the editor is placed by the final scroll
    // position.
    scrollTo(m_model->index(target.row - 1, target.column - 1));
    viewport()->update();
    followWithEditor();
}

void StringGrid::userMove(CellPos target) {
    // A move by the user starts in a Qt event handler, so an error from OnSelectCell is caught
    // here and does not travel through Qt's code.
    EventGuard::run(this, [this, target] { moveTo(clampedToData(target.column, target.row)); });
}

// The editor leaves its cell for the current one, writing its text back on the way.
void StringGrid::followWithEditor() {
    if (m_editorCell == m_current) {
        placeEditorGeometry();
        return;
    }
    const CellPos left = m_editorCell;
    // The text has to be read before showInEditor() replaces it with that of the new cell.
    const QString text = m_editor->text();
    // The position is {-1, -1} when keepCurrentInside() has dropped it; there is then no cell to
    // write back to.
    const bool leftExists =
        left.column >= 1 && left.column < columnCount() && left.row >= 1 && left.row < rowCount();
    if (leftExists) {
        m_model->setCell(left.column, left.row, text);
    }
    // nameEditor() and placeEditorGeometry() both work from m_editorCell, so it changes before
    // they are called.
    m_editorCell = m_current;
    showInEditor(cell(m_current.column, m_current.row), true);
    nameEditor();
    placeEditorGeometry();
}

// What the editor shows when it comes to a cell, or when the program writes its cell, is what
// Escape gives back.
void StringGrid::showInEditor(const QString& text, bool selectAll) {
    StorableTextValidator::setUnmended(m_editor, text);
    // The mark follows the text, so that it stands for the text just shown and not for the one
    // before.
    m_typing->markEntry();
    if (selectAll) {
        m_editor->selectAll();
    }
}

// A screen reader reads out the cell the editor stands on by its column's header and its row.
void StringGrid::nameEditor() {
    if (m_editorCell.column < 1 || m_editorCell.row < 1) {
        return;
    }
    // simplified() turns line breaks and runs of spaces into single spaces. A header of blanks
    // alone becomes empty, and column 2 is then called "Spalte 2".
    const QString header = cell(m_editorCell.column, 0).simplified();
    const QString column =
        header.isEmpty() ? QStringLiteral("Spalte %1").arg(m_editorCell.column) : header;
    m_editor->setAccessibleName(QStringLiteral("%1, Zeile %2").arg(column).arg(m_editorCell.row));
}

void StringGrid::placeEditorGeometry() {
    if (m_editorCell.column < 1 || m_editorCell.row < 1) {
        m_editor->hide();
        return;
    }
    // For a cell scrolled out of view this lies outside the viewport. The editor is clipped there
    // but not hidden, because a hidden widget would lose the keyboard focus.
    m_editor->setGeometry(columnViewportPosition(m_editorCell.column - 1),
                          rowViewportPosition(m_editorCell.row - 1), colWidth(m_editorCell.column),
                          RowHeight);
    m_editor->show();
}

// After a count went down: the editor forgets a cell that is gone, the selection shrinks, and a
// current cell that is gone gives way to the nearest one. That step is a move; should its
// OnSelectCell fail, the cell still becomes current, as the old one no longer exists.
void StringGrid::keepCurrentInside() {
    if (m_editorCell.column >= columnCount() || m_editorCell.row >= rowCount()) {
        m_editorCell = {-1, -1};
    }
    const CellPos topLeft = clampedToData(m_selection.left, m_selection.top);
    const CellPos bottomRight = clampedToData(m_selection.right, m_selection.bottom);
    m_selection = {topLeft.column, topLeft.row, bottomRight.column, bottomRight.row};

    const CellPos inside = clampedToData(m_current.column, m_current.row);
    if (inside == m_current) {
        // The current cell remains but the editor's is gone, which can happen after setSelection()
        // has left the editor behind.
        if (m_editorCell.column < 0) {
            followWithEditor();
        }
        return;
    }
    try {
        moveTo(inside);
    } catch (...) {
        // When OnSelectCell throws, moveTo() has not changed anything yet, so its steps are made
        // up for here, apart from the scrolling, before the error goes on to the caller.
        m_current = inside;
        m_selection = {inside.column, inside.row, inside.column, inside.row};
        followWithEditor();
        viewport()->update();
        throw;
    }
}

bool StringGrid::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_editor) {
        switch (event->type()) {
        case QEvent::KeyPress: {
            // The value stays true if the guarded call fails, so a key whose handling broke off
            // does not reach the editor as well.
            bool used = true;
            EventGuard::run(this, [&] { used = handleEditorKey(static_cast<QKeyEvent*>(event)); });
            return used;
        }
        case QEvent::InputMethod: {
            bool used = true;
            // Input-method text comes without key presses, so it is handed to the hook separately.
            EventGuard::run(this, [&] { used = m_typing->take(event); });
            return used;
        }
        case QEvent::FocusIn:
            // This is where an editor left behind by setSelection() catches up.
            if (m_editorCell != m_current) {
                EventGuard::run(this, [this] { followWithEditor(); });
            }
            // Whether the current cell is painted as focused or as selected depends on the
            // editor's focus.
            viewport()->update();
            break;
        case QEvent::FocusOut:
            viewport()->update();
            break;
        default:
            break;
        }
        return false;
    }
    if (watched == m_corner) {
        bool used = true;
        EventGuard::run(this, [&] { used = handleCornerEvent(event); });
        return used;
    }
    return QTableView::eventFilter(watched, event);
}

// The corner is the header cell of the fixed column: it paints as a fixed cell, selects nothing
// when clicked, and its right border resizes the fixed column like the header's other borders.
bool StringGrid::handleCornerEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::Paint:
        paintCorner(m_corner);
        // Returning true keeps the event from the button, whose own painting and click, which
        // would select the whole table, must not run.
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        m_draggingFixedBorder =
            mouse->button() == Qt::LeftButton && onFixedBorder(mouse->position().toPoint());
        return true;
    }
    case QEvent::MouseMove: {
        const QPoint position = static_cast<QMouseEvent*>(event)->position().toPoint();
        if (m_draggingFixedBorder) {
            // The corner starts at x = 0, so the pointer's x is the new width: 150 gives a 150 px
            // column plus its grid line. Left of the corner x is negative, and setColWidth() makes
            // that 0.
            setColWidth(0, position.x());
        }
        m_corner->setCursor(m_draggingFixedBorder || onFixedBorder(position) ? Qt::SplitHCursor
                                                                             : Qt::ArrowCursor);
        return true;
    }
    case QEvent::MouseButtonRelease:
        m_draggingFixedBorder = false;
        return true;
    default:
        return false;
    }
}

bool StringGrid::onFixedBorder(const QPoint& cornerPosition) const {
    const int grip = style()->pixelMetric(QStyle::PM_HeaderGripMargin, nullptr, m_columnHeader);
    // The grip is at least 2 px even if the style asks for less. With a corner 101 px wide and a
    // grip of 4, the border is caught from x = 97 on.
    return qAbs(cornerPosition.x() - m_corner->width()) <= qMax(grip, 2);
}

void StringGrid::focusInEvent(QFocusEvent* event) {
    QTableView::focusInEvent(event);
    m_editor->setFocus(event->reason());
}

bool StringGrid::handleEditorKey(QKeyEvent* event) {
    int key = event->key();
    // The handler gets the key by reference. A key it puts in counts for navigate() and the checks
    // below, while the hook still receives the original event. If the handler throws, the key
    // counts as used.
    if (OnKeyDown &&
        !EventGuard::run(this, [this, &key, event] { OnKeyDown(key, event->modifiers()); })) {
        return true;
    }
    if (key == 0 || navigate(key, event->modifiers())) {
        return true;
    }
    // Enter stops here, so QLineEdit sends no returnPressed.
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        return true;
    }
    // False lets the editor handle the key itself, as with an arrow inside the text. Escape is
    // kept from it even when the hook does not take it.
    return m_typing->take(event) || key == Qt::Key_Escape;
}

bool StringGrid::navigate(int key, Qt::KeyboardModifiers modifiers) {
    const int lastColumn = columnCount() - 1;
    const int lastRow = rowCount() - 1;
    const bool control = modifiers & Qt::ControlModifier;
    // The target may leave the grid, since userMove() clamps it. Up on row 1 asks for row 0, gets
    // row 1 again, and moveTo() returns without calling OnSelectCell.
    CellPos target = m_current;
    const bool backwards = key == Qt::Key_Backtab || modifiers & Qt::ShiftModifier;
    switch (key) {
    case Qt::Key_Up:
        --target.row;
        break;
    case Qt::Key_Down:
        ++target.row;
        break;
    case Qt::Key_PageUp:
        target.row -= rowsPerPage();
        break;
    case Qt::Key_PageDown:
        target.row += rowsPerPage();
        break;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        // As in Qt's other widgets that take Tab for themselves, Ctrl+Tab leaves the grid.
        if (control) {
            focusNextPrevChild(!backwards);
            return true;
        }
        // Tab runs through the rows and wraps at the ends. In a 5 by 5 grid it goes from (4, 2) to
        // (1, 3) and from (4, 4) to (1, 1); Shift+Tab goes from (1, 1) to (4, 4).
        if (backwards && --target.column < 1) {
            target = {lastColumn, target.row > 1 ? target.row - 1 : lastRow};
        } else if (!backwards && ++target.column > lastColumn) {
            target = {1, target.row < lastRow ? target.row + 1 : 1};
        }
        break;
    case Qt::Key_Left:
        if (!editorAtLeftSide()) {
            return false;
        }
        --target.column;
        break;
    case Qt::Key_Right:
        if (!editorAtRightSide()) {
            return false;
        }
        ++target.column;
        break;
    case Qt::Key_Home:
        if (control) {
            target = {1, 1};
        } else if (!editorAtLeftSide()) {
            return false;
        } else {
            target.column = 1;
        }
        break;
    case Qt::Key_End:
        if (control) {
            target = {lastColumn, lastRow};
        } else if (!editorAtRightSide()) {
            return false;
        } else {
            target.column = lastColumn;
        }
        break;
    default:
        return false;
    }
    userMove(target);
    return true;
}

// Keys that the editor would use on its text pass to the grid only at the text's edge or while
// the whole text is selected, as after entering a cell.
bool StringGrid::editorAtLeftSide() const {
    // A selection in a line edit is one piece, so equal lengths mean that the whole text is
    // selected. With only a part selected, the key stays with the editor. An empty text counts as
    // both edges at once.
    if (m_editor->hasSelectedText()) {
        return m_editor->selectedText().size() == m_editor->text().size();
    }
    return m_editor->cursorPosition() == 0;
}

bool StringGrid::editorAtRightSide() const {
    if (m_editor->hasSelectedText()) {
        return m_editor->selectedText().size() == m_editor->text().size();
    }
    return m_editor->cursorPosition() == m_editor->text().size();
}

int StringGrid::rowsPerPage() const {
    // Only whole rows count: 210 px give 10. A viewport lower than one row still gives 1, so the
    // page keys keep moving.
    return qMax(1, viewport()->height() / RowPitch);
}

void StringGrid::onUserEdit(const QString& text) {
    // The model is written directly, because the grid's setCell() would call showInEditor() and
    // replace the text that Escape gives back with each character typed.
    EventGuard::run(
        this, [this, &text] { m_model->setCell(m_editorCell.column, m_editorCell.row, text); });
}

void StringGrid::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() != Qt::LeftButton) {
        return;
    }
    // A click beyond the last cell finds no index; it moves nothing but still gives the editor the
    // focus.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (index.isValid()) {
        userMove({index.column() + 1, index.row() + 1});
    }
    m_editor->setFocus(Qt::MouseFocusReason);
    // An editor that already had the focus gets no FocusIn, and a click on the current cell is no
    // move, so a lagging editor has to be fetched here.
    if (m_editorCell != m_current) {
        EventGuard::run(this, [this] { followWithEditor(); });
    }
}

// Dragging selects nothing and a double click starts nothing: the editor is always open.
void StringGrid::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
}

void StringGrid::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
}

void StringGrid::mouseDoubleClickEvent(QMouseEvent* event) {
    // Qt reports the second of two quick presses as a double click, so it is handled as a press
    // and can still move to another cell.
    mousePressEvent(event);
}

void StringGrid::resizeEvent(QResizeEvent* event) {
    QTableView::resizeEvent(event);
    EventGuard::run(this, [this] {
        updateScrollBarPolicies();
        placeEditorGeometry();
    });
}

void StringGrid::scrollContentsBy(int dx, int dy) {
    QTableView::scrollContentsBy(dx, dy);
    EventGuard::run(this, [this] { placeEditorGeometry(); });
}

void StringGrid::updateGeometries() {
    QTableView::updateGeometries();
    EventGuard::run(this, [this] { placeEditorGeometry(); });
}

void StringGrid::paintDataCell(QPainter& painter, const QRect& rect, const QModelIndex& index) {
    paintCell(painter, rect, index.column() + 1, index.row() + 1);
}

void StringGrid::paintFixedSection(QPainter& painter, const QRect& sectionRect, int column,
                                   int row) {
    // The section includes its grid line at the right and bottom: 101 by 21 px leave a cell of 100
    // by 20, and the two lines fill the remaining pixels.
    paintCell(painter, sectionRect.adjusted(0, 0, -GridLine, -GridLine), column, row);
    painter.save();
    painter.setPen(gridLineColor());
    painter.drawLine(sectionRect.topRight(), sectionRect.bottomRight());
    painter.drawLine(sectionRect.bottomLeft(), sectionRect.bottomRight());
    painter.restore();
}

void StringGrid::paintCorner(QWidget* corner) {
    QPainter painter(corner);
    paintFixedSection(painter, corner->rect(), 0, 0);
}

void StringGrid::paintCell(QPainter& painter, const QRect& rect, int column, int row) {
    DrawStates state;
    const bool fixed = column == 0 || row == 0;
    if (fixed) {
        state |= DrawState::Fixed;
    } else {
        if (m_selection.contains(column, row)) {
            state |= DrawState::Selected;
        }
        if (CellPos{column, row} == m_current && m_editor->hasFocus()) {
            state |= DrawState::Focused;
        }
    }
    QColor fill = fixed ? m_fixedColor : m_cellColor;
    QColor ink = palette().color(QPalette::Text);
    // The focused cell keeps the plain cell colour like the editor. Without the focus, the current
    // cell is highlighted along with the rest of the selection.
    if (state.testFlag(DrawState::Selected) && !state.testFlag(DrawState::Focused)) {
        // The Active group is named so that the highlight looks the same when the window is not
        // active.
        fill = palette().color(QPalette::Active, QPalette::Highlight);
        ink = palette().color(QPalette::Active, QPalette::HighlightedText);
    }

    painter.save();
    // Intersecting keeps the clip already set for the paint event and stops long text from running
    // into the next cell.
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.fillRect(rect, fill);
    painter.setFont(font());
    painter.setPen(ink);
    painter.setBrush(fill);
    // drawText() takes the baseline, so the ascent is added to put the top of the text 2 px below
    // the cell's edge.
    painter.drawText(rect.left() + TextOffset,
                     rect.top() + TextOffset + painter.fontMetrics().ascent(), cell(column, row));
    if (OnDrawCell) {
        EventGuard::run(this, [&] { OnDrawCell(column, row, rect, state, painter); });
    }
    // The edges come after OnDrawCell, so they lie on top of what the handler draws.
    if (fixed) {
        drawFixedEdges(painter, rect);
    }
    painter.restore();
}

void StringGrid::drawFixedEdges(QPainter& painter, const QRect& rect) const {
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(rect.topLeft(), rect.topRight());
    painter.drawLine(rect.topLeft(), rect.bottomLeft());
    // The dark lines are drawn second and so take the two corner pixels they share with the light
    // ones.
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    painter.drawLine(rect.topRight(), rect.bottomRight());
}

QColor StringGrid::gridLineColor() const {
    QStyleOptionViewItem option;
    option.initFrom(this);
    // A style hint is an int; for this one its bits hold a QRgb.
    return QColor::fromRgba(
        static_cast<QRgb>(style()->styleHint(QStyle::SH_Table_GridLineColor, &option, this)));
}

void StringGrid::updateFixedColumnWidth() {
    m_rowHeader->setFixedWidth(m_fixedColWidth + GridLine);
    // QTableView has to lay out again to move the viewport beside the new header width.
    updateGeometries();
}

// The bars show exactly when the cells do not fit, decided here rather than left to the view, so
// that verticalScrollBarShown() holds at once, before any layout has run and while hidden.
std::pair<bool, bool> StringGrid::scrollBarsNeeded() const {
    const int frame = 2 * frameWidth();
    // The space is measured from the grid's outer size, because the viewport has already shrunk by
    // the bars now shown.
    const int availableWidth = width() - frame - (m_fixedColWidth + GridLine);
    const int availableHeight = height() - frame - RowPitch;
    const int contentWidth = m_columnHeader->length();
    const int contentHeight = (rowCount() - 1) * RowPitch;
    const int barWidth = verticalScrollBar()->sizeHint().width();
    const int barHeight = horizontalScrollBar()->sizeHint().height();

    bool vertical = contentHeight > availableHeight;
    bool horizontal = contentWidth > availableWidth - (vertical ? barWidth : 0);
    // A horizontal bar takes height and may make the vertical one necessary, which in turn takes
    // width. With bars of 16 px, 400 by 90 px available and 404 by 84 px of cells, the first pass
    // finds only the horizontal bar. Then 84 > 74 adds the vertical one.
    if (horizontal && !vertical) {
        vertical = contentHeight > availableHeight - barHeight;
        horizontal = contentWidth > availableWidth - (vertical ? barWidth : 0);
    }
    return {vertical, horizontal};
}

void StringGrid::updateScrollBarPolicies() {
    // Showing or hiding a bar resizes the viewport and can bring another resizeEvent(). As the
    // decision does not depend on the viewport, the repeat reaches the same result and does not
    // flicker between two states.
    const auto [vertical, horizontal] = scrollBarsNeeded();
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
}
