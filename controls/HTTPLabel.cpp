/*
 * Shows one of three looks, normal, hovered in the active window or hovered in an inactive one,
 * and opens an address on a left click. Pointer events and property changes pick the look; the
 * text colour goes into the palette, the style into the font and the background into a member that
 * paintEvent() fills with. Changes of colour or font come back through fontChanged() to
 * UpdateLook(), so state must be stored before a setter that can trigger this runs. A click opens
 * the address first and then calls the handler.
 */
#include "controls/HTTPLabel.h"

#include "platform/core/Seam.h"
#include "platform/desktop/Shell.h"
#include "platform/desktop/SystemSound.h"
#include "platform/forms/ColorValue.h"
#include "platform/forms/CursorTable.h"
#include "platform/forms/EventGuard.h"
#include "platform/forms/FontStyleSet.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScopeGuard>

namespace {

// Every nested run of the look applies the same targets, so the font settles after three levels;
// the bound only keeps a font that never compares equal to itself from recursing without end.
constexpr int MaxLookNesting = 8;

} // namespace

THTTPLabel::THTTPLabel(QWidget* owner)
    : QLabel(owner)
    , m_formWindow(owner ? owner->window() : nullptr) {
    CursorTable::registerResource(CursorTable::Hand, QStringLiteral("HAND"));
    // The look values are stored before the first font change, because setFontStyle() can already
    // reach UpdateLook() through changeEvent(), and that reads them.
    m_bgColorNormal = ColorValue::Desktop;
    m_bgColorHighlight = ColorValue::Highlight;
    m_fontColorNormal = ColorValue::ActiveCaptionText;
    m_fontColHighlightFocused = ColorValue::HighlightText;
    m_fontColHighlightNoneFocused = ColorValue::Highlight;
    m_fontStyleNormal = 0;
    m_fontStyleHighlightFocused = FontStyleSet::Bold | FontStyleSet::Underline;
    m_fontStyleHighlightNoneFocused = FontStyleSet::Underline;
    m_background = m_bgColorNormal;
    m_fontColor = m_fontColorNormal;
    applyFontColor();
    setFontStyle(m_fontStyleNormal);
    setCursorNumber(CursorTable::Default);
    m_showUrlAsHint = true;
    m_showHint = true;
    setToolTip(m_url);
    m_mouseOver = false;
    UpdateLook();
}

quint8 THTTPLabel::fontStyle() const {
    // Read from the font itself, so while the highlight is on this gives the highlighted style,
    // not m_fontStyleNormal.
    return FontStyleSet::of(font());
}

void THTTPLabel::setCursorNumber(int number) {
    m_cursor = number;
    setCursor(CursorTable::cursor(number));
}

void THTTPLabel::setUrl(const QString& url) {
    if (url == m_url) {
        return;
    }
    m_url = url;
    // The cursor follows the address and replaces a number set earlier through setCursorNumber().
    setCursorNumber(m_url.isEmpty() ? CursorTable::Default : CursorTable::Hand);
    if (m_showUrlAsHint) {
        setToolTip(m_url);
    }
    UpdateLook();
}

template <typename Value>
void THTTPLabel::setLookProperty(Value& stored, Value value) {
    // An equal value must not run the look again, as UpdateLook() can play the sound.
    if (value == stored) {
        return;
    }
    stored = value;
    UpdateLook();
}

void THTTPLabel::setBGColorNormal(quint32 color) {
    setLookProperty(m_bgColorNormal, color);
}

void THTTPLabel::setBGColorHighlight(quint32 color) {
    setLookProperty(m_bgColorHighlight, color);
}

void THTTPLabel::setFontColorNormal(quint32 color) {
    setLookProperty(m_fontColorNormal, color);
}

void THTTPLabel::setFontColHighlightFocused(quint32 color) {
    setLookProperty(m_fontColHighlightFocused, color);
}

void THTTPLabel::setFontColHighlightNoneFocused(quint32 color) {
    setLookProperty(m_fontColHighlightNoneFocused, color);
}

void THTTPLabel::setFontStyleNormal(quint8 styles) {
    setLookProperty(m_fontStyleNormal, styles);
}

void THTTPLabel::setFontStyleHighlightFocused(quint8 styles) {
    setLookProperty(m_fontStyleHighlightFocused, styles);
}

void THTTPLabel::setFontStyleHighlightNoneFocused(quint8 styles) {
    setLookProperty(m_fontStyleHighlightNoneFocused, styles);
}

void THTTPLabel::setShowUrlAsHint(bool show) {
    if (show == m_showUrlAsHint) {
        return;
    }
    m_showUrlAsHint = show;
    m_showHint = show;
    // The tip text is set even when hints go off; event() then holds it back through m_showHint.
    setToolTip(m_url);
}

void THTTPLabel::setTransparent(bool transparent) {
    if (transparent != m_transparent) {
        m_transparent = transparent;
        update();
    }
}

// Applies the whole look for the present state, whichever property changed. It can run inside
// itself through the setters, which do nothing once their target is met.
void THTTPLabel::UpdateLook() {
    if (m_mouseOver && formWindowActive()) {
        if (m_playSoundOnFocus) {
            playSound();
        }
        setFontColor(m_fontColHighlightFocused);
        setFontStyle(m_fontStyleHighlightFocused);
        setBackground(m_bgColorHighlight);
    } else if (m_mouseOver) {
        setFontColor(m_fontColHighlightNoneFocused);
        setFontStyle(m_fontStyleHighlightNoneFocused);
        setBackground(m_bgColorNormal);
    } else {
        setFontStyle(m_fontStyleNormal);
        setBackground(m_bgColorNormal);
        setFontColor(m_fontColorNormal);
    }
    update();
}

