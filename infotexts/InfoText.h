#pragma once

#include <QString>

class QTextEdit;

// The information texts beside the calculator and the ledger: loading one into its view and
// printing the view.
namespace InfoText {

// Replaces the whole content of the view by the document of the named resource and shows it
// from its start. A missing resource throws AppError::missingResource and leaves the view as it
// was.
void load(QTextEdit& view, const QString& resourceName);

// Shows the print dialog; once the user confirms, prints the view's whole document on the
// chosen printer as one job into margins of 20 mm. A cancelled dialog prints nothing.
void print(QTextEdit& view);

} // namespace InfoText
