#pragma once

#include "exemption/ExemptionApplication.h"
#include "platform/core/PrintedPage.h"
#include "platform/core/PrinterMetrics.h"

#include <QRect>

// The pages of the application for exemption: first the letter to the health insurer, then
// "Aufstellung der Zuzahlungen JJJJ", the year's receipts in a table whose header stands on every
// page, with the sum carried from page to page and the total at the end, and after it the
// receipts without a recognisable date, not summed. Every page is counted, "Seite n von m". No
// text is cut: one too long for its place is wrapped, a word too long for a line broken.
namespace ApplicationLayout {

// Where the pages' content goes: the sheet less its margins, kept within the printable area, in
// tenths of a millimetre from the printable area's top-left corner. Throws
// AppError::printerUnavailable where the printer gives no resolution or an absurd sheet, and
// AppError::printer where what is left is too small for the application.
QRect contentOf(const PrinterMetrics& printer);

// Lays the pages out twice, so that each is handed over whole with its counter while no more than
// one is held: first to count them, telling the sink how far the counting has come, then to
// hand them to the sink one by one.
void layOut(const ExemptionApplication& application, const QRect& content,
            const PrintedPage::TextWidth& textWidth, PrintedPage::PageSink& sink);

// "Aufstellung der Zuzahlungen JJJJ".
QString statementTitle(int year);

} // namespace ApplicationLayout
