#pragma once

#include "platform/core/CellTable.h"

#include <QColor>
#include <QTableView>

#include <functional>

class KeyPressHook;
class QHeaderView;
class QLineEdit;
class QValidator;
class StringGridModel;

// A table of text cells with one fixed header row (row 0) and one fixed column (column 0), a
// current cell with an editor that is always open on it, and the events of a classic string grid.
//
// Cells are addressed by the grid's column and row, fixed ones included. The fixed cells are
// ordinary cells shown in Qt's header views, so they stay in place while the data scrolls; the
// mouse and the keys never make them current and never edit them. The grid always keeps at least
// one data row and one data column, so setting a count below 2 gives 2.
//
// Tab and Shift+Tab move between the cells; Ctrl+Tab and Ctrl+Shift+Tab move the focus on to the
// next or the previous control, leaving the current cell as it is. The editor's accessible name
// tells the cell it stands on by its column's header and its row ("Gebühr, Zeile 3").
//
// Every change the user makes in the editor writes its cell at once, and the editor writes its text
// back when it leaves the cell; the model's signals tell whoever follows the cells. Writes by the
// program (setCell, setRowTexts) repaint and refresh the editor if it sits there. Escape gives the
// cell back, as a change by the user, the text it had when the editor came to it or the program
// last wrote it.
//
// Sizes are those of the cell: every row is RowHeight px, a column as wide as colWidth(), and the
// grid line after each cell adds 1 px. The user resizes columns by dragging the header borders.
//
// Events are plain callbacks. Handlers may throw AppError:
// - OnSelectCell(column, row) comes before every move of the current cell to another cell. A throw
//   cancels the move. A move asked for by the program (setCurrentCell, setCurrentColumn,
//   setCurrentRow, a row or column count that drops the current cell) lets the error travel on to
//   the caller; a move by the user (click, arrows, page keys, Home, End, Tab, Shift+Tab) shows it
//   in the error dialog.
// - OnKeyDown(key, modifiers) comes for every key pressed in the editor, Enter included. Setting
//   the key to 0 stops its further handling.
// - OnKeyPress(character) comes for every typed character, input-method text included, before the
//   editor takes it (KeyPressHook). Setting it to the null character discards it. Characters that
//   the cell validator would mend are refused after it; pasted text is mended by it.
// - OnDrawCell(column, row, rect, state, surface) comes for every painted cell after the grid's own
//   fill and text at 2 px / 2 px. rect is the cell without grid lines, the surface's brush is the
//   fill colour and its pen the text colour.
class StringGrid final : public QTableView, public CellGrid {
    Q_OBJECT
    Q_PROPERTY(int columnCount READ columnCount WRITE setColumnCount)
    Q_PROPERTY(int rowCount READ rowCount WRITE setRowCount)
    Q_PROPERTY(QColor cellColor READ cellColor WRITE setCellColor)

public:
    enum class DrawState { Selected = 1, Focused = 2, Fixed = 4 };
    Q_DECLARE_FLAGS(DrawStates, DrawState)

    // Left column, top row, right column, bottom row, all inclusive.
    struct Selection {
        int left = 1;
        int top = 1;
        int right = 1;
        int bottom = 1;
        bool operator==(const Selection&) const = default;
        bool contains(int column, int row) const {
            return column >= left && column <= right && row >= top && row <= bottom;
        }
    };

    static constexpr int RowHeight = 20;
    static constexpr int DefaultColWidth = 100;

    explicit StringGrid(QWidget* parent = nullptr);
    ~StringGrid() override;

    int columnCount() const override { return m_cells->columnCount(); }
    int rowCount() const override { return m_cells->rowCount(); }
    void setColumnCount(int count) override;
    void setRowCount(int count) override;
    QString cell(int column, int row) const override { return m_cells->cell(column, row); }
    QStringView text(int column, int row) const override { return m_cells->text(column, row); }
    void setCell(int column, int row, const QString& text) override;
    QStringList rowTexts(int row) const override;
    void setRowTexts(int row, const QStringList& texts) override;
    // All cells at once, for a copy that another thread may read.
    const CellTable& cells() const { return *m_cells; }
    // The views hear of it once, by a model reset; the columns that stay keep their widths, the
    // editor shows the new text of its cell and is named by the new header.
    void setCells(CellTable cells) override;
    // Removes a data row at once: the same as assigning each later row to the one above it and
    // then lowering the row count by one, events included. The only data row stays.
    void removeRow(int row);

