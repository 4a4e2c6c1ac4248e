/*
 * Holds the expected geometry, anchors and texts of the ledger dialog as one table, with the sizes
 * of the parents that its rectangles are measured in. A test can look up a control's parent with
 * designSizeOf() and derive from the two where the control belongs at another size. Each parent
 * within the table stands before its children: the splitter, then the two panels, then what lies
 * in them.
 */
#include "tests/support/LedgerLayout.h"

#include <QWidget>

namespace LedgerLayout {

namespace {

// Lets a table row leave out the trailing fields that are plain. The three names are kept as
// pointers, not copied, so they must be string literals or live as long as the table.
Control place(const char* name, const char* kind, const char* parent, QRect design, int anchors,
              const QString& text = {}, const QString& toolTip = {}, bool sizedToText = false) {
    return {name, kind, parent, design, anchors, text, toolTip, sizedToText};
}

} // namespace

// The table is built at the first call and shared by later ones, so the reference stays valid and
// callers cannot change the entries.
const QList<Control>& controls() {
    // Anchored to all four edges, a control keeps its four margins and grows with its parent. With
    // one edge of a direction it keeps its size and moves: btnAdd ends at 442 + 33 = 475 in a
    // panel 491 wide, 16 from the right, so in a panel 591 wide it starts at 542.
    constexpr int All = Left | Top | Right | Bottom;
    static const QList<Control> ledger = {
        place("Splitter", "QSplitter", "ListDlg", {0, 0, 783, 507}, All),
        place("Panel1", "QFrame", "Splitter", {0, 0, 289, 507}, Left | Top | Bottom),
        place("Panel2", "QFrame", "Splitter", {292, 0, 491, 507}, All),
        place("Edit", "QTextEdit", "Panel1", {8, 8, 273, 441}, All),
        place("Button1", "QPushButton", "Panel1", {80, 464, 129, 25}, Right | Bottom,
              QStringLiteral("Information drucken")),
        place("Bevel1", "QFrame", "Panel2", {4, 8, 479, 446}, All),
        place("Label2", "QLabel", "Panel2", {16, 20, 455, 61}, Left | Top | Right,
              QStringLiteral("Geben Sie die bisher von Ihnen getätigten Zuzahlungen ein. Zur "
                             "übersichtlichen Vorlage bei der Krankenkasse können Sie diese Daten "
                             "entweder direkt ausdrucken oder in die Textverarbeitung \"Word\" "
                             "exportieren.")),
        place("DataGrid", "StringGrid", "Panel2", {20, 88, 415, 313}, All),
        place("btnAdd", "QPushButton", "Panel2", {442, 198, 33, 25}, Top | Right,
              QStringLiteral("+"), QStringLiteral("Zeile hinzufügen")),
        place("btnDel", "QPushButton", "Panel2", {442, 230, 33, 25}, Top | Right,
              QStringLiteral("-"), QStringLiteral("Zeile löschen")),
        place("btnUp", "QPushButton", "Panel2", {442, 342, 33, 25}, Right | Bottom,
              QStringLiteral("↑"), QStringLiteral("Zeile nach oben verschieben")),
        place("btnDown", "QPushButton", "Panel2", {442, 374, 33, 25}, Right | Bottom,
              QStringLiteral("↓"), QStringLiteral("Zeile nach unten verschieben")),
        place("Label1", "QLabel", "Panel2", {188, 423, 166, 13}, Right | Bottom,
              QStringLiteral("Summe der bisherige Zuzahlungen:"), {}, true),
        place("lblAllPrices", "QLabel", "Panel2", {389, 423, 41, 16}, Right | Bottom,
              QStringLiteral("0,00 €"), {}, true),
        place("btnPrint", "QPushButton", "Panel2", {6, 464, 75, 25}, Left | Bottom,
              QStringLiteral("Drucken"), QStringLiteral("Ausgabe auf dem Drucker")),
        place("btnWord", "QPushButton", "Panel2", {84, 464, 75, 25}, Left | Bottom,
              QStringLiteral("Word-Export"),
              QStringLiteral("Daten nach Microsoft Word übertragen")),
        place("btnAntrag", "QPushButton", "Panel2", {162, 464, 75, 25}, Left | Bottom,
              QStringLiteral("Antrag…"),
              QStringLiteral("Antrag auf Befreiung von Zuzahlungen bei der Krankenkasse")),
        // Beside the buttons, clear of "Schließen" however narrow the panel gets.
        place("personen", "QCheckBox", "Panel2", {244, 468, 76, 17}, Left | Bottom,
              QStringLiteral("&Personen"),
              QStringLiteral("Spalte „Person“: zu jeder Zahlung angeben, für wen im Haushalt sie "
                             "geleistet wurde")),
        place("OKBtn", "QPushButton", "Panel2", {408, 465, 75, 25}, Right | Bottom,
              QStringLiteral("Schließen")),
        // Between the grid and the total, and under the total inside the bevel.
        place("lblBurdenLimit", "ElidedLabel", "Panel2", {20, 405, 410, 13}, Left | Right | Bottom,
              QStringLiteral("Belastungsgrenze noch nicht berechnet")),
        place("barBurdenLimit", "QProgressBar", "Panel2", {20, 444, 415, 5}, Left | Right | Bottom,
              QStringLiteral("0%")),
    };
    return ledger;
}

// Goes by the object name alone, so the panels must keep theirs. The parent must not be null.
QSize designSizeOf(const QWidget* parent) {
    if (parent->objectName() == u"Panel1") {
        return {289, 507};
    }
    if (parent->objectName() == u"Panel2") {
        // The first panel's 289 and a gap of 3 put this one at 292, and 292 + 491 gives the whole
        // width of 783. A change to one of these widths needs the others, and the table's
        // rectangles, to follow.
        return {491, 507};
    }
    // The splitter fills the dialog, so both share this size, as does a widget of any other name.
    return {783, 507};
}

} // namespace LedgerLayout
