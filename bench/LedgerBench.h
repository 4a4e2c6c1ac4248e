#pragma once

// What the ledger benchmarks share: the rows of a large ledger file, the timing of one action and
// the report of its medians.

#include "bench/ProcessStatus.h"
#include "platform/core/DecimalSeparator.h"
#include "platform/core/Seam.h"
#include "platform/forms/Application.h"
#include "platform/forms/MessageDialogs.h"
#include "tests/support/ProbeListDlg.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QList>
#include <QLocale>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>

namespace LedgerBench {

// The data rows of the ledger a benchmark opens: 100,000 unless the command line gives a count.
inline int dataRows() {
    const QStringList arguments = QCoreApplication::arguments();
    const int given = arguments.size() > 1 ? arguments.at(1).toInt() : 0;
    return given > 0 ? given : 100000;
}

// The row counts the command line gives, else these.
inline QList<int> rowCounts(const QList<int>& unlessGiven) {
    QList<int> given;
    const QStringList arguments = QCoreApplication::arguments();
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (const int rows = arguments[i].toInt(); rows > 0) {
            given << rows;
        }
    }
    return given.isEmpty() ? unlessGiven : given;
}

// The machine's load, as the figures are read against it.
inline QByteArray loadAverage() {
    QFile file(QStringLiteral("/proc/loadavg"));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray("?");
}

// Resident memory in MiB: all of it, and the part of it that is the program's own data rather
// than pages of the libraries and files it maps.
struct Resident {
    double total = 0;
    double anonymous = 0;
};

inline Resident resident() {
    return {statusMiB("VmRSS:"), statusMiB("RssAnon:")};
}

inline QByteArray rowsLabel(const char* what) {
    return QByteArray(what) + " at " + QByteArray::number(dataRows()) + " rows";
}

// The program's application object a benchmark runs in: offscreen unless told otherwise, German
// regional settings, and a scratch directory as the current one, since the dialog reads and writes
// its ledger file there and must not touch the user's.
class Session {
public:
    Session(int& argc, char** argv)
        : m_offscreen(useOffscreenPlatform())
        , m_application(argc, argv) {
        QDir::setCurrent(m_directory.path());
        DecimalSeparator::adopt(QLocale(QLocale::German, QLocale::Germany));
    }

private:
    static bool useOffscreenPlatform() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
            qputenv("QT_QPA_PLATFORM", "offscreen");
        }
        return true;
    }

    bool m_offscreen; // set first, so the platform is chosen before the application starts
    Application m_application;
    QTemporaryDir m_directory;
};

// Stands in for the message boxes while it lives: every deletion is confirmed, and an error or a
// notice, either of which would spoil the run, ends the program.
class ConfirmingDialogs : public MessageDialogs {
public:
    ConfirmingDialogs()
        : m_scope(*this) {}

    void error(QWidget*, const QString&, const QString& text) override {
        qFatal("error: %s", qPrintable(text));
    }
    void information(QWidget*, const QString&, const QString& text) override {
        qFatal("notice: %s", qPrintable(text));
    }
    Answer question(QWidget*, const QString&, const QString&) override { return Answer::Yes; }

private:
    Seam<MessageDialogs>::Scope m_scope;
};

// The data rows of a ledger file of dataRows() rows, for ProbeListDlg::loadRows.
inline QList<QStringList> filledRows() {
    QList<QStringList> rows;
    rows.reserve(dataRows());
    for (int row = 1; row <= dataRows(); ++row) {
        rows.append({QString::number(row) + u'.', QStringLiteral("01.02.04"),
                     QStringLiteral("Apotheke"),
                     QString::number(row % 100) + QStringLiteral(",50")});
    }
    return rows;
}

inline double milliseconds(const std::function<void()>& action) {
    QElapsedTimer timer;
    timer.start();
    action();
    return double(timer.nsecsElapsed()) / 1e6;
}

inline double median(QList<double> samples) {
    std::sort(samples.begin(), samples.end());
    return samples[samples.size() / 2];
}

inline void report(const QByteArray& what, const QList<double>& samples) {
    std::printf("%-48s median %8.3f ms  (min %.3f, max %.3f, n = %lld)\n", what.constData(),
                median(samples), *std::min_element(samples.begin(), samples.end()),
                *std::max_element(samples.begin(), samples.end()), qlonglong(samples.size()));
}

} // namespace LedgerBench
