// "Antrag…" in the ledger as the user waits for it: from the click until the application's
// dialog has painted its calculation of the year, at 100,000 and 499,999 receipts of one year
// (2026, in no order of their dates) or at the counts given, against the same click in a ledger
// of one receipt, the two in turns. The ledgers come from memory, not from a file, and
// `berech.obm` holds a household of 2026, so that the dialog works the year out. Prints medians,
// the ratio of the medians and what the dialog's opening adds to the resident memory.
// Run: build/bench/bench_antragopen [rows ...]; offscreen unless QT_QPA_PLATFORM says otherwise.

#include "bench/LedgerBench.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <cstdio>
#include <memory>

using namespace LedgerBench;

namespace {

// The application's dialog is a modal one the ledger makes for the click and destroys after it:
// at its first paint it is closed again, once the paint is done.
class OpeningTimer : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && m_painted < 0 &&
            widget->window()->inherits("TAntragDlg")) {
            auto* dialog = qobject_cast<QDialog*>(widget->window());
            m_painted = 0;
            QTimer::singleShot(0, dialog, [this, dialog] {
                m_painted = double(m_clock.nsecsElapsed()) / 1e6;
                m_resident = residentMiB();
                dialog->reject();
            });
        }
        return false;
    }

    struct Opening {
        double milliseconds;
        double addedMiB;
    };

    Opening open(QPushButton* button) {
        m_painted = -1;
        const double before = residentMiB();
        m_clock.start();
        button->click();
        if (m_painted <= 0) {
            qFatal("the application's dialog was not painted");
        }
        return {m_painted, m_resident - before};
    }

private:
    static double residentMiB() { return resident().anonymous; }

    QElapsedTimer m_clock;
    double m_painted = -1;
    double m_resident = 0;
};

QList<QStringList> receiptsOf2026(int count) {
    const QStringList purposes{QStringLiteral("Praxisgebühr Hausärztin"),
                               QStringLiteral("Arznei: Ibuprofen 400"),
                               QStringLiteral("Krankengymnastik, 6 Übungen"),
                               QStringLiteral("Zuzahlung Krankenhaus, 10 Tage")};
    QList<QStringList> rows;
    rows.reserve(count);
    for (int row = 1; row <= count; ++row) {
        // Days spread over the year in no order, as receipts typed in late come.
        const int scrambled = int((qint64(row) * 7919) % 336);
        rows.append(
            {QString::number(row) + u'.',
             QStringLiteral("%1.%2.2026")
                 .arg(1 + scrambled % 28, 2, 10, QLatin1Char('0'))
                 .arg(1 + scrambled / 28, 2, 10, QLatin1Char('0')),
             purposes[row % purposes.size()],
             QStringLiteral("%1,%2").arg(row % 20).arg(row % 100, 2, 10, QLatin1Char('0'))});
    }
    return rows;
}

// A ledger of its own folder, beside the calculator's file of a household of 2026.
struct LedgerOf {
    explicit LedgerOf(const QString& path, int receipts) {
        QDir().mkpath(path);
        QDir::setCurrent(path);
        QFile state(QStringLiteral("berech.obm"));
        // Own income 30,000 €, a partner with 10,000 €, two children, a chronic illness, 2026.
        const QByteArray bytes = "30000\r\n1\r\n10000\r\n2\r\n0\r\n1\r\n2026\r\n0\r\n";
        if (!state.open(QIODevice::WriteOnly) || state.write(bytes) != bytes.size()) {
            qFatal("cannot write berech.obm");
        }
        state.close();
        dialog = std::make_unique<ProbeListDlg>();
        dialog->loadRows(receiptsOf2026(receipts));
        dialog->show();
        if (!QTest::qWaitForWindowExposed(dialog.get())) {
            qFatal("the ledger was not shown");
        }
        folder = QDir::currentPath();
    }

    QPushButton* antrag() const {
        QDir::setCurrent(folder);
        return dialog->findChild<QPushButton*>(QStringLiteral("btnAntrag"));
    }

    std::unique_ptr<ProbeListDlg> dialog;
    QString folder;
};

} // namespace

int main(int argc, char** argv) {
    const Session session(argc, argv);
    ConfirmingDialogs confirming;
    OpeningTimer timer;
    qApp->installEventFilter(&timer);
    const QString root = QDir::currentPath();

    const LedgerOf small(root + QStringLiteral("/one"), 1);
    for (const int rows : rowCounts({100000, 499999})) {
        const LedgerOf large(root + QStringLiteral("/%1").arg(rows), rows);
        QList<double> largeTimes;
        QList<double> smallTimes;
        QList<double> added;
        for (int run = 0; run < 9; ++run) {
            const OpeningTimer::Opening opening = timer.open(large.antrag());
            largeTimes << opening.milliseconds;
            added << opening.addedMiB;
            smallTimes << timer.open(small.antrag()).milliseconds;
        }
        std::printf("\n%d receipts of 2026, load %s\n", rows, loadAverage().constData());
        report("\"Antrag…\" until painted at " + QByteArray::number(rows) + " receipts",
               largeTimes);
        report("\"Antrag…\" until painted at 1 receipt", smallTimes);
        std::printf("ratio of the medians %.2f; resident memory added, median %.1f MiB\n",
                    median(largeTimes) / median(smallTimes), median(added));
        QDir::setCurrent(large.folder);
    }
    QDir::setCurrent(small.folder);
    return 0;
}
