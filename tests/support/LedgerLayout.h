#pragma once

#include <QList>
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

// The ledger dialog's controls as liste.ui lays them out, for the tests of its layout.
namespace LedgerLayout {

// The edges of the parent a control keeps its distance to.
enum Anchor { Left = 1, Top = 2, Right = 4, Bottom = 8 };

struct Control {
    const char* name;
    // The class it is, or inherits.
    const char* kind;
    const char* parent;
    // At the design size, in the parent.
    QRect design;
    int anchors;
    // As the dialog is created without a file around it.
    QString text = {};
    QString toolTip = {};
    // A label sized to its text keeps the top and the edge of its alignment of the design place.
    bool sizedToText = false;
};

const QList<Control>& controls();

// The dialog's, or a panel's, size at the design size.
QSize designSizeOf(const QWidget* parent);

} // namespace LedgerLayout
