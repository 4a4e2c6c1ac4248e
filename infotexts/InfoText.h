#pragma once

#include <QString>

class QTextEdit;

// The information texts beside the calculator and the ledger.
namespace InfoText {

// Replaces the whole content of the view by the document of the named resource and shows it
// from its start. A missing resource throws AppError::missingResource and leaves the view as it
// was.
void load(QTextEdit& view, const QString& resourceName);

} // namespace InfoText
