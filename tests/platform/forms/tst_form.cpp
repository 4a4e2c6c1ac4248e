/*
 * Drives forms and their helpers with live widgets: error texts and boxes, creating and closing,
 * Enter and Escape, anchors, labels that fit their text, minimum widths and fonts. Many tests are
 * tables, where the function ending in _data supplies the rows. Errors are either collected by a
 * RecordingMessageDialogs or met as a modal window by the callback given to GuiTest::onNextModal;
 * both have to be in place before the call that raises the error. The layout tests give a control
 * its geometry and properties before applyFormProperties runs, and the expected positions count
 * from that state.
 */
#include "platform/core/AppError.h"
#include "platform/forms/Anchoring.h"
#include "platform/forms/ErrorDialog.h"
#include "platform/forms/EventGuard.h"
#include "platform/forms/Form.h"
#include "platform/forms/LabelAutoSize.h"
#include "platform/forms/MessageDialogs.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RecordingMessageDialogs.h"

#include <QApplication>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QUrl>

namespace {

// A form with a closing button, an edit field and, when asked for, a default button.
class ProbeForm : public Form {
public:
    // The controls exist before setUpForm, and the creation code runs last, through runFormCreate.
    // An error thrown in there is shown and does not leave the constructor, so a form whose
    // creation failed can still be used.
    explicit ProbeForm(bool failCreate = false, bool withDefault = false) {
        resize(300, 200);
        button = new QPushButton(QStringLiteral("Schließen"), this);
        button->setGeometry(200, 160, 75, 25);
        connect(button, &QPushButton::clicked, this, &QDialog::accept);
        edit = new QLineEdit(this);
        edit->setGeometry(20, 20, 100, 21);
        if (withDefault) {
            defaultButton = new QPushButton(QStringLiteral("OK"), this);
            defaultButton->setGeometry(100, 160, 75, 25);
            defaultButton->setDefault(true);
            // 2 is neither Accepted (1) nor Rejected (0), so the result tells this button from the
            // closing one.
            connect(defaultButton, &QPushButton::clicked, this, [this] { done(2); });
        }
        setUpForm();
        runFormCreate([this, failCreate] {
            created = true;
            if (failCreate) {
                throw AppError::inputOutput(5);
            }
            afterFailure = true;
        });
    }

    QPushButton* button;
    QLineEdit* edit;
    QPushButton* defaultButton = nullptr;
    bool created = false;
    // Set by the last statement of the creation code, so it stays false when that code throws.
    bool afterFailure = false;
    int closeCalls = 0;
    // How many of the next closes are to fail. Each failing one takes one off, so with 1 the first
    // close throws and the second goes through.
    int failingCloses = 0;

protected:
    // Counts before it throws, so a refused close is counted as well.
    void FormClose() override {
        ++closeCalls;
        if (failingCloses > 0) {
            --failingCloses;
            throw AppError::inputOutput(5);
        }
    }
};

// A form as setupUi makes one: the form's face and pixel size first, then its controls, one of
// them with a bold face and a pixel size of its own.
class SizedForm : public Form {
public:
    SizedForm(const QString& family, int pixels) {
        setFont(QFont(family));
        setProperty("pixelSize", pixels);
        box = new QGroupBox(QStringLiteral("Werbung"), this);
        // Taken before setUpForm, to be compared later with the face the box ends up with.
        fontAtCreation = box->font();
        label = new QLabel(QStringLiteral("Text"), this);
        button = new QPushButton(QStringLiteral("Knopf"), this);
        QFont bold = button->font();
        bold.setBold(true);
        button->setFont(bold);
        // Differs from the form's size, so that the control's own size has to win over the
        // inherited one, and without losing the bold set above.
        button->setProperty("pixelSize", 16);
        setUpForm();
    }

