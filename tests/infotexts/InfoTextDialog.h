#pragma once

#include "calculator/Main.h"
#include "ledger/liste.h"
#include "tests/support/WorkingDirectory.h"

#include <QMetaType>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>

#include <memory>

// The dialogs that show an information text, for test tables over both.
enum class Beside { Calculator, Ledger };
Q_DECLARE_METATYPE(Beside)

// One of them, shown in a working directory of its own (they read and write their files
// there), with its view and its button "Information drucken".
class InfoTextDialog {
public:
    explicit InfoTextDialog(Beside beside) {
        if (beside == Beside::Calculator) {
            dialog = std::make_unique<TMainDlg>();
            printButton = dialog->findChild<QPushButton*>(QStringLiteral("btnPrint"));
        } else {
            dialog = std::make_unique<TListDlg>();
            printButton = dialog->findChild<QPushButton*>(QStringLiteral("Button1"));
        }
        view = dialog->findChild<QTextEdit*>(QStringLiteral("Edit"));
        QVERIFY(view && printButton);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog.get()));
    }
    ~InfoTextDialog() { dialog->close(); }

    WorkingDirectory directory;
    std::unique_ptr<Form> dialog;
    QTextEdit* view = nullptr;
    QPushButton* printButton = nullptr;
};
