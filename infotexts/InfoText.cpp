/*
 * Fills a text view from an RTF resource and prints the view's document through the printer the
 * dialog leaves selected.
 */
#include "infotexts/InfoText.h"

#include "infotexts/DocumentPrinter.h"
#include "infotexts/RawResources.h"
#include "infotexts/RichTextDocument.h"
#include "platform/core/RtfReader.h"
#include "platform/core/Seam.h"
#include "platform/desktop/PrinterCaps.h"
#include "platform/desktop/Printers.h"

#include <QTextEdit>

namespace InfoText {

void load(QTextEdit& view, const QString& resourceName) {
    // Read completely before fill touches the document, so an exception from the lookup cannot
    // leave a half-changed view.
    const RichText text = RtfReader::read(RawResources::find(resourceName));
    RichTextDocument::fill(*view.document(), text);
    view.moveCursor(QTextCursor::Start);
}

void print(QTextEdit& view) {
    Printers& printers = Seam<Printers>::get();
    if (!printers.showPrintDialog(view.window(), {})) {
        return;
    }
    // Fetched after the dialog, because the margins depend on the metrics of the printer chosen
    // there.
    QPrinter& printer = printers.current();
    DocumentPrinter::print(*view.document(), printer,
                           MarginsToPageRect(PrinterCaps::of(printer), 20, 20, 20, 20),
                           QStringLiteral("Obolmeter - Informationen"), view.window());
}

} // namespace InfoText