    QGroupBox* box;
    QFont fontAtCreation;
    QLabel* label;
    QPushButton* button;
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
    void enterPressesTheFocusedButton_data();
    void enterPressesTheFocusedButton();
    void errorWhileCreatingIsCentredOnTheScreen();
    void boxesShowTheirTextAsItStands_data();
    void boxesShowTheirTextAsItStands();
    void anchorsFollowParent_data();
    void anchorsFollowParent();
    void sizedLabelsKeepTheirAnchoredEdge_data();
    void sizedLabelsKeepTheirAnchoredEdge();
    void gapFollowsTheNearerEdge_data();
    void gapFollowsTheNearerEdge();
    void minimumWidthKeepsChildrenWhole_data();
    void minimumWidthKeepsChildrenWhole();
    void minimumWidthFollowsTheContent();
    void minimumWidthKeepsWrappedTextWhole();
    void pixelSizesNarrowOnlyFacesThatStandIn_data();
    void pixelSizesNarrowOnlyFacesThatStandIn();
    void controlsAreMadeInTheFormsFace();
};

// Qt Test runs this after each data row too, so a window left open is charged to the row that left
// it. Forms on a test's stack are already gone by then.
void TestForm::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

// The last character decides: a full stop is added when its code is above that of the full stop,
// 46. So "a/" (47) gets one, while "a-" (45), "a," (44) and "a " (32) stay as they are, as does a
// text that already ends in one. An empty text has no last character and stays empty.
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

// The guard returns true when the code runs through and false when it had to catch something.
// Exceptions that are not an AppError count too.
void TestForm::guardShowsEscapedErrors() {
    RecordingMessageDialogs boxes;
    QVERIFY(EventGuard::run(nullptr, [] {}));
    QVERIFY(!EventGuard::run(nullptr, [] { throw AppError::inputOutput(106); }));
    QVERIFY(!EventGuard::run(nullptr, [] { throw std::runtime_error("kaputt"); }));
    QVERIFY(!EventGuard::run(nullptr, [] { throw std::bad_alloc(); }));
    // Three boxes for four runs: the one without an error shows nothing. The text of the
    // runtime_error gets its full stop like any other message, while bad_alloc has a German text
    // in place of its own.
    QCOMPARE(boxes.errorTexts(),
             (QStringList{QStringLiteral("Ungültige numerische Eingabe."),
                          QStringLiteral("kaputt."), QStringLiteral("Zu wenig Arbeitsspeicher.")}));
    QCOMPARE(boxes.errors.first().caption, QStringLiteral("platform_forms_tst_form"));
}

void TestForm::failingCreationStillGivesDialog() {
    // Must stand before the form, because the error comes up inside the form's constructor.
    RecordingMessageDialogs boxes;
    ProbeForm form(true);
    QVERIFY(form.created);
    QVERIFY(!form.afterFailure);
    QCOMPARE(boxes.errorTexts(), QStringList{QStringLiteral("Dateizugriff verweigert.")});
    form.show();
    QVERIFY(form.isVisible());
    form.close();
}

// A FormClose that throws refuses the close: the error is shown and the form stays. The click uses
// up the one failure, so the close() after it succeeds, which makes two calls.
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
    // Handed over before exec(), which does not return until the form is closed; the callback is
    // what closes it.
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
    // QDialog's ways out lead into one another, as closing a visible dialog also rejects it, so
    // FormClose could easily run twice for one of them.
    QCOMPARE(form.closeCalls, 1);
    // Only the button accepts; the close box and reject() both give Rejected.
    QCOMPARE(result, way == 0 ? int(QDialog::Accepted) : int(QDialog::Rejected));
}

// A plain QDialog rejects itself on Escape and lets Enter press a button even when no button has
// the focus. Here the keys go to the form itself and must do neither, so FormClose has not run
// either.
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

void TestForm::enterPressesTheFocusedButton_data() {
    QTest::addColumn<bool>("withDefault");
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("key");
    // The form's result; -1 while it stays open.
    QTest::addColumn<int>("result");

    const int closes = QDialog::Accepted;
    const int defaultResult = 2;
    QTest::newRow("Enter on the button") << false << "button" << int(Qt::Key_Return) << closes;
    QTest::newRow("keypad Enter on the button")
        << false << "button" << int(Qt::Key_Enter) << closes;
    QTest::newRow("Escape on the button") << false << "button" << int(Qt::Key_Escape) << -1;
    // The button had the focus just before: it must not stay the one Enter presses.
    QTest::newRow("Enter in the edit field") << false << "edit" << int(Qt::Key_Return) << -1;
    QTest::newRow("Enter in the edit field with a default button")
        << true << "edit" << int(Qt::Key_Return) << defaultResult;
    // Focus goes before default: the closing button accepts, giving 1, although the default button
    // would give 2.
    QTest::newRow("Enter on another button than the default")
        << true << "button" << int(Qt::Key_Return) << closes;
    QTest::newRow("Enter on the default button")
        << true << "default" << int(Qt::Key_Return) << defaultResult;
}

