#pragma once

#include <QPageLayout>
#include <QString>

class StringGrid;

// Prints every row and column of the grid as one job titled `title` on the program's current
// printer, with no print dialog first: pages with the title, two rules, the page counter and the
// rows, the columns as far apart as on the screen. A current printer that writes to a file asks
// for the file first; cancelled, nothing is printed. The orientation stays set on the printer
// for later jobs. Throws AppError where there is no printer, the printer fails or its sheet is
// too short; nothing is printed then.
void PrintGrid(const StringGrid& grid, const QString& title, QPageLayout::Orientation orientation);
