/*
 * Supplies ledgers as plain lists of rows and carries them into and out of the table and grid
 * classes. Row 0 is the header throughout, so a data row's index equals its number. What fill()
 * puts into a grid, rowsOf() reads back in the same form for comparison.
 */
#include "tests/support/LedgerRows.h"

namespace LedgerRows {

QStringList header() {
    return {QStringLiteral("Nr."), QStringLiteral("Datum"), QStringLiteral("Zuzahlung für"),
            QStringLiteral("Gebühr")};
}

Rows defaultRows() {
    Rows rows = {header()};
    // The number carries a dot, as in "1.", and the other three cells are empty.
    for (int row = 1; row <= 4; ++row) {
        rows.append({QString::number(row) + u'.', {}, {}, {}});
    }
    return rows;
}

// The header counts as one of the twelve, so the data rows run from 1 to 11. Row 3 has no date,
// row 4 no fee, row 6 only its number, and row 9 a month's name for its date. The fees add up to
// 216,78.
Rows twelveRows() {
    return {
        header(),
        {QStringLiteral("1."), QStringLiteral("12.01.2004"),
         QStringLiteral("Praxisgebühr Hausärztin"), QStringLiteral("10,00")},
        {QStringLiteral("2."), QStringLiteral("03.02.2004"),
         QStringLiteral("Krankengymnastik Übungen"), QStringLiteral("15,28")},
        {QStringLiteral("3."),
         {},
         QStringLiteral("Fußpflege, Öl & Salbe: 5 €"),
         QStringLiteral("5,00")},
        {QStringLiteral("4."), QStringLiteral("17.02.2004"), QStringLiteral("Apotheke"), {}},
        {QStringLiteral("5."), QStringLiteral("01.03.2004"), QStringLiteral("Zahnärztin – Füllung"),
         QStringLiteral("10,00")},
        {QStringLiteral("6."), {}, {}, {}},
        {QStringLiteral("7."), QStringLiteral("22.04.2004"), QStringLiteral("Hörgerät „Größe M“"),
         QStringLiteral("120,50")},
        {QStringLiteral("8."), QStringLiteral("05.05.2004"), QStringLiteral("Krankenhaus, 3 Tage"),
         QStringLiteral("30,00")},
        {QStringLiteral("9."), QStringLiteral("Mai"), QStringLiteral("Rollator ÄÖÜäöü"),
         QStringLiteral("9,99")},
        {QStringLiteral("10."), QStringLiteral("30.06.2004"), QStringLiteral("Fahrtkosten 8 € × 2"),
         QStringLiteral("16,00")},
        {QStringLiteral("11."), QStringLiteral("31.12.2004"), QStringLiteral("Summe prüfen"),
         QStringLiteral("0,01")},
    };
}

CellTable tableOf(const Rows& rows) {
    // Columns come first, then rows. Without rows there is no first one to measure, and the table
    // is 0 by 0.
    CellTable table(rows.isEmpty() ? 0 : int(rows.first().size()), int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        table.setRowTexts(row, rows[row]);
    }
    return table;
}

void fill(CellGrid& grid, const Rows& rows) {
    // The count is set before the texts, so that each row exists when it is filled and surplus old
    // rows are gone.
    grid.setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        grid.setRowTexts(row, rows[row]);
    }
}

Rows rowsOf(const CellGrid& grid) {
    Rows rows;
    for (int row = 0; row < grid.rowCount(); ++row) {
        rows.append(grid.rowTexts(row));
    }
    return rows;
}

} // namespace LedgerRows