void TestForm::enterPressesTheFocusedButton() {
    QFETCH(bool, withDefault);
    QFETCH(QString, focus);
    QFETCH(int, key);
    QFETCH(int, result);

    ProbeForm form(false, withDefault);
    form.show();
    // Waits for the window to be active, not just exposed: without an active window there is no
    // focus widget to compare below.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.button->setFocus();
    QWidget* focused = focus == u"edit"      ? static_cast<QWidget*>(form.edit)
                       : focus == u"default" ? form.defaultButton
                                             : form.button;
    focused->setFocus();
    QCOMPARE(QApplication::focusWidget(), focused);
    QTest::keyClick(focused, Qt::Key(key));
    // A form that is still visible has no result yet, so -1 stands in for it and one comparison
    // covers both outcomes.
    QCOMPARE(form.isVisible() ? -1 : form.result(), result);
    form.close();
}

// The box must not sit where the form will be placed only once it is shown.
void TestForm::errorWhileCreatingIsCentredOnTheScreen() {
    // Far off on purpose: if no message box turns up, the length stays 2000 and the test fails.
    QPoint offCentre(-1000, -1000);
    QString text;
    GuiTest::onNextModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            text = box->text();
            offCentre = box->frameGeometry().center() - box->screen()->availableGeometry().center();
        }
    });
    // The box opens within this constructor, while the form itself is not yet shown.
    ProbeForm form(true);
    QCOMPARE(text, QStringLiteral("Dateizugriff verweigert."));
    // One pixel is allowed because QRect::center() rounds to whole pixels when a width or height
    // is even.
    QVERIFY2(offCentre.manhattanLength() <= 1,
             qPrintable(QStringLiteral("%1,%2").arg(offCentre.x()).arg(offCentre.y())));
}

void TestForm::boxesShowTheirTextAsItStands_data() {
    QTest::addColumn<bool>("question");
    QTest::newRow("error") << false;
    QTest::newRow("question") << true;
}

// A box quotes what a file or the user wrote, which is never markup and never a link to follow.
void TestForm::boxesShowTheirTextAsItStands() {
    QFETCH(bool, question);
    // Holds both a link and bold tags, which a label left to detect the format by itself could
    // take for rich text.
    const QString text = QStringLiteral("'<a href=\"file:///etc/passwd\">Bitte hier klicken</a>' "
                                        "ist <b>kein</b> gültiger Integerwert.");
    QString shown;
    Qt::TextFormat format = Qt::AutoText;
    // The starting values are all wrong answers: if the label is not found, the empty text,
    // AutoText and this one address fail the comparisons below.
    QList<QUrl> opened{QUrl(QStringLiteral("file:///nicht-gelesen"))};
    GuiTest::onNextModal([&](QWidget* modal) {
        // The object name that QMessageBox gives the label with its text.
        if (auto* label = modal->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"))) {
            shown = label->text();
            format = label->textFormat();
            opened = GuiTest::addressesOpenedByClicking(label);
        }
    });
    if (question) {
        MessageDialogs::real().question(nullptr, QStringLiteral("obolmeter"), text);
    } else {
        MessageDialogs::real().error(nullptr, QStringLiteral("obolmeter"), text);
    }

    QCOMPARE(shown, text);
    QCOMPARE(format, Qt::PlainText);
    QVERIFY2(opened.isEmpty(),
             qPrintable(QStringLiteral("a click opens ") + opened.value(0).toString()));
}

// On either axis an anchored edge keeps its distance to that edge of the parent. With the far edge
// alone the control moves, x from 20 to 70 or y from 30 to 50; with both edges it stretches, to
// 100 + 50 = 150 wide or 40 + 20 = 60 high. With neither it stays where it is, as if anchored left
// and top.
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
    // Shown before it is resized, because Qt holds back the resize events of a hidden widget until
    // it is shown.
    parent.show();

    parent.resize(350, 220);
    QCOMPARE(control->geometry(), after);
    // Going back must give the design geometry exactly, so that nothing adds up over many resizes.
    parent.resize(300, 200);
    QCOMPARE(control->geometry(), QRect(20, 30, 100, 40));
}

