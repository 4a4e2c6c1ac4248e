#pragma once

#include <QChar>
#include <QString>
#include <QtGlobal>

// Amounts of money as the user reads them, each with " €". Digit grouping takes the character
// opposite to the decimal separator ("." beside ","), as German texts write "40.000,00 €".
// Where a text of the program is given without grouping, it keeps that form.
namespace MoneyText {

enum class Grouping { None, Thousands };

// Cents with two decimals: "40.000,00 €", "-16.631,00 €".
QString ofCents(qint64 cents, QChar separator, Grouping grouping = Grouping::Thousands);
// Whole euros: "9.756 €".
QString ofEuros(qint64 euros, QChar separator, Grouping grouping = Grouping::Thousands);
// A sum of fees in double precision, with two decimals as DecimalAmount::format() writes it, at
// any size: "1.234.567,89 €", "INF €".
QString ofAmount(double amount, QChar separator, Grouping grouping = Grouping::Thousands);

} // namespace MoneyText
