#pragma once

#include <QDate>
#include <QStringView>

#include <optional>

// The date of a receipt as the ledger's date column holds it, free text: a date only where the
// text reads TT.MM.JJ or TT.MM.JJJJ, blanks around it aside, and names a real calendar day. A
// two-digit year is 2000 + JJ, as the ledger began in 2004.
namespace ReceiptDate {

std::optional<QDate> recognise(QStringView text);
// The year of the date recognised, for a reader of many rows that needs no more of it.
std::optional<int> yearOf(QStringView text);

} // namespace ReceiptDate