// A left-aligned label keeps its left edge, x = 20, and a right-aligned one its right edge, 20 +
// 100 = 120, whatever width the text needs. Anchoring to the right and bottom moves that edge by
// the growth of the parent: 20 to 70, 120 to 170, and the top from 30 to 50.
void TestForm::sizedLabelsKeepTheirAnchoredEdge_data() {
    QTest::addColumn<QString>("edges");
    QTest::addColumn<bool>("rightAligned");
    // The edge the label keeps, at the design size and once the parent grew by 50 x 20.
    QTest::addColumn<int>("designEdge");
    QTest::addColumn<int>("grownEdge");
    QTest::addColumn<int>("grownTop");

    // A label at 20, 30 sized 100 x 13 in a 300 x 200 parent.
    QTest::newRow("left-aligned, not anchored") << QString() << false << 20 << 20 << 30;
    QTest::newRow("left-aligned, anchored right, bottom")
        << QStringLiteral("right,bottom") << false << 20 << 70 << 50;
    QTest::newRow("right-aligned, not anchored") << QString() << true << 120 << 120 << 30;
    QTest::newRow("right-aligned, anchored right, bottom")
        << QStringLiteral("right,bottom") << true << 120 << 170 << 50;
}

// Anchors and the label's own size never undo each other, whichever changes last.
void TestForm::sizedLabelsKeepTheirAnchoredEdge() {
    QFETCH(QString, edges);
    QFETCH(bool, rightAligned);
    QFETCH(int, designEdge);
    QFETCH(int, grownEdge);
    QFETCH(int, grownTop);

    QWidget parent;
    parent.resize(300, 200);
    auto* label = new QLabel(QStringLiteral("kurz"), &parent);
    label->setGeometry(20, 30, 100, 13);
    label->setAlignment(rightAligned ? Qt::AlignRight : Qt::AlignLeft);
    label->setProperty("anchors", edges);
    label->setProperty("autoSize", true);
    Anchoring::applyFormProperties(&parent);
    LabelAutoSize::applyFormProperties(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    // The anchors place the label at once; a new text reaches it through the event loop.
    const auto placed = [&](int edge, int top) {
        QCOMPARE(label->size(), label->sizeHint());
        // QRect::right() is the last pixel inside, one less than x plus width, hence the 1 added
        // to get the edge.
        QCOMPARE(rightAligned ? label->geometry().right() + 1 : label->geometry().left(), edge);
        QCOMPARE(label->y(), top);
    };
    placed(designEdge, 30);
    label->setText(QStringLiteral("ein deutlich längerer Text"));
    QTRY_COMPARE(label->size(), label->sizeHint());
    placed(designEdge, 30);
    parent.resize(350, 220);
    placed(grownEdge, grownTop);
    label->setText(QStringLiteral("kurz"));
    QTRY_COMPARE(label->size(), label->sizeHint());
    placed(grownEdge, grownTop);
    // The text changed while the parent was large, yet the label has to find its way back to the
    // edge from the design size.
    parent.resize(300, 200);
    placed(designEdge, 30);
}

void TestForm::gapFollowsTheNearerEdge_data() {
    QTest::addColumn<bool>("rightAligned");

    // A sized label and a control 10 px beside it, before or after it.
    QTest::newRow("caption before a right-aligned amount") << true;
    QTest::newRow("unit after a left-aligned amount") << false;
}

void TestForm::gapFollowsTheNearerEdge() {
    QFETCH(bool, rightAligned);

    QWidget parent;
    parent.resize(300, 200);
    auto* amount = new QLabel(QStringLiteral("0,00"), &parent);
    amount->setObjectName(QStringLiteral("amount"));
    amount->setAlignment(rightAligned ? Qt::AlignRight : Qt::AlignLeft);
    amount->setGeometry(100, 30, 40, 13);
    amount->setProperty("autoSize", true);
    amount->setProperty("anchors", QStringLiteral("right,bottom"));
    // Run before the control is placed, so that the 10 px are measured from the label as fitted to
    // its text and not from its 40 px design width.
    LabelAutoSize::applyFormProperties(&parent);
    auto* control = new QWidget(&parent);
    const QRect fitted = amount->geometry();
    // Before the amount, the control starts its own width of 50 and the gap of 10 to the left of
    // it; after the amount, it starts 10 px past the edge, which is right() + 1.
    control->setGeometry(rightAligned ? fitted.left() - 10 - 50 : fitted.right() + 1 + 10, 30, 50,
                         13);
    control->setProperty("anchors", QStringLiteral("right,bottom"));
    // Names the neighbour by its object name, which is why the amount was given one.
    control->setProperty("keepsGapTo", QStringLiteral("amount"));
    Anchoring::applyFormProperties(&parent);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));

    const auto gap = [&] {
        // With the control at left - 60 and 50 wide, its last pixel is left - 11, and left - (left
        // - 11) - 1 gives 10.
        return rightAligned ? amount->x() - control->geometry().right() - 1
                            : control->x() - amount->geometry().right() - 1;
    };
    QCOMPARE(gap(), 10);
    amount->setText(QStringLiteral("1234567,89"));
    QTRY_COMPARE(amount->size(), amount->sizeHint());
    QCOMPARE(gap(), 10);
    // The control makes room by moving; it must not be squeezed or stretched.
    QCOMPARE(control->size(), QSize(50, 13));
    parent.resize(350, 220);
    // Both are anchored to the right and move by the same 50 px, so the gap must not count the
    // growth twice.
    QCOMPARE(gap(), 10);
    QCOMPARE(control->y(), 50);
}