void THTTPLabel::Click() {
    if (!m_url.isEmpty()) {
        Seam<Shell>::get().open(m_formWindow, m_url);
    }
    fire(OnClick);
}

bool THTTPLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip && !m_showHint) {
        // Returning true keeps QLabel from showing the tip, while the ignored event lets Qt go on
        // to ask the parent widget.
        event->ignore();
        return true;
    }
    if (event->type() == QEvent::ApplicationPaletteChange) {
        // The label's palette holds a colour already resolved, which a new application palette
        // would leave stale. The background needs no such step, since each paint resolves it.
        EventGuard::run(this, [this] { applyFontColor(); });
    }
    return QLabel::event(event);
}

void THTTPLabel::changeEvent(QEvent* event) {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        EventGuard::run(this, [this] { fontChanged(); });
    }
}

void THTTPLabel::enterEvent(QEnterEvent* event) {
    QLabel::enterEvent(event);
    EventGuard::run(this, [this] { pointerEntered(); });
}

void THTTPLabel::leaveEvent(QEvent* event) {
    QLabel::leaveEvent(event);
    EventGuard::run(this, [this] { pointerLeft(); });
}

void THTTPLabel::mousePressEvent(QMouseEvent* event) {
    QLabel::mousePressEvent(event);
    if (event->button() == Qt::LeftButton) {
        // A release counts as a click only after a press on this label.
        m_pressed = true;
    }
}

void THTTPLabel::mouseReleaseEvent(QMouseEvent* event) {
    QLabel::mouseReleaseEvent(event);
    if (event->button() != Qt::LeftButton || !m_pressed) {
        return;
    }
    m_pressed = false;
    // Qt sends the release to the pressed widget even when the pointer has left it, so dragging
    // off the label cancels the click.
    if (rect().contains(event->position().toPoint())) {
        EventGuard::run(this, [this] { Click(); });
    }
}

// The second press of a double click arrives as this alone; Qt would take it for a press, and
// the release after it would open the address once more.
void THTTPLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
}

void THTTPLabel::paintEvent(QPaintEvent* event) {
    if (!m_transparent) {
        // The fill comes before QLabel draws the text over it. The painter ends with the lambda,
        // because QLabel then opens its own and a widget takes only one at a time.
        EventGuard::run(this, [this] {
            QPainter painter(this);
            painter.fillRect(rect(),
                             ColorValue::resolve(m_background, QApplication::palette(this)));
        });
    }
    QLabel::paintEvent(event);
}

void THTTPLabel::pointerEntered() {
    // Set before the setters, whose nested UpdateLook() would otherwise apply the normal look.
    m_mouseOver = true;
    if (formWindowActive()) {
        if (m_playSoundOnFocus) {
            playSound();
        }
        // Without an address this step leaves the look alone, but the handlers still run.
        if (!m_url.isEmpty()) {
            setFontColor(m_fontColHighlightFocused);
            setFontStyle(m_fontStyleHighlightFocused);
            setBackground(m_bgColorHighlight);
        }
        fire(OnGetFocusWindowActive);
    } else {
        if (!m_url.isEmpty()) {
            setFontColor(m_fontColHighlightNoneFocused);
            setFontStyle(m_fontStyleHighlightNoneFocused);
        }
        fire(OnGetFocusWindowInActive);
    }
    fire(OnGetFocus);
}

void THTTPLabel::pointerLeft() {
    // Cleared first, or the nested UpdateLook() would bring the highlight back.
    m_mouseOver = false;
    setFontStyle(m_fontStyleNormal);
    setBackground(m_bgColorNormal);
    setFontColor(m_fontColorNormal);
    fire(formWindowActive() ? OnLooseFocusWindowActive : OnLooseFocusWindowInActive);
    fire(OnLooseFocus);
}

void THTTPLabel::fontChanged() {
    if (m_lookNesting >= MaxLookNesting) {
        return;
    }
    ++m_lookNesting;
    // The guard also counts down when an exception leaves UpdateLook(); a count left high would in
    // time stop the look from following font changes. Example: a new colour runs level 1, its
    // style change runs level 2, and there both setters find nothing to do.
    const auto unnest = qScopeGuard([this] { --m_lookNesting; });
    UpdateLook();
}

bool THTTPLabel::formWindowActive() const {
    // A label created without an owner has no window and so never counts as active.
    return m_formWindow && QApplication::activeWindow() == m_formWindow;
}

void THTTPLabel::fire(const TOnFocus& handler) {
    if (handler) {
        handler(this);
    }
}

void THTTPLabel::playSound() {
    Seam<SystemSound>::get().play(QStringLiteral("CCSelect"));
}

void THTTPLabel::setFontColor(quint32 color) {
    if (color == m_fontColor) {
        return;
    }
    // Stored before fontChanged(), so that the nested call with the same colour returns at the
    // check above.
    m_fontColor = color;
    applyFontColor();
    // A palette change sends no FontChange event, so the look is run by hand here.
    fontChanged();
}

void THTTPLabel::setFontStyle(quint8 styles) {
    const QFont styled = FontStyleSet::applied(font(), styles);
    // Setting only a differing font is what ends the round trip through changeEvent().
    if (styled != font()) {
        setFont(styled); // notifies through changeEvent
    }
}

void THTTPLabel::setBackground(quint32 color) {
    // Schedules no repaint; UpdateLook() ends with update() for that.
    m_background = color;
}

void THTTPLabel::applyFontColor() {
    QPalette colors = palette();
    // Resolved against the application palette, because the label's own WindowText already holds
    // the previous colour.
    colors.setColor(QPalette::WindowText,
                    ColorValue::resolve(m_fontColor, QApplication::palette(this)));
    setPalette(colors);
}
