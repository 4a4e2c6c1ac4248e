#pragma once

#include "exemption/ExemptionApplication.h"

#include <QString>

class QWidget;

// Prints the application for exemption after the system's print dialog, on whichever printer
// the user confirms there (a PDF file included), as one job titled "Antrag auf Befreiung von
// Zuzahlungen JJJJ" (or "Erstattung", where the request is the refund alone).
namespace ApplicationPrinter {

// False when the user cancelled the print dialog: nothing is printed then. Throws AppError where
// the printer fails or its sheet is too small; no job is left open.
bool print(const ExemptionApplication& application, QWidget* parent);

QString jobTitle(const ExemptionRequest& request);
// "Antrag-Zuzahlungsbefreiung-JJJJ.pdf" ("…erstattung…" for the refund alone), the file the print
// dialog proposes.
QString fileName(const ExemptionRequest& request);

} // namespace ApplicationPrinter
