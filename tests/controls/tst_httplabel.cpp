/*
 * Drives one THTTPLabel through hovering, clicking, property changes and painting, and checks its
 * colours, font style, cursor, hint, sound and events. Tests that need a shown label build
 * LabelOnForm, whose handlers and recording shell write into one log, so comparing that log checks
 * the order of effects as well as their presence. Played sounds stay apart in sound.played.
 * Activation has to be set before enter(), because the label chooses its highlight at the moment
 * the pointer enters. Set-up steps can leave entries behind, so tests clear log or sound.played
 * before the step they measure.
 */
#include "controls/HTTPLabel.h"
#include "platform/core/AppError.h"
#include "platform/forms/ColorValue.h"
#include "platform/forms/CursorTable.h"
#include "platform/forms/FontStyleSet.h"
#include "tests/support/GuiTest.h"
#include "tests/support/RecordingMessageDialogs.h"
#include "tests/support/RecordingShell.h"
#include "tests/support/RecordingSound.h"

#include <QApplication>
#include <QFrame>
#include <QTest>

#include <memory>

namespace {

// The five colours and three style sets differ from one another, so a look that takes one part
// from the wrong state fails the comparison.
constexpr quint32 BgNormal = 0x00102030;
constexpr quint32 BgHighlight = 0x00405060;
constexpr quint32 FontNormal = 0x00708090;
constexpr quint32 FontFocused = 0x00A0B0C0;
constexpr quint32 FontNoneFocused = 0x00D0E0F0;
constexpr quint8 StyleNormal = FontStyleSet::Italic;
constexpr quint8 StyleFocused = FontStyleSet::Bold | FontStyleSet::Underline;
constexpr quint8 StyleNoneFocused = FontStyleSet::Underline | FontStyleSet::StrikeOut;

struct Look {
    quint32 fontColor;
    quint8 fontStyle;
    quint32 background;
};

bool operator==(const Look& a, const Look& b) {
    return a.fontColor == b.fontColor && a.fontStyle == b.fontStyle && a.background == b.background;
}

// QCOMPARE finds this through argument-dependent lookup, so it must stay in the namespace of Look.
// The caller frees the returned buffer. Colours are padded to six hex digits: NormalLook prints as
// font 708090 and background 102030.
char* toString(const Look& look) {
    return QTest::toString(QStringLiteral("font %1 style %2 background %3")
                               .arg(look.fontColor, 6, 16, QLatin1Char('0'))
                               .arg(look.fontStyle)
                               .arg(look.background, 6, 16, QLatin1Char('0')));
}

const Look NormalLook{FontNormal, StyleNormal, BgNormal};
const Look ActiveHighlight{FontFocused, StyleFocused, BgHighlight};
// An inactive window changes the font only; the background remains the normal one.
const Look InactiveHighlight{FontNoneFocused, StyleNoneFocused, BgNormal};

// A shown form with a panel that carries the label, every outside effect recorded in one log.
struct LabelOnForm {
    // The form owns the panel and the panel owns the label, so neither raw pointer is deleted
    // here. The form is shown last, once looks and handlers are in place.
    LabelOnForm() {
        form.resize(300, 120);
        panel = new QFrame(&form);
        panel->setGeometry(10, 10, 280, 100);
        label = new THTTPLabel(panel);
        label->setGeometry(10, 10, 200, 20);
        label->setText(QStringLiteral("Verweis"));
        label->setBGColorNormal(BgNormal);
        label->setBGColorHighlight(BgHighlight);
        label->setFontColorNormal(FontNormal);
        label->setFontColHighlightFocused(FontFocused);
        label->setFontColHighlightNoneFocused(FontNoneFocused);
        label->setFontStyleNormal(StyleNormal);
        label->setFontStyleHighlightFocused(StyleFocused);
        label->setFontStyleHighlightNoneFocused(StyleNoneFocused);
        // Builds a handler that logs its event's name. A sender other than the label adds a
        // suffix, so a wrong sender makes the log comparison fail without a check of its own. The
        // handlers hold this, so the fixture must stay where it was built.
        const auto logAs = [this](const QString& name) {
            return [this, name](QObject* sender) {
                log.append(sender == label ? name : name + QStringLiteral(" from elsewhere"));
            };
        };
        label->OnGetFocus = logAs(QStringLiteral("OnGetFocus"));
        label->OnLooseFocus = logAs(QStringLiteral("OnLooseFocus"));
        label->OnGetFocusWindowActive = logAs(QStringLiteral("OnGetFocusWindowActive"));
        label->OnLooseFocusWindowActive = logAs(QStringLiteral("OnLooseFocusWindowActive"));
        label->OnGetFocusWindowInActive = logAs(QStringLiteral("OnGetFocusWindowInActive"));
        label->OnLooseFocusWindowInActive = logAs(QStringLiteral("OnLooseFocusWindowInActive"));
        label->OnClick = logAs(QStringLiteral("OnClick"));
        shell.onOpen = [this](const QString& address) {
            log.append(QStringLiteral("open ") + address);
        };
        form.show();
    }