    int colWidth(int column) const;
    // Negative widths count as 0.
    void setColWidth(int column, int width);
    int outerWidth() const { return width(); }
    bool verticalScrollBarShown() const;
    void repaintAll();

    int currentColumn() const { return m_current.column; }
    int currentRow() const { return m_current.row; }
    // Moves; a target outside the data cells is taken to the nearest data cell.
    void setCurrentCell(int column, int row);
    void setCurrentColumn(int column) { setCurrentCell(column, m_current.row); }
    void setCurrentRow(int row) { setCurrentCell(m_current.column, row); }

    Selection selection() const { return m_selection; }
    // Makes the bottom-right cell current without OnSelectCell and without scrolling; the editor
    // stays where it is until the grid next takes the focus or the current cell next moves.
    void setSelection(const Selection& selection);

    // The data cells' fill; fixed cells are in the button face colour.
    QColor cellColor() const { return m_cellColor; }
    void setCellColor(const QColor& color);

    QLineEdit* cellEditor() const { return m_editor; }
    // What the user may bring into a cell; the program's own writes are shown as they stand.
    // Without one, the editor takes any text.
    void setCellValidator(const QValidator* validator);
    // The rectangle of a cell without grid lines, in the grid's own coordinates.
    QRect cellRect(int column, int row) const;

    std::function<void(int column, int row)> OnSelectCell;
    std::function<void(int& key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    std::function<void(QChar& character)> OnKeyPress;
    std::function<void(int column, int row, const QRect& rect, DrawStates state, QPainter& surface)>
        OnDrawCell;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void updateGeometries() override;

private:
    struct CellPos {
        int column = -1;
        int row = -1;
        bool operator==(const CellPos&) const = default;
    };

    CellPos clampedToData(int column, int row) const;
    void moveTo(CellPos target);
    void userMove(CellPos target);
    void followWithEditor();
    void showInEditor(const QString& text, bool selectAll);
    void nameEditor();
    void placeEditorGeometry();
    void keepCurrentInside();

    bool handleEditorKey(QKeyEvent* event);
    bool navigate(int key, Qt::KeyboardModifiers modifiers);
    bool editorAtLeftSide() const;
    bool editorAtRightSide() const;
    int rowsPerPage() const;
    void onUserEdit(const QString& text);

    bool handleCornerEvent(QEvent* event);
    bool onFixedBorder(const QPoint& cornerPosition) const;

    void paintDataCell(QPainter& painter, const QRect& rect, const QModelIndex& index);
    void paintFixedSection(QPainter& painter, const QRect& sectionRect, int column, int row);
    void paintCorner(QWidget* corner);
    void paintCell(QPainter& painter, const QRect& rect, int column, int row);
    void drawFixedEdges(QPainter& painter, const QRect& rect) const;

    void updateFixedColumnWidth();
    void updateScrollBarPolicies();
    // Whether the vertical and the horizontal scroll bar are needed at the present size.
    std::pair<bool, bool> scrollBarsNeeded() const;
    QColor gridLineColor() const;

    StringGridModel* m_model;
    // The model's cells, read directly: loops over many rows ask for them.
    const CellTable* m_cells;
    QHeaderView* m_columnHeader;
    QHeaderView* m_rowHeader;
    QWidget* m_corner = nullptr;
    QLineEdit* m_editor;
    KeyPressHook* m_typing;
    CellPos m_current{1, 1};
    CellPos m_editorCell{1, 1};
    Selection m_selection;
    int m_fixedColWidth = DefaultColWidth;
    bool m_draggingFixedBorder = false;
    QColor m_cellColor;
    QColor m_fixedColor;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(StringGrid::DrawStates)
