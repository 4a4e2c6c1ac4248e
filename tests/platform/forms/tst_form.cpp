#include "platform/forms/Anchoring.h"
#include "platform/core/AppError.h"
#include "platform/forms/ErrorDialog.h"
#include "platform/forms/EventGuard.h"
#include "platform/forms/Form.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RecordingMessageDialogs.h"

#include <QPushButton>
#include <QTest>

namespace {

class ProbeForm : public Form {
public:
    explicit ProbeForm(bool failCreate = false) {
        resize(300, 200);
        button = new QPushButton(QStringLiteral("Schließen"), this);
        button->setGeometry(200, 160, 75, 25);
        connect(button, &QPushButton::clicked, this, &QDialog::accept);
        runFormCreate([this, failCreate] {
            created = true;
            if (failCreate) {
                throw AppError::inputOutput(5);
            }
            afterFailure = true;
        });
    }

    QPushButton* button;
    bool created = false;
    bool afterFailure = false;
    int closeCalls = 0;
    int failingCloses = 0;

protected:
    void FormClose() override {
        ++closeCalls;
        if (failingCloses > 0) {
            --failingCloses;
            throw AppError::inputOutput(5);
        }
    }
};

} // namespace

class TestForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void errorTextGetsFullStop_data();
    void errorTextGetsFullStop();
    void guardShowsEscapedErrors();
    void failingCreationStillGivesDialog();
    void failingCloseKeepsDialogOpen();
    void everyWayOutClosesOnce_data();
    void everyWayOutClosesOnce();
    void escapeAndEnterCloseNothing();
    void anchorsFollowParent_data();
    void anchorsFollowParent();
};

void TestForm::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

void TestForm::errorTextGetsFullStop_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");

    QTest::newRow("letter") << QStringLiteral("Dateizugriff verweigert")
                            << QStringLiteral("Dateizugriff verweigert.");
    QTest::newRow("apostrophe") << QStringLiteral("'' ist kein gültiger Integerwert")
                                << QStringLiteral("'' ist kein gültiger Integerwert.");
    QTest::newRow("full stop") << QStringLiteral("Ende.") << QStringLiteral("Ende.");
    QTest::newRow("comma") << QStringLiteral("a,") << QStringLiteral("a,");
    QTest::newRow("hyphen") << QStringLiteral("a-") << QStringLiteral("a-");
    QTest::newRow("blank") << QStringLiteral("a ") << QStringLiteral("a ");
    QTest::newRow("slash is above the full stop") << QStringLiteral("a/") << QStringLiteral("a/.");
    QTest::newRow("digit") << QStringLiteral("E/A-Fehler 29") << QStringLiteral("E/A-Fehler 29.");
    QTest::newRow("umlaut") << QStringLiteral("schön") << QStringLiteral("schön.");
    QTest::newRow("empty") << QString() << QString();
}

void TestForm::errorTextGetsFullStop() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(ErrorDialog::textOf(message), shown);
}

void TestForm::guardShowsEscapedErrors() {
    RecordingMessageDialogs boxes;
    QVERIFY(EventGuard::run(nullptr, [] {}));
    QVERIFY(!EventGuard::run(nullptr, [] { throw AppError::inputOutput(106); }));
    QVERIFY(!EventGuard::run(nullptr, [] { throw std::runtime_error("kaputt"); }));
    QVERIFY(!EventGuard::run(nullptr, [] { throw std::bad_alloc(); }));
    QCOMPARE(boxes.errorTexts(),
             (QStringList{QStringLiteral("Ungültige numerische Eingabe."),
                          QStringLiteral("kaputt."), QStringLiteral("Zu wenig Arbeitsspeicher.")}));
    QCOMPARE(boxes.errors.first().caption, QStringLiteral("platform_forms_tst_form"));
}

void TestForm::failingCreationStillGivesDialog() {
    RecordingMessageDialogs boxes;
    ProbeForm form(true);
    QVERIFY(form.created);
    QVERIFY(!form.afterFailure);
    QCOMPARE(boxes.errorTexts(), QStringList{QStringLiteral("Dateizugriff verweigert.")});
    form.show();
    QVERIFY(form.isVisible());
    form.close();
}

void TestForm::failingCloseKeepsDialogOpen() {
    RecordingMessageDialogs boxes;
    ProbeForm form;
    form.failingCloses = 1;
    form.show();

    QTest::mouseClick(form.button, Qt::LeftButton);
    QVERIFY(form.isVisible());
    QCOMPARE(boxes.errorTexts(), QStringList{QStringLiteral("Dateizugriff verweigert.")});

    form.close();
    QVERIFY(!form.isVisible());
    QCOMPARE(form.closeCalls, 2);
}

void TestForm::everyWayOutClosesOnce_data() {
    QTest::addColumn<int>("way");
    QTest::newRow("button") << 0;
    QTest::newRow("close box") << 1;
    QTest::newRow("reject") << 2;
}

void TestForm::everyWayOutClosesOnce() {
    QFETCH(int, way);
    ProbeForm form;
    int result = -1;
    GuiTest::onNextModal([&](QWidget*) {
        if (way == 0) {
            QTest::mouseClick(form.button, Qt::LeftButton);
        } else if (way == 1) {
            form.close();
        } else {
            form.reject();
        }
    });
    result = form.exec();
    QCOMPARE(form.closeCalls, 1);
    QCOMPARE(result, way == 0 ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

void TestForm::escapeAndEnterCloseNothing() {
    ProbeForm form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyClick(&form, Qt::Key_Escape);
    QTest::keyClick(&form, Qt::Key_Return);
    QTest::keyClick(&form, Qt::Key_Enter);
    QVERIFY(form.isVisible());
    QCOMPARE(form.closeCalls, 0);
    form.close();
}

void TestForm::anchorsFollowParent_data() {
    QTest::addColumn<QString>("edges");
    QTest::addColumn<QRect>("after");

    // A control at 20, 30 sized 100 x 40 in a 300 x 200 parent that grows by 50 x 20.
    QTest::newRow("none") << QString() << QRect(20, 30, 100, 40);
    QTest::newRow("left, top") << QStringLiteral("left,top") << QRect(20, 30, 100, 40);
    QTest::newRow("top, right") << QStringLiteral("top,right") << QRect(70, 30, 100, 40);
    QTest::newRow("right, bottom") << QStringLiteral("right,bottom") << QRect(70, 50, 100, 40);
    QTest::newRow("left, bottom") << QStringLiteral("left,bottom") << QRect(20, 50, 100, 40);
    QTest::newRow("left, top, right") << QStringLiteral("left,top,right") << QRect(20, 30, 150, 40);
    QTest::newRow("all four") << QStringLiteral("left,top,right,bottom") << QRect(20, 30, 150, 60);
}

void TestForm::anchorsFollowParent() {
    QFETCH(QString, edges);
    QFETCH(QRect, after);

    QWidget parent;
    parent.resize(300, 200);
    auto* control = new QWidget(&parent);
    control->setGeometry(20, 30, 100, 40);
    control->setProperty("anchors", edges);
    Anchoring::applyFormProperties(&parent);
    parent.show();

    parent.resize(350, 220);
    QCOMPARE(control->geometry(), after);
    parent.resize(300, 200);
    QCOMPARE(control->geometry(), QRect(20, 30, 100, 40));
}

QTEST_MAIN(TestForm)
#include "tst_form.moc"
