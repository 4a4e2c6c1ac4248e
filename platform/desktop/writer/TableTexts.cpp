/*
 * Gathers the texts of a table's cells and brings them into a Writer document with few calls to
 * the office. A table that is not large() is inserted empty at construction and filled in blocks
 * of rows as they are completed. A large one is placed in one go, with the texts put so far, once
 * its last cell is put, a cell's range is asked for or the object is destroyed. m_at is given up
 * by the attempt to place the table, and m_firstHeld to m_lastHeld span the rows the office still
 * lacks. Rows and columns count from 1 here, from 0 in the office's calls.
 */
#include "platform/desktop/writer/TableTexts.h"

#include "platform/desktop/writer/TablePackage.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/container/XEnumeration.hpp>
#include <com/sun/star/container/XEnumerationAccess.hpp>
#include <com/sun/star/container/XNameAccess.hpp>
#include <com/sun/star/document/XDocumentInsertable.hpp>
#include <com/sun/star/io/SequenceInputStream.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/text/XParagraphCursor.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/text/XTextTablesSupplier.hpp>

#include <algorithm>
#include <utility>

namespace {

using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

// The package leaves its table unnamed, so the inserted table is found by comparing the names
// before and after the insertion.
css::uno::Sequence<rtl::OUString> tableNames(const Reference<css::frame::XModel>& document) {
    return Reference<css::text::XTextTablesSupplier>(document, UNO_QUERY_THROW)
        ->getTextTables()
        ->getElementNames();
}

// The table of the document that was not among those names.
Reference<css::table::XCellRange> tableAdded(const Reference<css::frame::XModel>& document,
                                             const css::uno::Sequence<rtl::OUString>& before) {
    const Reference<css::container::XNameAccess> tables =
        Reference<css::text::XTextTablesSupplier>(document, UNO_QUERY_THROW)->getTextTables();
    for (const rtl::OUString& name : tables->getElementNames()) {
        if (std::find(before.begin(), before.end(), name) == before.end()) {
            return Reference<css::table::XCellRange>(tables->getByName(name), UNO_QUERY_THROW);
        }
    }
    // Reached when no name is new; fail never returns, so no empty reference gets out.
    OfficeSession::fail(OfficeSession::Unspecified);
}

// A document read in at the start of a paragraph leaves that paragraph's empty start in front of
// its table, where a table inserted through the API takes the paragraph's place.
void dropEmptyParagraphBefore(const Reference<css::text::XTextCursor>& inserted) {
    inserted->collapseToStart();
    const Reference<css::container::XEnumeration> paragraphs =
        Reference<css::container::XEnumerationAccess>(inserted, UNO_QUERY_THROW)
            ->createEnumeration();
    const Reference<css::text::XTextRange> paragraph(paragraphs->nextElement(), UNO_QUERY_THROW);
    if (paragraph->getString().isEmpty()) {
        // Disposing a paragraph deletes it from the document, so one that holds text must not get
        // here.
        Reference<css::lang::XComponent>(paragraph, UNO_QUERY_THROW)->dispose();
    }
}

} // namespace

// Locks count, so each needs its unlock. If locking throws, the destructor does not run and
// nothing is unlocked.
TableTexts::ViewLock::ViewLock(const OfficeSession& session,
                               const Reference<css::frame::XModel>& document)
    : m_document(document) {
    session.call(m_document, [&] { m_document->lockControllers(); });
}

TableTexts::ViewLock::~ViewLock() {
    try {
        m_document->unlockControllers();
    } catch (...) {
    }
}

// The view lock is built from the members, as the session parameter has been moved from by then.
// If placeEmpty throws, this class's destructor does not run, but the lock's does and frees the
// view.
TableTexts::TableTexts(std::shared_ptr<OfficeSession> session,
                       const Reference<css::frame::XModel>& document,
                       const Reference<css::text::XTextRange>& at, qint32 rows, qint32 columns)
    : m_session(std::move(session))
    , m_document(document)
    , m_viewLock(*m_session, m_document)
    , m_at(at)
    , m_rows(rows)
    , m_columns(columns)
    , m_texts(std::size_t(rows) * std::size_t(columns)) {
    if (!large()) {
        placeEmpty();
    }
}

// Last chance for a table whose last cell was never put. An empty m_at means that placing was
// already tried, so it is not repeated. Failures end here, since a destructor must not throw; the
// view is unlocked only after this body.
TableTexts::~TableTexts() {
    try {
        if (!placed() && m_at.is()) {
            placeWhole();
        }
        handOver();
    } catch (...) {
    }
}

void TableTexts::put(qint32 row, qint32 column, const QString& text) {
    m_texts[index(row, column)] = text;
    m_firstHeld = qMin(m_firstHeld, row);
    m_lastHeld = qMax(m_lastHeld, row);
    if (!placed() && row == m_rows && column == m_columns) {
        placeWhole();
    }
    // After a successful placeWhole nothing is held and this sends nothing; after its fallback to
    // an empty table, it sends all rows put so far. A row whose last column is not put stays held
    // until a later hand-over.
    if (placed() && column == m_columns && (row % BlockRows == 0 || row == m_rows)) {
        handOver();
    }
}

