#pragma once

#include "exemption/Antrag.h"
#include "tests/support/GuiTest.h"
#include "tests/support/ReceiptList.h"

#include <QComboBox>
#include <QLabel>
#include <QList>
#include <QPushButton>
#include <QStringList>
#include <QTest>
#include <QTreeWidget>

// Receipts of one day, one for each fee, all for the same purpose.
inline QList<Receipt> feesOf(const QString& date, const QStringList& fees) {
    QList<Receipt> receipts;
    for (const QString& fee : fees) {
        receipts.append({date, QStringLiteral("Apotheke"), fee});
    }
    return receipts;
}

// The application's dialog as the ledger opens it with its rows, shown in the current directory
// with the calculator's files there, and what it shows of the year.
class AntragView {
public:
    explicit AntragView(const QList<Receipt>& receipts)
        : dialog(receiptsOf(receipts)) {
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    }
    ~AntragView() { dialog.close(); }
    AntragView(const AntragView&) = delete;
    AntragView& operator=(const AntragView&) = delete;

    template <typename Control = QWidget>
    Control* control(const char* name) const {
        return GuiTest::find<Control>(dialog, name);
    }

    // The calculation as it stands in the list: label and amount, one line each.
    QStringList lines() const {
        QStringList lines;
        auto* list = control<QTreeWidget>("berechnung");
        for (int index = 0; index < list->topLevelItemCount(); ++index) {
            const QTreeWidgetItem* item = list->topLevelItem(index);
            lines.append(item->text(0) + QStringLiteral(" | ") + item->text(1));
        }
        return lines;
    }
    QString result() const { return control<QLabel>("lblErgebnis")->text(); }
    QStringList years() const {
        QStringList years;
        auto* combo = control<QComboBox>("jahr");
        for (int index = 0; index < combo->count(); ++index) {
            years.append(combo->itemText(index));
        }
        return years;
    }
    bool printOffered() const { return control<QPushButton>("btnDrucken")->isEnabled(); }

    TAntragDlg dialog;
};
