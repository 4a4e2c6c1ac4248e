// Feeds arbitrary bytes to the ledger file reader. Besides crashes, hangs and runaway memory it
// checks that a loaded grid stays within the bound and survives a save and a second load that
// reads the saved file whole.

#include "ledger/LedgerFile.h"
#include "platform/core/AppError.h"
#include "platform/core/CellTable.h"
#include "platform/core/TextFileReader.h"
#include "platform/core/TextFileWriter.h"
#include "tests/support/LedgerRows.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

CellTable defaultLedger() {
    CellTable grid(4, 5);
    grid.setRowTexts(0, {QStringLiteral("Nr."), QStringLiteral("Datum"),
                         QStringLiteral("Zuzahlung für"), QStringLiteral("Gebühr")});
    for (int row = 1; row < 5; ++row) {
        grid.setCell(0, row, QStringLiteral("%1.").arg(row));
    }
    return grid;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    CellTable grid = defaultLedger();
    try {
        TextFileReader reader = TextFileReader::fromBytes(bytes);
        LedgerFile::loadGridFromReader(grid, reader);
    } catch (const AppError&) {
        // Refused counts are expected; what was set before must still save and load.
    }
    if (qint64(grid.columnCount()) * grid.rowCount() > LedgerFile::MaxCells) {
        std::abort();
    }

    // Whatever was loaded saves without refusal and loads back cell for cell.
    TextFileWriter writer(QStringLiteral("unused"));
    LedgerFile::writeGridLines(grid, writer);
    CellTable reloaded;
    TextFileReader reader = TextFileReader::fromBytes(writer.contents());
    if (LedgerFile::loadGridFromReader(reloaded, reader) != FileRead::Whole ||
        !LedgerRows::haveSameCells(grid, reloaded)) {
        std::abort();
    }
    return 0;
}