// Held texts go in first, so that the caller finds the cell filled. The office takes the column
// before the row: row 3, column 2 becomes position (1, 2).
Reference<css::text::XTextRange> TableTexts::cellRange(qint32 row, qint32 column) {
    if (!placed()) {
        placeWhole();
    }
    handOver();
    if (!placed()) {
        OfficeSession::fail(OfficeSession::Unspecified);
    }
    return m_session->call(m_document, [&] {
        return Reference<css::text::XTextRange>(m_cells->getCellByPosition(column - 1, row - 1),
                                                UNO_QUERY_THROW);
    });
}

// The new table takes the range's place, as in Word. Tried once: a table that failed is not made
// again.
void TableTexts::placeEmpty() {
    // Emptied before the call, so that m_at stays empty even when the call throws.
    const Reference<css::text::XTextRange> at = std::exchange(m_at, {});
    m_cells = m_session->call(m_document, [&] {
        const Reference<css::text::XTextTable> table(
            Reference<css::lang::XMultiServiceFactory>(m_document, UNO_QUERY_THROW)
                ->createInstance(rtl::OUString("com.sun.star.text.TextTable")),
            UNO_QUERY_THROW);
        table->initialize(m_rows, m_columns);
        at->getText()->insertTextContent(at, Reference<css::text::XTextContent>(table.get()), true);
        return Reference<css::table::XCellRange>(table, UNO_QUERY_THROW);
    });
}

// What the office has of the texts then is what was put so far: none, or every one. Tried once,
// too.
void TableTexts::placeWhole() {
    const std::optional<QByteArray> package = TablePackage::of(m_texts, m_rows, m_columns);
    // XML cannot carry one of the texts. The held rows are left as they are, so the next handOver
    // sends them into the empty table.
    if (!package) {
        placeEmpty();
        return;
    }
    const Reference<css::text::XTextRange> at = std::exchange(m_at, {});
    m_cells = m_session->call(m_document, [&] {
        const css::uno::Sequence<rtl::OUString> before = tableNames(m_document);
        const Reference<css::text::XTextCursor> cursor = at->getText()->createTextCursorByRange(at);
        // Asked before the insertion, which changes what surrounds the cursor.
        const bool atParagraphStart =
            Reference<css::text::XParagraphCursor>(cursor, UNO_QUERY_THROW)->isStartOfParagraph();
        css::uno::Sequence<css::beans::PropertyValue> media(2);
        media.getArray()[0].Name = rtl::OUString("InputStream");
        // The stream is created in the office's own context, so the bytes cross the connection
        // once, as one sequence.
        media.getArray()[0].Value <<= css::io::SequenceInputStream::createStreamFromSequence(
            m_session->context(),
            css::uno::Sequence<sal_Int8>(reinterpret_cast<const sal_Int8*>(package->constData()),
                                         sal_Int32(package->size())));
        media.getArray()[1].Name = rtl::OUString("FilterName");
        media.getArray()[1].Value <<= rtl::OUString("writer8");
        Reference<css::document::XDocumentInsertable>(cursor, UNO_QUERY_THROW)
            ->insertDocumentFromURL(rtl::OUString("private:stream"), media);
        if (atParagraphStart) {
            dropEmptyParagraphBefore(cursor);
        }
        return tableAdded(m_document, before);
    });
    // The package contained every held row. With first above last the range is empty, and the next
    // put sets both bounds to its row through qMin and qMax.
    m_firstHeld = std::numeric_limits<qint32>::max();
    m_lastHeld = 0;
}

// The rows held, whole, a block at a time.
void TableTexts::handOver() {
    while (placed() && m_firstHeld <= m_lastHeld) {
        const qint32 first = m_firstHeld;
        const qint32 last = qMin(m_lastHeld, first + BlockRows - 1);
        // The bounds move on before the call, so rows whose call throws are not sent again. If
        // BlockRows were 50, held rows 1 to 120 would go as 1–50, 51–100 and 101–120.
        if (last == m_lastHeld) {
            m_firstHeld = std::numeric_limits<qint32>::max();
            m_lastHeld = 0;
        } else {
            m_firstHeld = last + 1;
        }
        handOver(first, last);
    }
}

// In one call. A failed call takes its rows with it, as a failed put takes its text.
void TableTexts::handOver(qint32 first, qint32 last) {
    // setDataArray needs data of exactly the range's shape, so every row gets all its columns; a
    // cell never put goes out as an empty string.
    css::uno::Sequence<css::uno::Sequence<css::uno::Any>> rows(last - first + 1);
    css::uno::Sequence<css::uno::Any>* row = rows.getArray();
    for (qint32 at = first; at <= last; ++at, ++row) {
        row->realloc(m_columns);
        css::uno::Any* cell = row->getArray();
        for (qint32 column = 1; column <= m_columns; ++column, ++cell) {
            *cell <<= toOUString(m_texts[index(at, column)]);
        }
    }
    m_session->call(m_document, [&] {
        // Left, top, right and bottom, counted from 0 and inclusive: rows 51 to 100 of a table
        // with 4 columns are (0, 50, 3, 99).
        const Reference<css::sheet::XCellRangeData> block(
            m_cells->getCellRangeByPosition(0, first - 1, m_columns - 1, last - 1),
            UNO_QUERY_THROW);
        block->setDataArray(rows);
    });
}
