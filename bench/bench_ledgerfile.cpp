// The ledger file without the dialog, on a bare cell table of 100,000 data rows (or the count
// given) of realistic texts:
// - lines: the cells encoded and scrambled into the file's lines in memory, nothing written;
// - save: the same, then the file written through a sibling, flushed to the disk (fsync) and
//   renamed into place;
// - read: data.obm read into memory, nothing parsed;
// - parse: the file's bytes, already in memory, unscrambled and decoded into a new table, in
//   memory the program gets fresh from the system, as the dialog does once the memory of the last
//   ledger went back;
// - load: read and parse together, as the dialog loads;
// - the unscrambling of the file's cell lines alone, into memory of its own: one line at a time by
//   DecryptBuffer, and two at a time decoded to text as the load does;
// - the scrambler alone on one 64 MB buffer in each direction.
// Prints the median and the range of the runs.
// Run: build/bench/bench_ledgerfile [rows]

#include "ledger/CellScrambler.h"
#include "ledger/LedgerFile.h"
#include "platform/core/CellTable.h"
#include "platform/core/Cp1252.h"
#include "platform/core/FileAccess.h"
#include "platform/core/TextFileReader.h"
#include "platform/core/TextFileWriter.h"
#include "tests/support/LedgerRows.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int Runs = 9;

const char* const Purposes[] = {
    "Praxisgebühr Hausärztin",
    "Praxisgebühr Zahnarzt",
    "Arznei: Ibuprofen 400",
    "Krankengymnastik, 6 Übungen",
    "Fußpflege (Diabetes)",
    "Krankenhaus, 10 Tage",
    "Hörgerätebatterien",
    "Fahrtkosten zur Dialyse",
    "Massage nach Verordnung",
    "Brillengläser für Kinder",
    "Heilmittel: Logopädie",
    "Verbandmittel & Salbe",
    "Rezeptgebühr Apotheke am Markt",
    "Notdienst am Wochenende",
    "Kur, Anschlussheilbehandlung",
};

