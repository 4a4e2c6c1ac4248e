#pragma once

#include <QString>
#include <QStringList>

class CellTable;

// A rectangular table of text cells addressed by column and row, both counted from 0.
// The file, print and export routines take one of these; the string grid widget is one.
class CellGrid {
public:
    virtual ~CellGrid() = default;

    virtual int columnCount() const = 0;
    virtual int rowCount() const = 0;
    // Lowering a count drops the last columns or rows with their texts; raising it appends
    // empty ones.
    virtual void setColumnCount(int count) = 0;
    virtual void setRowCount(int count) = 0;

    // A cell outside the table reads as empty.
    virtual QString cell(int column, int row) const = 0;
    // The same without a copy, for loops over many cells; valid until the grid next changes.
    virtual QStringView text(int column, int row) const = 0;
    virtual void setCell(int column, int row, const QString& text) = 0;

    // A whole row as the texts of its cells from column 0 to the last.
    virtual QStringList rowTexts(int row) const = 0;
    // Sets the row's cells in column order; texts beyond the last column are ignored and
    // missing ones leave their cells empty.
    virtual void setRowTexts(int row, const QStringList& texts) = 0;

    // Takes the table's counts and cells at once, in place of every cell the grid held.
    virtual void setCells(CellTable cells) = 0;
};
