// The Word export into LibreOffice Writer as the user waits for it, against what the office itself
// needs for the same table, in one run and one office (headless, started by the benchmark with a
// fresh profile of its own):
// - export: from the click on the ledger's "Word-Export" until the ledger has heard that the export
//   has ended, the table complete in a new document and the document's view unlocked; the export
//   connects to the office anew for every click, as it does for the user;
// - baseline: over a connection made beforehand, a new Writer document with a table of the same
//   (rows + 1) × 4 cells, filled by one setDataArray with the document's controllers locked.
// Ledgers of 100 and 1,000 data rows, or the counts given; the two take turns, each pair in the
// other order, and every document is closed before the next. The first export of each size is
// compared cell by cell with the ledger. Prints medians, ranges and the ratio of the medians.
// Run: build/bench/bench_wordexport [rows ...]

#include "bench/LedgerBench.h"
#include "tests/support/HeadlessOffice.h"
#include "tests/support/WordExportSteps.h"

#include <com/sun/star/beans/PropertyValue.hpp>
#include <com/sun/star/bridge/UnoUrlResolver.hpp>
#include <com/sun/star/bridge/XUnoUrlResolver.hpp>
#include <com/sun/star/frame/Desktop.hpp>
#include <com/sun/star/frame/XDesktop2.hpp>
#include <com/sun/star/frame/XModel.hpp>
#include <com/sun/star/lang/XComponent.hpp>
#include <com/sun/star/lang/XMultiServiceFactory.hpp>
#include <com/sun/star/sheet/XCellRangeData.hpp>
#include <com/sun/star/text/XText.hpp>
#include <com/sun/star/text/XTextContent.hpp>
#include <com/sun/star/text/XTextDocument.hpp>
#include <com/sun/star/text/XTextTable.hpp>
#include <com/sun/star/uno/XComponentContext.hpp>
#include <cppuhelper/bootstrap.hxx>
#include <rtl/bootstrap.hxx>

#include <QPushButton>
#include <QTest>

#include <cstdio>

using namespace LedgerBench;
using css::uno::Reference;
using css::uno::UNO_QUERY_THROW;

namespace {

rtl::OUString toOUString(const QString& text) {
    return rtl::OUString(reinterpret_cast<const sal_Unicode*>(text.utf16()),
                         sal_Int32(text.size()));
}

QList<QStringList> ledgerRows(int dataRows) {
    QList<QStringList> rows = {{QStringLiteral("Nr."), QStringLiteral("Datum"),
                                QStringLiteral("Zuzahlung für"), QStringLiteral("Gebühr")}};
    for (int row = 1; row <= dataRows; ++row) {
        rows.append({QString::number(row) + u'.', QStringLiteral("01.02.04"),
                     QStringLiteral("Apotheke, Zuzahlung für Arznei"),
                     QString::number(row % 100) + QStringLiteral(",50")});
    }
    return rows;
}

// What the office needs for the table, on a connection of the benchmark's own.
class Baseline {
public:
    explicit Baseline(const QString& url)
        : m_url(url) {
        rtl::Bootstrap::set(rtl::OUString("URE_BOOTSTRAP"),
                            toOUString(QStringLiteral("vnd.sun.star.pathname:") +
                                       QStringLiteral(OBOLMETER_OFFICE_PROGRAM_DIR) +
                                       QStringLiteral("/fundamentalrc")));
        m_local = cppu::defaultBootstrap_InitialComponentContext();
    }
    ~Baseline() { Reference<css::lang::XComponent>(m_local, UNO_QUERY_THROW)->dispose(); }
    Baseline(const Baseline&) = delete;
    Baseline& operator=(const Baseline&) = delete;