    // Members are destroyed in reverse order, log before form. Hiding the form here means that an
    // event caused by hiding still finds the log alive.
    ~LabelOnForm() { form.hide(); }

    // Decides which highlight a following enter() gives. A failed QVERIFY by default returns from
    // this function alone: the test is marked as failed, but its body runs on.
    void setActive(bool active) {
        if (active) {
            QApplication::setActiveWindow(&form);
            QVERIFY(QTest::qWaitForWindowActive(&form));
        } else {
            // Another application's window is active: none of ours is.
            QApplication::setActiveWindow(nullptr);
            QVERIFY(!QApplication::activeWindow());
        }
    }

    // Sends the event straight to the label, so the result does not depend on where the real
    // pointer is. Delivery is synchronous: look and log can be checked on the next line.
    void enter() {
        QEnterEvent event(QPointF(2, 2), QPointF(12, 12), QPointF(22, 22));
        QApplication::sendEvent(label, &event);
    }

    void leave() {
        QEvent event(QEvent::Leave);
        QApplication::sendEvent(label, &event);
    }

    Look look() const { return {label->fontColor(), label->fontStyle(), label->background()}; }

    // The recorders are declared before form, so they exist before the label does and outlive it.
    RecordingSound sound;
    RecordingShell shell;
    QWidget form;
    QFrame* panel;
    THTTPLabel* label;
    QStringList log;
};

} // namespace

// Lets QVariant carry a Look, which the test data columns rely on. The macro has to stand outside
// any namespace.
Q_DECLARE_METATYPE(Look)

class TestHTTPLabel : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void constructionGivesDefaultsAndNormalLook();
    void formWindowIsTheOwnersFormFoundOnce();
    void hoverShowsLookAndFiresEvents_data();
    void hoverShowsLookAndFiresEvents();
    void activationChangeAloneKeepsLook();
    void lookPropertyWhileHovering_data();
    void lookPropertyWhileHovering();
    void fontChangeRunsLookAgain();
    void urlGivesCursorAndHint();
    void showUrlAsHintCopiesUrlBothWays();
    void clickOpensUrlBeforeOnClick_data();
    void clickOpensUrlBeforeOnClick();
    void releaseOutsideIsNoClick();
    void doubleClickIsOneClick();
    void backgroundShowsOnlyWhenOpaque_data();
    void backgroundShowsOnlyWhenOpaque();
    void failingHandlerIsShown();
};

// QTest calls this after each test function and each data row. A window left visible would disturb
// the activation the next test depends on.
void TestHTTPLabel::cleanup() {
    QVERIFY2(GuiTest::visibleWindows().isEmpty(), qPrintable(GuiTest::visibleWindows().join(u',')));
}

// Uses a bare label, because LabelOnForm overwrites the colours and styles whose defaults are
// checked here. The tool tip is empty although ShowUrlAsHint is on, since the Url it would show is
// empty.
void TestHTTPLabel::constructionGivesDefaultsAndNormalLook() {
    QWidget form;
    THTTPLabel label(&form);
    QCOMPARE(label.Url(), QString());
    QCOMPARE(label.BGColorNormal(), ColorValue::Desktop);
    QCOMPARE(label.BGColorHighlight(), ColorValue::Highlight);
    QCOMPARE(label.FontColorNormal(), ColorValue::ActiveCaptionText);
    QCOMPARE(label.FontColHighlightFocused(), ColorValue::HighlightText);
    QCOMPARE(label.FontColHighlightNoneFocused(), ColorValue::Highlight);
    QCOMPARE(label.FontStyleNormal(), quint8(0));
    QCOMPARE(label.FontStyleHighlightFocused(),
             quint8(FontStyleSet::Bold | FontStyleSet::Underline));
    QCOMPARE(label.FontStyleHighlightNoneFocused(), quint8(FontStyleSet::Underline));
    QVERIFY(label.ShowUrlAsHint());
    QVERIFY(label.ShowHint());
    QVERIFY(label.PlaySoundOnFocus());
    QVERIFY(!label.MouseOver());
    QCOMPARE(label.Cursor(), CursorTable::Default);
    QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(label.toolTip(), QString());
    QCOMPARE(label.fontColor(), ColorValue::ActiveCaptionText);
    QCOMPARE(label.background(), ColorValue::Desktop);
    QCOMPARE(label.fontStyle(), quint8(0));
    QCOMPARE(label.palette().color(QPalette::WindowText), QColor(Qt::white));
    // The hand is a bitmap cursor, which is why urlGivesCursorAndHint can tell it from the arrow
    // by shape.
    QCOMPARE(CursorTable::cursor(CursorTable::Hand).shape(), Qt::BitmapCursor);
}