void TestForm::minimumWidthKeepsChildrenWhole_data() {
    QTest::addColumn<QString>("fixture");
    QTest::addColumn<int>("minimum");

    // In a 200 x 100 parent, kept at 30 px at the least; a frame line is 1 px.
    QTest::newRow("nothing binds") << QStringLiteral("nothing") << 30;
    // The control at x = 140 can move 140 px to the left before it leaves the parent: 200 - 140 =
    // 60.
    QTest::newRow("moving control stays inside") << QStringLiteral("inside") << 60;
    // The fixed control ends at 10 + 50 = 60, so the other can move 80 px before they touch: 200 -
    // 80 = 120.
    QTest::newRow("moving control meets a fixed one") << QStringLiteral("meets") << 120;
    // As for staying inside, but it stops at the frame's line, one pixel earlier: 200 - 139 = 61.
    QTest::newRow("moving control stays inside its frame") << QStringLiteral("framed") << 61;
    // The two already overlap, from 140 to 150, so the pair sets no limit. What remains is the
    // fixed control, which has to stay inside the parent and ends at 100 + 50 = 150.
    QTest::newRow("overlap at the design size stays allowed") << QStringLiteral("overlap") << 150;
}

void TestForm::minimumWidthKeepsChildrenWhole() {
    QFETCH(QString, fixture);
    QFETCH(int, minimum);

    QWidget parent;
    parent.resize(200, 100);
    // Adds a plain widget unless the caller passes a control of its own, as the frame below.
    const auto add = [&](QRect geometry, const char* anchors, QWidget* control = nullptr) {
        control = control ? control : new QWidget(&parent);
        control->setGeometry(geometry);
        control->setProperty("anchors", QString::fromLatin1(anchors));
        return control;
    };
    // Every fixture but "nothing" has this moving control; "inside" has nothing else.
    if (fixture != u"nothing") {
        add({140, 40, 50, 20}, "right,top");
    }
    if (fixture == u"nothing") {
        add({10, 10, 180, 20}, "left,top,right");
    } else if (fixture == u"meets") {
        add({10, 40, 50, 20}, "left,top");
    } else if (fixture == u"framed") {
        auto* frame = new QFrame(&parent);
        frame->setFrameStyle(QFrame::Box | QFrame::Plain);
        // The frame is a sibling of the control it surrounds, not its parent, and was made later,
        // so it would lie on top if it were not lowered.
        frame->lower();
        add({0, 0, 200, 100}, "left,top,right,bottom", frame);
    } else if (fixture == u"overlap") {
        add({100, 45, 50, 20}, "left,top");
    }
    Anchoring::applyFormProperties(&parent);
    Anchoring::keepMinimumWidth(&parent, 30);
    QCOMPARE(parent.minimumWidth(), minimum);
}

// A caption moved aside by a growing amount widens the minimum by as much.
void TestForm::minimumWidthFollowsTheContent() {
    QWidget parent;
    parent.resize(300, 100);
    auto* amount = new QLabel(QStringLiteral("0,00"), &parent);
    amount->setObjectName(QStringLiteral("amount"));
    amount->setAlignment(Qt::AlignRight);
    amount->setGeometry(200, 60, 90, 13);
    auto* caption = new QLabel(QStringLiteral("Summe:"), &parent);
    caption->setAlignment(Qt::AlignRight);
    caption->setGeometry(100, 60, 80, 13);
    caption->setProperty("keepsGapTo", QStringLiteral("amount"));
    for (QLabel* label : {amount, caption}) {
        label->setProperty("autoSize", true);
        label->setProperty("anchors", QStringLiteral("right,top"));
    }
    LabelAutoSize::applyFormProperties(&parent);
    Anchoring::applyFormProperties(&parent);
    Anchoring::keepMinimumWidth(&parent, 0);
    parent.show();
    QVERIFY(QTest::qWaitForWindowExposed(&parent));
    const int before = parent.minimumWidth();
    // The caption stands furthest to the left and moves with the right edge, so the parent can
    // lose as much width as the caption has room on its left. A caption at x = 120 would give 180.
    QCOMPARE(before, 300 - caption->x());

    const int widthBefore = amount->width();
    amount->setText(QStringLiteral("9999999,99"));
    QTRY_COMPARE(amount->size(), amount->sizeHint());
    QVERIFY(amount->width() > widthBefore);
    // The amount grows to the left and pushes the caption along: 30 px more would take the caption
    // from 120 to 90 and the minimum from 180 to 210.
    QCOMPARE(parent.minimumWidth(), before + amount->width() - widthBefore);
}

