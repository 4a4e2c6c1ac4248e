#pragma once

#include <QStringView>

#include <optional>

// The date of a receipt as the ledger's date column holds it, free text: a date only where the
// text reads TT.MM.JJ or TT.MM.JJJJ, blanks around it aside, and names a real calendar day. A
// two-digit year is 2000 + JJ, as the ledger began in 2004.
namespace ReceiptDate {

// The day as the number JJJJMMTT, which orders as the days do.
std::optional<qint32> dayOf(QStringView text);

} // namespace ReceiptDate
