// Saves and loads a ledger of 100,000 rows and scrambles a large buffer; prints the medians.

#include "ledger/CellScrambler.h"
#include "ledger/LedgerFile.h"
#include "platform/core/CellTable.h"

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

constexpr int Rows = 100000;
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

CellTable realisticLedger() {
    QRandomGenerator generator(2004);
    CellTable grid(4, Rows + 1);
    grid.setRowTexts(0, {QStringLiteral("Nr."), QStringLiteral("Datum"),
                         QStringLiteral("Zuzahlung für"), QStringLiteral("Gebühr")});
    for (int row = 1; row <= Rows; ++row) {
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
             QStringLiteral("%1,%2 €").arg(cents / 100).arg(cents % 100, 2, 10, QLatin1Char('0'))});
    }
    return grid;
}

// The median of the runs in milliseconds.
double medianMilliseconds(const std::function<void()>& run) {
    std::vector<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::nth_element(times.begin(), times.begin() + Runs / 2, times.end());
    return times[Runs / 2];
}

} // namespace

int main() {
    QTemporaryDir directory;
    if (!directory.isValid()) {
        std::fprintf(stderr, "no temporary directory\n");
        return 1;
    }
    const QString fileName = directory.filePath(QStringLiteral("data.obm"));
    const CellTable ledger = realisticLedger();

    const double save = medianMilliseconds([&] { LedgerFile::SaveGridToFile(ledger, fileName); });
    std::vector<CellTable> grids(Runs, CellTable(4, 5));
    auto grid = grids.begin();
    const double load =
        medianMilliseconds([&] { LedgerFile::LoadGridFromFile(*grid++, fileName); });
    if (!haveSameCells(grids.back(), ledger)) {
        std::fprintf(stderr, "the loaded ledger differs from the saved one\n");
        return 1;
    }
    std::printf("ledger of %d rows, %d cells, %.1f MB: save %.1f ms, load %.1f ms (median of %d)\n",
                Rows, 4 * (Rows + 1), double(QFileInfo(fileName).size()) / 1e6, save, load, Runs);

    QByteArray plain(64 << 20, Qt::Uninitialized);
    QRandomGenerator generator(1);
    for (char& byte : plain) {
        byte = char(generator.bounded(256));
    }
    QByteArray scrambled(plain.size(), Qt::Uninitialized);
    const auto length = qint32(plain.size());
    const double encrypt = medianMilliseconds([&] {
        EncryptBuffer(plain.constData(), length, scrambled.data(), length, LedgerCryptKey);
    });
    const double decrypt = medianMilliseconds([&] {
        DecryptBuffer(scrambled.constData(), length, plain.data(), length, LedgerCryptKey);
    });
    const double megabytes = double(plain.size()) / 1e6;
    std::printf("scrambler on %.0f MB: encrypt %.0f MB/s, decrypt %.0f MB/s (median of %d)\n",
                megabytes, megabytes / encrypt * 1e3, megabytes / decrypt * 1e3, Runs);
    return 0;
}
