#pragma once

#include "platform/desktop/writer/OfficeSession.h"

#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/table/XCellRange.hpp>
#include <com/sun/star/text/XTextRange.hpp>

#include <QString>

#include <limits>
#include <memory>
#include <vector>

// A new table of a document and the texts of its cells, held here until the office takes them.
// The document's view is locked from before the table is made until this goes, on every path: the
// office then lays the table out once rather than at every change, several times faster.
//
// A table of up to LargeCells cells is made at once, empty, where the range was, and takes its
// texts a block of rows at a time, in one call each: once the last cell of a block has its text,
// and when this goes. One call per cell would cost a round trip to the office for each; a failure
// in the middle still leaves the blocks before it in the document.
//
// The office fills a table's cells in a time that grows with the square of their number, but reads
// a document in a time that grows with its length. So a larger table is made whole, texts and
// all, from a package the office reads in one call (TablePackage), as soon as its last cell has
// its text, or when a cell of it is needed sooner, or when this goes; the document then holds the
// same table as the first way would make. A text that the package cannot carry makes it the first
// way.
class TableTexts {
public:
    static constexpr qint32 BlockRows = 100;
    static constexpr qint64 LargeCells = 4000;

    TableTexts(std::shared_ptr<OfficeSession> session,
               const css::uno::Reference<css::frame::XModel>& document,
               const css::uno::Reference<css::text::XTextRange>& at, qint32 rows, qint32 columns);
    // What is still held cannot fail to the user from here; it goes as far as the office takes it.
    ~TableTexts();
    TableTexts(const TableTexts&) = delete;
    TableTexts& operator=(const TableTexts&) = delete;

    // Rows and columns count from 1, as for Word's cells.
    bool contains(qint32 row, qint32 column) const {
        return row >= 1 && row <= m_rows && column >= 1 && column <= m_columns;
    }

    void put(qint32 row, qint32 column, const QString& text);

    // The cell as the office has it, with every text put so far.
    css::uno::Reference<css::text::XTextRange> cellRange(qint32 row, qint32 column);

private:
    // Locked while it lives.
    class ViewLock {
    public:
        ViewLock(const OfficeSession& session,
                 const css::uno::Reference<css::frame::XModel>& document);
        ~ViewLock();
        ViewLock(const ViewLock&) = delete;
        ViewLock& operator=(const ViewLock&) = delete;

    private:
        css::uno::Reference<css::frame::XModel> m_document;
    };

    std::size_t index(qint32 row, qint32 column) const {
        return std::size_t(row - 1) * std::size_t(m_columns) + std::size_t(column - 1);
    }
    bool placed() const { return m_cells.is(); }
    bool large() const { return qint64(m_rows) * m_columns > LargeCells; }

    void placeEmpty();
    void placeWhole();
    void handOver();
    void handOver(qint32 first, qint32 last);

    std::shared_ptr<OfficeSession> m_session;
    css::uno::Reference<css::frame::XModel> m_document;
    // Before anything else is done to the document, and undone after everything.
    ViewLock m_viewLock;
    // Where the table goes until it is made.
    css::uno::Reference<css::text::XTextRange> m_at;
    css::uno::Reference<css::table::XCellRange> m_cells;
    qint32 m_rows;
    qint32 m_columns;
    // Row by row; every text put so far, so that a block handed over again stays whole.
    std::vector<QString> m_texts;
    qint32 m_firstHeld = std::numeric_limits<qint32>::max();
    qint32 m_lastHeld = 0;
};