// The search has to climb through two frames to reach the form. Moving the label to another form
// afterwards does not change the answer, so the first result is kept.
void TestHTTPLabel::formWindowIsTheOwnersFormFoundOnce() {
    QWidget form;
    auto* group = new QFrame(&form);
    auto* inner = new QFrame(group);
    THTTPLabel nested(inner);
    QCOMPARE(nested.FormWindow(), &form);

    QWidget otherForm;
    nested.setParent(&otherForm);
    QCOMPARE(nested.FormWindow(), &form);
    // otherForm is declared after nested and is destroyed first. As its parent it would delete
    // nested, which lives on the stack, so the label has to be detached before the scope ends.
    nested.setParent(nullptr);
}

// Look and sound follow different conditions: the highlight needs a Url and its kind depends on
// activation, while the sound depends on activation alone.
void TestHTTPLabel::hoverShowsLookAndFiresEvents_data() {
    QTest::addColumn<bool>("active");
    QTest::addColumn<QString>("url");
    QTest::addColumn<Look>("hovered");
    QTest::addColumn<bool>("sound");

    const QString url = QStringLiteral("https://www.example.org/");
    QTest::newRow("active with url") << true << url << ActiveHighlight << true;
    QTest::newRow("inactive with url") << false << url << InactiveHighlight << false;
    // No font change happens with an empty Url: the normal look stays, the sound still plays.
    QTest::newRow("active without url") << true << QString() << NormalLook << true;
    QTest::newRow("inactive without url") << false << QString() << NormalLook << false;
}

void TestHTTPLabel::hoverShowsLookAndFiresEvents() {
    QFETCH(bool, active);
    QFETCH(QString, url);
    QFETCH(Look, hovered);
    QFETCH(bool, sound);

    LabelOnForm fixture;
    fixture.label->setUrl(url);
    fixture.setActive(active);
    // Neither the Url nor the activation changes the look before the pointer enters.
    QCOMPARE(fixture.look(), NormalLook);

    fixture.enter();
    QVERIFY(fixture.label->MouseOver());
    QCOMPARE(fixture.look(), hovered);
    QCOMPARE(fixture.label->palette().color(QPalette::WindowText),
             ColorValue::resolve(hovered.fontColor));
    // How often the sound plays is left open; what counts is whether it played and that each alias
    // is the expected one.
    QCOMPARE(!fixture.sound.played.isEmpty(), sound);
    for (const QString& alias : std::as_const(fixture.sound.played)) {
        QCOMPARE(alias, QStringLiteral("CCSelect"));
    }
    const QString state = active ? QStringLiteral("Active") : QStringLiteral("InActive");
    // The event for the window state comes before the general one: in an active window
    // OnGetFocusWindowActive, then OnGetFocus. Leaving keeps the same order.
    QCOMPARE(fixture.log, (QStringList{QStringLiteral("OnGetFocusWindow") + state,
                                       QStringLiteral("OnGetFocus")}));

    fixture.log.clear();
    fixture.sound.played.clear();
    fixture.leave();
    QVERIFY(!fixture.label->MouseOver());
    QCOMPARE(fixture.look(), NormalLook);
    QCOMPARE(fixture.sound.played, QStringList());
    QCOMPARE(fixture.log, (QStringList{QStringLiteral("OnLooseFocusWindow") + state,
                                       QStringLiteral("OnLooseFocus")}));
}

