/*
 * Checks that CellTable gives back the texts written to it, whichever way they went in and however
 * the table changes shape afterwards. Texts enter by setCell, by setRowTexts, or by place, which
 * copies characters straight into room the table hands out. Expected contents come from literals,
 * from a snapshot or from Reference, a plain model that gets the same changes in step with the
 * table. Lengths around seven characters matter throughout, since longer texts are kept
 * differently from short ones.
 */
#include "platform/core/CellTable.h"
#include "tests/support/LedgerRows.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

using LedgerRows::Rows;
using LedgerRows::rowsOf;

// The table as plain lists, the way the grid behaved before it had a table of its own.
class Reference {
public:
    // QStringList(columns) is a list of that many empty strings, so a fresh table reads as empty
    // text in each cell.
    Reference(int columns, int rows)
        : m_columns(columns)
        , m_rows(rows, QStringList(columns)) {}

    // There is no range check here, so callers must pass a cell that exists.
    void setCell(int column, int row, const QString& text) { m_rows[row][column] = text; }
    // Cuts surplus texts and fills up missing ones with empty strings: four texts in three columns
    // lose the last, in five columns they leave the fifth cell empty.
    void setRowTexts(int row, const QStringList& texts) {
        QStringList cells = texts.mid(0, m_columns);
        cells.resize(m_columns);
        m_rows[row] = cells;
    }
    // Narrowing drops the cells on the right for good; widening again brings empty cells, not the
    // old texts.
    void setColumnCount(int count) {
        m_columns = count;
        for (QStringList& row : m_rows) {
            row.resize(count);
        }
    }
    void setRowCount(int count) { m_rows.resize(count, QStringList(m_columns)); }
    void removeRow(int row) { m_rows.removeAt(row); }

    int columnCount() const { return m_columns; }
    int rowCount() const { return int(m_rows.size()); }
    const Rows& rows() const { return m_rows; }

private:
    int m_columns;
    Rows m_rows;
};

// Texts on both sides of the seven characters a cell holds itself.
QString textOfLength(QRandomGenerator& random, int length) {
    QString text;
    for (int i = 0; i < length; ++i) {
        text.append(QChar(char16_t(u'a' + random.bounded(26))));
    }
    return text;
}

// placeText hands out room for exactly text.size() UTF-16 units, and the copy fills all of it
// without a terminating NUL. The pointer is used at once, before another change to the table could
// move the texts.
void place(CellTable& table, int column, int row, const QString& text) {
    char16_t* out = table.placeText(column, row, text.size());
    std::copy(text.utf16(), text.utf16() + text.size(), out);
}

} // namespace

class TestCellTable : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void holdsEveryText_data();
    void holdsEveryText();
    void followsEveryChangeAsPlainListsDo();
    void placedTextsStayWhileTheRoomHoldsThem();
    void copiesKeepTheirTexts();
    void outsideReadsEmptyAndWritesNothing();
};

void TestCellTable::holdsEveryText_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("one character") << QStringLiteral("x");
    QTest::newRow("seven characters, held in the cell") << QStringLiteral("499999.");
    QTest::newRow("eight characters, a text of its own") << QStringLiteral("12.01.04");
    QTest::newRow("umlauts and euro") << QStringLiteral("Gebühr €");
    // The length is given because a QStringView made from the bare literal would end at the NUL.
    // The table has to keep a text's length rather than look for a terminator.
    QTest::newRow("NUL inside") << QStringView(u"a\0b", 3).toString();
    QTest::newRow("long") << QString(100000, u'ß');
}

// Written as a whole, as a row, or placed by a reader: every way gives the same text back.
void TestCellTable::holdsEveryText() {
    QFETCH(QString, text);

    CellTable table(3, 2);
    table.setCell(0, 0, text);
    // Two texts for three columns: the row's third cell is left without one.
    table.setRowTexts(1, {QStringLiteral("links"), text});
    table.reserveTexts(text.size());
    place(table, 2, 0, text);

    for (const auto& [column, row] : {std::pair{0, 0}, std::pair{1, 1}, std::pair{2, 0}}) {
        QCOMPARE(table.cell(column, row), text);
        QCOMPARE(table.text(column, row).toString(), text);
        QCOMPARE(table.text(column, row).size(), text.size());
    }
    // The neighbours must be untouched: the text to the left in the same row, and the empty cell
    // between the two filled ones of row 0.
    QCOMPARE(table.cell(0, 1), QStringLiteral("links"));
    QCOMPARE(table.cell(1, 0), QString());
}

