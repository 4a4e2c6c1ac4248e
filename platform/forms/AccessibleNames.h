#pragma once

class QWidget;

// Gives the form's controls the names a screen reader reads out: a button its caption, or its
// tooltip where the caption is symbols only; a group box its title; an input field the text of
// the label before it (its buddy, else the nearest label to its left or above), else the title of
// its group box. Names set in the form file are kept. Call after setupUi.
namespace AccessibleNames {

void assign(QWidget* form);

} // namespace AccessibleNames
