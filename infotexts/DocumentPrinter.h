#pragma once

#include "infotexts/PageRect.h"

#include <QString>

class QPrinter;
class QTextDocument;
class QWidget;

// Prints a rich-text document as one titled job, laid out from its start into the page
// rectangle page after page, every page the same rectangle, a new page started as long as text
// remains. An empty rectangle stands for the whole printable area. Paragraphs marked to keep
// with the next one move to the next page with it, where that fits on a page, and so do headings
// (paragraphs bold or coloured throughout, followed by text), which never end a page.
namespace DocumentPrinter {

// `window`: the one printed for, where the progress shows.
void print(const QTextDocument& document, QPrinter& printer, const PageRect& rect,
           const QString& title, QWidget* window);

} // namespace DocumentPrinter