// Entered while inactive, the label keeps the inactive highlight when the form becomes active, and
// no sound is made up for. Activation is read again on leaving, so enter and leave can report
// different states.
void TestHTTPLabel::activationChangeAloneKeepsLook() {
    LabelOnForm fixture;
    fixture.label->setUrl(QStringLiteral("https://www.example.org/"));
    fixture.setActive(false);
    fixture.enter();
    fixture.setActive(true);
    QCOMPARE(fixture.look(), InactiveHighlight);
    QCOMPARE(fixture.sound.played, QStringList());

    // Leaving while now active reports the active case.
    fixture.log.clear();
    fixture.leave();
    QCOMPARE(fixture.log.first(), QStringLiteral("OnLooseFocusWindowActive"));
}

void TestHTTPLabel::lookPropertyWhileHovering_data() {
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("active");

    const QList<std::pair<const char*, QVariant>> changes = {
        {"BGColorNormal", QVariant::fromValue(quint32(0x00111111))},
        {"BGColorHighlight", QVariant::fromValue(quint32(0x00222222))},
        {"FontColorNormal", QVariant::fromValue(quint32(0x00333333))},
        {"FontColHighlightFocused", QVariant::fromValue(quint32(0x00444444))},
        {"FontColHighlightNoneFocused", QVariant::fromValue(quint32(0x00555555))},
        // Form files write the style sets as plain numbers.
        {"FontStyleNormal", QVariant(int(FontStyleSet::Bold))},
        {"FontStyleHighlightFocused", QVariant(int(FontStyleSet::Italic))},
        {"FontStyleHighlightNoneFocused", QVariant(int(FontStyleSet::Bold))},
    };
    // Eight properties in two window states give sixteen rows, each also covering a property that
    // the state shown does not use.
    for (const auto& [property, value] : changes) {
        QTest::addRow("%s active", property) << QByteArray(property) << value << true;
        QTest::addRow("%s inactive", property) << QByteArray(property) << value << false;
    }
}

void TestHTTPLabel::lookPropertyWhileHovering() {
    QFETCH(QByteArray, property);
    QFETCH(QVariant, value);
    QFETCH(bool, active);

    // With an empty Url entering keeps the normal look; a property change applies the highlight.
    LabelOnForm fixture;
    fixture.setActive(active);
    fixture.enter();
    fixture.sound.played.clear();

    // Writing back the stored value is no change, so it must not run the look: the highlight would
    // appear and, in an active window, the sound would play.
    const QVariant stored = fixture.label->property(property.constData());
    QVERIFY(fixture.label->setProperty(property.constData(), stored));
    QCOMPARE(fixture.look(), NormalLook);
    QCOMPARE(fixture.sound.played, QStringList());

    QVERIFY(fixture.label->setProperty(property.constData(), value));
    // Compared as numbers, because the value written may be an int while the style property is a
    // quint8.
    QCOMPARE(fixture.label->property(property.constData()).toUInt(), value.toUInt());
    const THTTPLabel& label = *fixture.label;
    // Built from the getters after the write, so the new value is included where it applies. For
    // FontColHighlightFocused in an active window this is font 444444 with StyleFocused on
    // BgHighlight. Changing BGColorNormal there still brings up the whole active highlight, with
    // its background untouched.
    const Look expected = active
                              ? Look{label.FontColHighlightFocused(),
                                     label.FontStyleHighlightFocused(), label.BGColorHighlight()}
                              : Look{label.FontColHighlightNoneFocused(),
                                     label.FontStyleHighlightNoneFocused(), label.BGColorNormal()};
    QCOMPARE(fixture.look(), expected);
    QCOMPARE(!fixture.sound.played.isEmpty(), active);

    // In the active rows UpdateLook would play the sound again; with PlaySoundOnFocus off it stays
    // silent.
    fixture.label->setPlaySoundOnFocus(false);
    fixture.sound.played.clear();
    fixture.label->UpdateLook();
    QCOMPARE(fixture.sound.played, QStringList());
}

// The sound serves as the sign that the look ran again. The new font is plain, yet the label must
// end up with the highlight's style and still take the font's size of 20 pixels.
void TestHTTPLabel::fontChangeRunsLookAgain() {
    LabelOnForm fixture;
    fixture.label->setUrl(QStringLiteral("https://www.example.org/"));
    fixture.setActive(true);
    fixture.enter();
    fixture.sound.played.clear();

    QFont plain(QStringLiteral("DejaVu Sans"));
    plain.setPixelSize(20);
    fixture.label->setFont(plain);
    QVERIFY(!fixture.sound.played.isEmpty());
    QCOMPARE(fixture.look(), ActiveHighlight);
    QCOMPARE(fixture.label->font().pixelSize(), 20);

    // Setting the font it already has is no change.
    fixture.sound.played.clear();
    fixture.label->setFont(fixture.label->font());
    QCOMPARE(fixture.sound.played, QStringList());
}

