#pragma once

#include "controls/StringGrid.h"
#include "tests/support/Ledger.h"
#include "tests/support/PdfReadBack.h"

// The ledger for the tests of its printout: its table filled to a row count, header included,
// with the words each page of the printout is to hold.
class PrintedLedger : public Ledger {
public:
    static inline const QString Title = QStringLiteral("Bisherige Zuzahlungen");

    explicit PrintedLedger(int rows)
        : Ledger(dataRows(rows - 1)) {}

    void print() const { press(QStringLiteral("btnPrint")); }

    // Where the columns start on the page, as the grid's widths are at this moment.
    QList<int> columnLefts() const {
        QList<int> lefts{100};
        for (int column = 0; column + 1 < grid->columnCount(); ++column) {
            lefts.append(lefts.last() + 4 * grid->colWidth(column));
        }
        return lefts;
    }

    // The title, the cells of the rows and the counter, word by word, sorted.
    QStringList expectedWords(int firstRow, int lastRow, int page, int pages) const {
        QStringList texts{Title, QStringLiteral("Seite: %1 von %2").arg(page).arg(pages)};
        for (int row = firstRow; row <= lastRow; ++row) {
            texts += grid->rowTexts(row);
        }
        QStringList words;
        for (const QString& text : std::as_const(texts)) {
            words += text.split(u' ', Qt::SkipEmptyParts);
        }
        words.sort();
        return words;
    }

    // The words as pdftotext found them, sorted, since its reading order follows its own idea of
    // columns.
    static QStringList sortedWords(const QList<PdfReadBack::Word>& found) {
        QStringList words;
        for (const PdfReadBack::Word& word : found) {
            words.append(word.text);
        }
        words.sort();
        return words;
    }

private:
    static QList<QStringList> dataRows(int count) {
        QList<QStringList> rows;
        for (int row = 1; row <= count; ++row) {
            rows.append({QStringLiteral("%1.").arg(row), QStringLiteral("12.01.2004"),
                         QStringLiteral("Praxisgebühr Hausarzt"),
                         QStringLiteral("%1,00").arg(row)});
        }
        return rows;
    }
};
