#pragma once

#include "platform/core/RichText.h"

#include <QTextFormat>

class QTextDocument;

// Rich text in a QTextDocument: one block per paragraph, one fragment per run, the formats
// carrying what the document says (face, size in points, bold, italic, underline, colour,
// spacing, keep-with-next). The automatic colour sets no foreground, so the text takes the
// colour of whatever shows or prints it.
namespace RichTextDocument {

// A block property: keep the paragraph on the page of the next one. Qt's layout knows no such
// thing (its page-break policies force breaks, they keep nothing together); the printout
// honours it.
constexpr int KeepWithNext = QTextFormat::UserProperty + 1;

// Replaces the whole content of the document.
void fill(QTextDocument& document, const RichText& text);

// Qt holds the lengths of a document (paragraph spacing, margins) in pixels of the screen and
// scales them itself for a printer: the pixels of a point in those units.
qreal pixelsPerPoint();

} // namespace RichTextDocument