void TestHTTPLabel::urlGivesCursorAndHint() {
    LabelOnForm fixture;
    THTTPLabel& label = *fixture.label;
    const QString url = QStringLiteral("https://www.example.org/");

    label.setUrl(url);
    QCOMPARE(label.Cursor(), CursorTable::Hand);
    QCOMPARE(label.cursor().shape(), Qt::BitmapCursor);
    QCOMPARE(label.cursor().hotSpot(), QPoint(5, 0));
    QCOMPARE(label.toolTip(), url);

    // Setting an equal Url is no change, so a hint written by the program survives it.
    label.setToolTip(QStringLiteral("eigener Hinweis"));
    label.setUrl(url);
    QCOMPARE(label.toolTip(), QStringLiteral("eigener Hinweis"));

    // The comparison is case-sensitive.
    label.setUrl(url.toUpper());
    QCOMPARE(label.toolTip(), url.toUpper());

    label.setUrl(QString());
    QCOMPARE(label.Cursor(), CursorTable::Default);
    QCOMPARE(label.cursor().shape(), Qt::ArrowCursor);
    QCOMPARE(label.toolTip(), QString());
}

// Switching the property in either direction copies the Url into the tool tip, even when it turns
// the hint off. While it is off, a new Url does not reach the tool tip: the a address stays until
// switching on brings the b address. Setting the value it already has copies nothing.
void TestHTTPLabel::showUrlAsHintCopiesUrlBothWays() {
    LabelOnForm fixture;
    THTTPLabel& label = *fixture.label;
    label.setUrl(QStringLiteral("https://a.example/"));
    label.setToolTip(QStringLiteral("eigener Hinweis"));

    label.setShowUrlAsHint(false);
    QVERIFY(!label.ShowHint());
    QCOMPARE(label.toolTip(), QStringLiteral("https://a.example/"));

    label.setUrl(QStringLiteral("https://b.example/"));
    QCOMPARE(label.toolTip(), QStringLiteral("https://a.example/"));

    label.setToolTip(QStringLiteral("eigener Hinweis"));
    label.setShowUrlAsHint(false);
    QCOMPARE(label.toolTip(), QStringLiteral("eigener Hinweis"));

    label.setShowUrlAsHint(true);
    QVERIFY(label.ShowHint());
    QCOMPARE(label.toolTip(), QStringLiteral("https://b.example/"));
}

// The expected list gives the order: the address opens first, then OnClick runs. An empty Url
// opens nothing, but OnClick still comes.
void TestHTTPLabel::clickOpensUrlBeforeOnClick_data() {
    QTest::addColumn<QString>("url");
    QTest::addColumn<QStringList>("effects");

    QTest::newRow("web") << QStringLiteral("https://www.example.org/?obm")
                         << QStringList{QStringLiteral("open https://www.example.org/?obm"),
                                        QStringLiteral("OnClick")};
    QTest::newRow("mail") << QStringLiteral("mailto:jemand@example.org")
                          << QStringList{QStringLiteral("open mailto:jemand@example.org"),
                                         QStringLiteral("OnClick")};
    QTest::newRow("empty") << QString() << QStringList{QStringLiteral("OnClick")};
}

void TestHTTPLabel::clickOpensUrlBeforeOnClick() {
    QFETCH(QString, url);
    QFETCH(QStringList, effects);

    LabelOnForm fixture;
    fixture.label->setUrl(url);
    QTest::mouseClick(fixture.label, Qt::LeftButton, {}, QPoint(5, 5));
    QCOMPARE(fixture.log, effects);
    if (!url.isEmpty()) {
        // The shell is given the form as parent, not the label or its panel.
        QCOMPARE(fixture.shell.lastParent.data(), &fixture.form);
    }
}