    // The connection is made before the clock starts; it goes with the run, so that the
    // export's own connection meets no objects of it.
    double run(const QList<QStringList>& rows) const {
        const Reference<css::bridge::XUnoUrlResolver> resolver =
            css::bridge::UnoUrlResolver::create(m_local);
        const Reference<css::uno::XComponentContext> remote(resolver->resolve(toOUString(m_url)),
                                                            UNO_QUERY_THROW);
        const Reference<css::frame::XDesktop2> desktop = css::frame::Desktop::create(remote);
        css::uno::Sequence<css::uno::Sequence<css::uno::Any>> cells(rows.size());
        for (qsizetype row = 0; row < rows.size(); ++row) {
            css::uno::Sequence<css::uno::Any> texts(rows[row].size());
            for (qsizetype column = 0; column < rows[row].size(); ++column) {
                texts.getArray()[column] <<= toOUString(rows[row][column]);
            }
            cells.getArray()[row] = texts;
        }
        return milliseconds([&] {
            css::uno::Sequence<css::beans::PropertyValue> properties(1);
            properties.getArray()[0].Name = rtl::OUString("Hidden");
            properties.getArray()[0].Value <<= false;
            const Reference<css::frame::XModel> document(
                desktop->loadComponentFromURL(rtl::OUString("private:factory/swriter"),
                                              rtl::OUString("_blank"), 0, properties),
                UNO_QUERY_THROW);
            document->lockControllers();
            const Reference<css::text::XTextTable> table(
                Reference<css::lang::XMultiServiceFactory>(document, UNO_QUERY_THROW)
                    ->createInstance(rtl::OUString("com.sun.star.text.TextTable")),
                UNO_QUERY_THROW);
            table->initialize(sal_Int32(rows.size()), sal_Int32(rows[0].size()));
            const Reference<css::text::XText> text =
                Reference<css::text::XTextDocument>(document, UNO_QUERY_THROW)->getText();
            text->insertTextContent(text->getEnd(), Reference<css::text::XTextContent>(table.get()),
                                    false);
            Reference<css::sheet::XCellRangeData>(table, UNO_QUERY_THROW)->setDataArray(cells);
            document->unlockControllers();
        });
    }

private:
    QString m_url;
    Reference<css::uno::XComponentContext> m_local;
};

// The export tells the ledger its end by an event, which wakes the loop at once.
double exportThroughButton(QPushButton* button) {
    return milliseconds([button] {
        QTest::mouseClick(button, Qt::LeftButton);
        while (WordExportSteps::busy()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    });
}

} // namespace

int main(int argc, char** argv) {
    const Session session(argc, argv);
    const ConfirmingDialogs dialogs;
    HeadlessOffice office;
    const QString failure = office.start();
    if (!failure.isEmpty()) {
        qFatal("%s", qPrintable(failure));
    }
    qputenv("OBOLMETER_UNO_URL", office.url().toUtf8());
    const Baseline baseline(office.url());
    QList<int> sizes;
    for (const QString& argument : QCoreApplication::arguments().mid(1)) {
        sizes.append(argument.toInt());
    }
    if (sizes.isEmpty()) {
        sizes = {100, 1000};
    }

    for (const int dataRows : sizes) {
        const QList<QStringList> rows = ledgerRows(dataRows);
        ProbeListDlg dialog;
        dialog.loadRows(rows.mid(1));
        dialog.show();
        if (!QTest::qWaitForWindowExposed(&dialog)) {
            qFatal("the ledger was not shown");
        }
        auto* button = dialog.findChild<QPushButton*>(QStringLiteral("btnWord"));
        QList<double> exports;
        QList<double> baselines;
        const int pairs = dataRows <= 100 ? 9 : 5;
        for (int pair = 0; pair < pairs; ++pair) {
            for (int turn = 0; turn < 2; ++turn) {
                if ((pair + turn) % 2 == 0) {
                    exports << exportThroughButton(button);
                    if (pair == 0 &&
                        office.textDocuments().value(0).tables != QList<QList<QStringList>>{rows}) {
                        qFatal("the exported table is not the ledger");
                    }
                } else {
                    baselines << baseline.run(rows);
                }
                office.closeDocuments();
            }
        }
        std::printf("%d data rows, %d runs each:\n", dataRows, pairs);
        report("  export, click -> table complete", exports);
        report("  baseline, one setDataArray", baselines);
        std::printf("  ratio of the medians %.2f\n", median(exports) / median(baselines));
        dialog.close();
    }
}