// Random changes with texts short and long, replacing one another in the same cells and moving
// with their rows and columns, leave what plain lists would hold.
void TestCellTable::followsEveryChangeAsPlainListsDo() {
    // A fixed seed gives the same steps on each run, so a failure can be repeated.
    QRandomGenerator random(2004);
    CellTable table(4, 6);
    Reference reference(4, 6);
    for (int step = 0; step < 3000; ++step) {
        const int columns = reference.columnCount();
        const int rows = reference.rowCount();
        const int column = columns > 0 ? int(random.bounded(columns)) : 0;
        // Removing single rows can leave none, and a draw below 0 rows would have no valid result.
        // The cases that need a cell check for this again.
        const int row = rows > 0 ? int(random.bounded(rows)) : 0;
        // Lengths run from 0 to 11, on both sides of the seven that fit in a cell.
        const QString text = textOfLength(random, int(random.bounded(12)));
        switch (random.bounded(9)) {
        case 0:
        case 1:
        case 2:
            if (columns > 0 && rows > 0) {
                table.setCell(column, row, text);
                reference.setCell(column, row, text);
            }
            break;
        case 3:
            if (rows > 0) {
                // Four texts meet one to five columns, so rows are cut, filled exactly or left
                // short; the same text also stands in two cells.
                const QStringList texts{text, textOfLength(random, 9), QString(), text};
                table.setRowTexts(row, texts);
                reference.setRowTexts(row, texts);
            }
            break;
        case 4:
            if (columns > 0 && rows > 0) {
                table.reserveTexts(text.size());
                place(table, column, row, text);
                reference.setCell(column, row, text);
            }
            break;
        case 5:
            table.setRowCount(rows + 1);
            reference.setRowCount(rows + 1);
            break;
        case 6:
            if (rows > 0) {
                table.removeRow(row);
                reference.removeRow(row);
            }
            break;
        case 7: {
            // The upper bound is excluded, so this sets 1 to 8 rows, cutting or adding several at
            // once.
            const int count = int(random.bounded(1, 9));
            table.setRowCount(count);
            reference.setRowCount(count);
            break;
        }
        default: {
            const int count = int(random.bounded(1, 6));
            table.setColumnCount(count);
            reference.setColumnCount(count);
            break;
        }
        }
        // The column count needs its own check: without rows both lists are empty, whatever the
        // number of columns.
        QCOMPARE(table.columnCount(), reference.columnCount());
        QCOMPARE(table.rowCount(), reference.rowCount());
        // The whole table is compared, so a change that damages some other cell shows at the step
        // that did it.
        QCOMPARE(rowsOf(table), reference.rows());
    }
}

// A reader fills two cells at once; the room it reserved keeps both places where they are.
void TestCellTable::placedTextsStayWhileTheRoomHoldsThem() {
    CellTable table(2, 2);
    const QString first = QStringLiteral("Praxisgebühr Hausärztin");
    const QString second = QStringLiteral("Krankengymnastik, 6 Übungen");
    table.reserveTexts(first.size() + second.size());
    char16_t* firstOut = table.placeText(1, 0, first.size());
    char16_t* secondOut = table.placeText(1, 1, second.size());
    std::copy(first.utf16(), first.utf16() + first.size(), firstOut);
    std::copy(second.utf16(), second.utf16() + second.size(), secondOut);

    QCOMPARE(table.cell(1, 0), first);
    QCOMPARE(table.cell(1, 1), second);
}

// A copy is a table of its own, whatever its cells' texts are kept in.
void TestCellTable::copiesKeepTheirTexts() {
    CellTable table(2, 2);
    table.reserveTexts(40);
    // The three texts are kept in different ways: this one placed in reserved room, the next of 18
    // characters written by setCell, and "kurz" short enough for the cell itself.
    place(table, 0, 0, QStringLiteral("eingelesener Text"));
    table.setCell(1, 0, QStringLiteral("geschriebener Text"));
    table.setCell(0, 1, QStringLiteral("kurz"));
    const Rows before = rowsOf(table);

    const CellTable copy = table;
    // Each of the three texts is replaced after the copy was made, and then a row is removed; none
    // of it may show in the copy.
    place(table, 0, 0, QStringLiteral("noch ein Text aus der Datei"));
    table.setCell(1, 0, QStringLiteral("überschrieben"));
    table.setCell(0, 1, QStringLiteral("neu"));
    table.removeRow(0);

    QCOMPARE(rowsOf(copy), before);
}

// Valid columns and rows are 0 and 1 here, so each write misses by a column or row just past the
// edge, by a negative row or by a row far outside.
void TestCellTable::outsideReadsEmptyAndWritesNothing() {
    CellTable table(2, 2);
    table.setCell(2, 0, QStringLiteral("rechts daneben"));
    table.setCell(0, -1, QStringLiteral("darüber"));
    table.setRowTexts(2, {QStringLiteral("darunter")});
    table.removeRow(5);
    QCOMPARE(rowsOf(table), Rows(2, QStringList(2)));
    QCOMPARE(table.cell(-1, 0), QString());
    QVERIFY(table.text(0, 2).isEmpty());
    // A row that does not exist gives an empty list, not a list of two empty texts.
    QCOMPARE(table.rowTexts(-1), QStringList());
}

// Nothing here needs a window, so the test runs with a QCoreApplication and without a display.
QTEST_GUILESS_MAIN(TestCellTable)
#include "tst_celltable.moc"