// The label is 200 wide, so the release at x = 205 lies outside it and cancels both the opening
// and OnClick. A right click inside has no effect either.
void TestHTTPLabel::releaseOutsideIsNoClick() {
    LabelOnForm fixture;
    fixture.label->setUrl(QStringLiteral("https://www.example.org/"));
    QTest::mousePress(fixture.label, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(fixture.label, Qt::LeftButton, {}, QPoint(fixture.label->width() + 5, 5));
    QCOMPARE(fixture.log, QStringList());
    QTest::mouseClick(fixture.label, Qt::RightButton, {}, QPoint(5, 5));
    QCOMPARE(fixture.log, QStringList());
}

// Through the window system, which turns the second press into the double click.
void TestHTTPLabel::doubleClickIsOneClick() {
    LabelOnForm fixture;
    QVERIFY(QTest::qWaitForWindowExposed(&fixture.form));
    const QString url = QStringLiteral("https://www.example.org/");
    fixture.label->setUrl(url);
    // A window handle takes form coordinates: the label's (5, 5) becomes (25, 25), since panel and
    // label are each offset by 10.
    QTest::mouseDClick(fixture.form.windowHandle(), Qt::LeftButton, {},
                       fixture.label->mapTo(&fixture.form, QPoint(5, 5)));
    QCOMPARE(fixture.shell.opened, QStringList{url});
    QCOMPARE(fixture.log.count(QStringLiteral("OnClick")), 1);
}

void TestHTTPLabel::backgroundShowsOnlyWhenOpaque_data() {
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<bool>("hovered");
    QTest::addColumn<QColor>("corner");

    // Must equal the Window colour the test gives the panel, which shows through a transparent
    // label.
    const QColor panel(0x12, 0x34, 0x56);
    QTest::newRow("opaque normal") << false << false << ColorValue::resolve(BgNormal);
    QTest::newRow("opaque active highlight") << false << true << ColorValue::resolve(BgHighlight);
    QTest::newRow("transparent normal") << true << false << panel;
    QTest::newRow("transparent active highlight") << true << true << panel;
}

void TestHTTPLabel::backgroundShowsOnlyWhenOpaque() {
    QFETCH(bool, transparent);
    QFETCH(bool, hovered);
    QFETCH(QColor, corner);

    LabelOnForm fixture;
    QPalette colors = fixture.panel->palette();
    colors.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
    fixture.panel->setPalette(colors);
    // Without this a child widget does not fill itself with its Window colour, and the transparent
    // rows would have nothing definite to compare.
    fixture.panel->setAutoFillBackground(true);
    fixture.label->setUrl(QStringLiteral("https://www.example.org/"));
    fixture.label->setTransparent(transparent);
    // Thick strokes, so antialiasing leaves pixels of the pure font colour.
    QFont large = fixture.label->font();
    large.setPixelSize(18);
    fixture.label->setFont(large);
    // The focused highlight is bold already; this makes the strokes of the normal rows as thick.
    fixture.label->setFontStyleNormal(FontStyleSet::Bold);
    fixture.setActive(true);
    if (hovered) {
        fixture.enter();
    }
    // Grabbing the panel draws its children too, and the image shares the coordinates of the
    // label's geometry. The sample point is (11, 11), one pixel inside the label's corner.
    const QImage image = fixture.panel->grab().toImage();
    const QPoint labelCorner = fixture.label->geometry().topLeft() + QPoint(1, 1);
    QCOMPARE(image.pixelColor(labelCorner), corner);
    // The text takes the look's font colour in every case.
    const QColor text = ColorValue::resolve(hovered ? FontFocused : FontNormal);
    bool textDrawn = false;
    const QRect area = fixture.label->geometry();
    for (int y = area.top(); y <= area.bottom() && !textDrawn; ++y) {
        for (int x = area.left(); x <= area.right() && !textDrawn; ++x) {
            textDrawn = image.pixelColor(x, y) == text;
        }
    }
    QVERIFY(textDrawn);
}

// A throwing handler must not let its exception escape through Qt's event delivery; the label
// turns it into an error box. MouseOver is still true afterwards, so the failure does not undo the
// entering.
void TestHTTPLabel::failingHandlerIsShown() {
    RecordingMessageDialogs boxes;
    LabelOnForm fixture;
    fixture.label->OnGetFocus = [](QObject*) { throw AppError::inputOutput(5); };
    fixture.setActive(false);
    fixture.enter();
    QVERIFY(fixture.label->MouseOver());
    QCOMPARE(boxes.errorTexts(), QStringList{QStringLiteral("Dateizugriff verweigert.")});
}

// The class with Q_OBJECT is declared in a source file, so the moc output has to be included below
// it.
QTEST_MAIN(TestHTTPLabel)
#include "tst_httplabel.moc"