// A word-wrapped label that narrows with its parent stops it where its text would need another
// line.
void TestForm::minimumWidthKeepsWrappedTextWhole() {
    QWidget parent;
    parent.resize(300, 100);
    auto* text = new QLabel(QStringLiteral("Ein Text, der umbricht, wo es eng wird"), &parent);
    text->setWordWrap(true);
    // Exactly as high as the text needs at 280 px, so there is no spare room for one more line.
    text->setGeometry(10, 10, 280, text->heightForWidth(280));
    text->setProperty("anchors", QStringLiteral("left,top,right"));
    Anchoring::applyFormProperties(&parent);
    Anchoring::keepMinimumWidth(&parent, 0);

    // The label is anchored on both sides and loses what the parent loses: at a minimum of 200 the
    // parent gives up 100 px and the label is 180 wide.
    const int narrowest = 280 - (300 - parent.minimumWidth());
    QVERIFY(narrowest < 280);
    QVERIFY(text->heightForWidth(narrowest) <= text->height());
    // Checked from both sides: the text still fits at the minimum and no longer does one pixel
    // below it, so the limit is neither too small nor too cautious.
    QVERIFY(text->heightForWidth(narrowest - 1) > text->height());
}

void TestForm::pixelSizesNarrowOnlyFacesThatStandIn_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("narrowed");

    QTest::newRow("a Windows face, which a free one stands in for")
        << QStringLiteral("MS Sans Serif") << QStringLiteral("Liberation Sans") << true;
    QTest::newRow("a face that is installed")
        << QStringLiteral("DejaVu Sans") << QStringLiteral("DejaVu Sans") << false;
    // A face that is neither installed nor replaced keeps its name and is not narrowed.
    QTest::newRow("a face that nothing stands in for")
        << QStringLiteral("Kein Gesicht") << QStringLiteral("Kein Gesicht") << false;
}

// The form names the face that shows it, so that Qt does not search for the missing one first.
void TestForm::pixelSizesNarrowOnlyFacesThatStandIn() {
    QFETCH(QString, family);
    QFETCH(QString, shown);
    QFETCH(bool, narrowed);

    const SizedForm form(family, 11);
    QCOMPARE(form.font().pixelSize(), 11);
    QCOMPARE(form.label->font().pixelSize(), 11);
    // The button's own size holds, while the label, which names none, has the form's 11.
    QCOMPARE(form.button->font().pixelSize(), 16);
    QVERIFY(form.button->font().bold());
    // The casts give the list one element type, as the form and its controls are of different
    // classes.
    for (const QWidget* control :
         {static_cast<const QWidget*>(&form), static_cast<const QWidget*>(form.label),
          static_cast<const QWidget*>(form.button)}) {
        QCOMPARE(control->font().family(), shown);
        // 94 is the stretch of a narrowed face. For the other rows it is enough that the stretch
        // is anything else.
        QCOMPARE(control->font().stretch() == 94, narrowed);
    }
}

// A group box measures its caption as soon as it has one, before setUpForm: in the face the form
// shows, so that no face of another size is loaded for it.
void TestForm::controlsAreMadeInTheFormsFace() {
    const SizedForm form(QStringLiteral("MS Sans Serif"), 11);
    // The box was made before setUpForm, so the size must already hold from the moment the form's
    // property is set.
    QCOMPARE(form.fontAtCreation.pixelSize(), 11);
    // setUpForm must then leave the box's font as it was.
    QCOMPARE(form.fontAtCreation, form.box->font());
}

QTEST_MAIN(TestForm)
#include "tst_form.moc"
