#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

// An OpenDocument text package ("writer8") whose body is one table of texts, made as Writer makes
// a table inserted through its API: the office's own borders and cell padding, the whole width
// between the margins, the first row in "Table Heading" and the others in "Table Contents", each
// text as setString puts it into a cell (a CR starts a paragraph of the same style, an LF breaks
// the line). The office reads such a package as a whole, which for a large table is many times
// faster than filling its cells through the API.
namespace TablePackage {

// The texts row by row. None when a text holds a character that XML cannot carry (a control
// character other than tab, LF and CR, or a lone surrogate).
std::optional<QByteArray> of(const std::vector<QString>& texts, qint32 rows, qint32 columns);

} // namespace TablePackage
