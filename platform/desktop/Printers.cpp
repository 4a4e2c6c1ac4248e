#include "platform/desktop/Printers.h"

#include <QCoreApplication>
#include <QPrintDialog>
#include <QPrinter>

#include <memory>

namespace {

class SystemPrinters : public Printers {
public:
    QPrinter& current() override {
        if (!m_printer) {
            // Made on first use, since a printer needs the application object; the printer
            // goes with the application object.
            m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
            qAddPostRoutine([] { static_cast<SystemPrinters&>(real()).m_printer.reset(); });
        }
        return *m_printer;
    }

    bool showPrintDialog(QWidget* parent) override {
        QPrintDialog dialog(&current(), parent);
        // Jobs print the whole document, so the dialog offers no page range to choose.
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
        return dialog.exec() == QDialog::Accepted;
    }

private:
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace

Printers& Printers::real() {
    static SystemPrinters printers;
    return printers;
}