CellTable realisticLedger(int rows) {
    QRandomGenerator generator(2004);
    CellTable grid(4, rows + 1);
    grid.setRowTexts(0, {QStringLiteral("Nr."), QStringLiteral("Datum"),
                         QStringLiteral("Zuzahlung für"), QStringLiteral("Gebühr")});
    for (int row = 1; row <= rows; ++row) {
        const int day = 1 + int(generator.bounded(28));
        const int month = 1 + int(generator.bounded(12));
        const int cents = int(generator.bounded(20000));
        QString purpose = QString::fromUtf8(Purposes[generator.bounded(int(std::size(Purposes)))]);
        if (generator.bounded(4) == 0) {
            purpose += QStringLiteral(", Beleg %1").arg(generator.bounded(1000));
        }
        grid.setRowTexts(
            row,
            {QStringLiteral("%1.").arg(row),
             QStringLiteral("%1.%2.2004")
                 .arg(day, 2, 10, QLatin1Char('0'))
                 .arg(month, 2, 10, QLatin1Char('0')),
             purpose,
             QStringLiteral("%1,%2").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'))});
    }
    return grid;
}

struct Timing {
    double median;
    double min;
    double max;
};

Timing milliseconds(const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    return {times[Runs / 2], times.front(), times.back()};
}

void report(const char* what, Timing timing) {
    std::printf("%-52s median %8.2f ms  (min %.2f, max %.2f, n = %d)\n", what, timing.median,
                timing.min, timing.max, Runs);
}

void reportRate(const char* what, double megabytes, Timing timing) {
    std::printf("%-52s median %8.0f MB/s  (%.0f to %.0f)\n", what, megabytes / timing.median * 1e3,
                megabytes / timing.max * 1e3, megabytes / timing.min * 1e3);
}

} // namespace

int main(int argc, char** argv) {
    const QCoreApplication application(argc, argv);
    const int rows =
        argc > 1 && QByteArray(argv[1]).toInt() > 0 ? QByteArray(argv[1]).toInt() : 100000;
    QTemporaryDir directory;
    if (!directory.isValid()) {
        std::fprintf(stderr, "no temporary directory\n");
        return 1;
    }
    const QString fileName = directory.filePath(QStringLiteral("data.obm"));
    const CellTable ledger = realisticLedger(rows);

    QByteArray lines;
    const Timing writing = milliseconds([&] {
        TextFileWriter writer(fileName);
        LedgerFile::writeGridLines(ledger, writer);
        lines = writer.contents();
    });
    const Timing saving = milliseconds([&] { LedgerFile::SaveGridToFile(ledger, fileName); });
    QByteArray bytes;
    const Timing reading = milliseconds([&] { bytes = FileAccess::readAll(fileName); });
    std::vector<CellTable> parsed(Runs);
    auto parsedTable = parsed.begin();
    const Timing parsing = milliseconds([&] {
        TextFileReader reader = TextFileReader::fromBytes(bytes);
        LedgerFile::loadGridFromReader(*parsedTable++, reader);
    });
    std::vector<CellTable> loaded(Runs);
    auto loadedTable = loaded.begin();
    const Timing loading =
        milliseconds([&] { LedgerFile::LoadGridFromFile(*loadedTable++, fileName); });
    if (bytes != lines || !LedgerRows::haveSameCells(parsed.back(), ledger) ||
        !LedgerRows::haveSameCells(loaded.back(), ledger)) {
        std::fprintf(stderr, "the loaded ledger differs from the saved one\n");
        return 1;
    }

    std::printf("ledger of %d data rows, %d cells, %.1f MB\n", rows, 4 * (rows + 1),
                double(QFileInfo(fileName).size()) / 1e6);
    report("lines: encode and scramble into memory", writing);
    report("save: lines, write, fsync, rename", saving);
    report("read: the file into memory", reading);
    report("parse: unscramble and decode into a bare table", parsing);
    report("load: read and parse", loading);

    // The cell lines, after the two count lines.
    std::vector<QByteArrayView> cellLines;
    TextFileReader reader = TextFileReader::fromBytes(bytes);
    reader.readLineView();
    reader.readLineView();
    qsizetype cellBytes = 0;
    while (!reader.atEnd()) {
        cellLines.push_back(reader.readLineView());
        cellBytes += cellLines.back().size();
    }
    std::vector<char> unscrambledBytes(static_cast<std::size_t>(cellBytes));
    std::vector<char16_t> unscrambledText(static_cast<std::size_t>(cellBytes));
    const Timing oneByOne = milliseconds([&] {
        char* out = unscrambledBytes.data();
        for (const QByteArrayView line : cellLines) {
            const auto length = qint32(line.size());
            DecryptBuffer(line.data(), length, out, length, LedgerCryptKey);
            out += length;
        }
    });
    const Timing twoAtATime = milliseconds([&] {
        const auto decoded = [](unsigned char byte) { return Cp1252::characterOf(byte); };
        char16_t* out = unscrambledText.data();
        std::size_t line = 0;
        for (; line + 1 < cellLines.size(); line += 2) {
            const QByteArrayView first = cellLines[line];
            const QByteArrayView second = cellLines[line + 1];
            unscrambleTwoLines(first, out, second, out + first.size(), decoded);
            out += first.size() + second.size();
        }
        if (line < cellLines.size()) {
            unscrambleLine(cellLines[line], out, decoded);
        }
    });
    const double cellMegabytes = double(cellBytes) / 1e6;
    reportRate("unscramble the cell lines one by one (DecryptBuffer)", cellMegabytes, oneByOne);
    reportRate("unscramble and decode two at a time (the load)", cellMegabytes, twoAtATime);

    QByteArray plain(64 << 20, Qt::Uninitialized);
    QRandomGenerator generator(1);
    for (char& byte : plain) {
        byte = char(generator.bounded(256));
    }
    QByteArray scrambled(plain.size(), Qt::Uninitialized);
    const auto length = qint32(plain.size());
    const Timing encrypt = milliseconds([&] {
        EncryptBuffer(plain.constData(), length, scrambled.data(), length, LedgerCryptKey);
    });
    const Timing decrypt = milliseconds([&] {
        DecryptBuffer(scrambled.constData(), length, plain.data(), length, LedgerCryptKey);
    });
    const double megabytes = double(plain.size()) / 1e6;
    reportRate("scramble one 64 MB buffer (EncryptBuffer)", megabytes, encrypt);
    reportRate("unscramble one 64 MB buffer (DecryptBuffer)", megabytes, decrypt);
    return 0;
}
