#include "platform/forms/Form.h"

#include "platform/forms/AccessibleNames.h"
#include "platform/forms/Anchoring.h"
#include "platform/forms/ColorValue.h"
#include "platform/forms/EventGuard.h"
#include "platform/forms/GroupBoxStyle.h"
#include "platform/forms/LabelAutoSize.h"
#include "platform/forms/PixelFonts.h"
#include "resources/AppIcon.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>

namespace {

// Qt lets Enter press the focused button only as the dialog's "auto default" button, which then
// stays the default when the focus moves on into an edit field. So the buttons lose that role
// and Enter presses the one that has the focus, and only that one.
class EnterPressesButton : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter) || key->isAutoRepeat()) {
            return false;
        }
        static_cast<QPushButton*>(watched)->click();
        return true;
    }
};

} // namespace

Form::Form(QWidget* parent)
    : QDialog(parent) {}

void Form::setUpForm() {
    m_designSize = size();
    PixelFonts::applyFormProperties(this);
    applyWindowButtons();
    applyBackground();
    GroupBoxStyle::applyTo(this);
    LabelAutoSize::applyFormProperties(this);
    Anchoring::applyFormProperties(this);
    m_centred = property("centred").toBool();
    AccessibleNames::assign(this);
    pressFocusedButtonsOnEnter();
}

void Form::applyWindowButtons() {
    const QStringList buttons =
        property("windowButtons").toString().split(u',', Qt::SkipEmptyParts);
    Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                            Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint;
    if (buttons.contains(u"systemMenu")) {
        flags |= Qt::WindowSystemMenuHint;
        setWindowIcon(AppIcon::icon());
    }
    if (buttons.contains(u"minimize")) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    if (buttons.contains(u"maximize")) {
        flags |= Qt::WindowMaximizeButtonHint;
    }
    setWindowFlags(flags);

    m_minimumOuterSize = property("minimumOuterSize").toSize();
    if (!buttons.contains(u"maximize")) {
        setFixedSize(m_designSize);
    } else if (!m_minimumOuterSize.isValid()) {
        setMinimumSize(m_designSize);
    }
}

void Form::applyBackground() {
    const QVariant background = property("background");
    if (!background.isValid()) {
        return;
    }
    QPalette colours = palette();
    colours.setColor(QPalette::Window, ColorValue::resolve(background.toUInt()));
    setPalette(colours);
    setAutoFillBackground(true);
}

void Form::pressFocusedButtonsOnEnter() {
    auto* enter = new EnterPressesButton(this);
    for (QPushButton* button : findChildren<QPushButton*>()) {
        if (!button->isDefault()) {
            button->setAutoDefault(false);
            button->installEventFilter(enter);
        }
    }
}

void Form::runFormCreate(const std::function<void()>& formCreate) {
    EventGuard::run(this, formCreate);
}

void Form::done(int result) {
    if (EventGuard::run(this, [this] { FormClose(); })) {
        QDialog::done(result);
    }
}

// Qt bounds the client area, so the frame comes off the minimum outer size. Where the frame is
// thinner than the one the design was made for, the minimum keeps the designed client size
// rather than growing the dialog.
void Form::keepMinimumOuterSize() {
    const QSize frame = frameGeometry().size() - geometry().size();
    setMinimumSize((m_minimumOuterSize - frame).boundedTo(m_designSize));
}

void Form::centreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen) {
        return;
    }
    QRect frame = frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    move(frame.topLeft());
}

// setupUi gives the form its pixel size before it makes the controls, and a group box measures its
// caption as soon as it has one: with the form's own face in place from then on, that measure loads
// no face of the default size, which the form never shows (every face loaded costs fontconfig and
// FreeType work before the first paint).
bool Form::event(QEvent* event) {
    if (event->type() == QEvent::DynamicPropertyChange &&
        static_cast<QDynamicPropertyChangeEvent*>(event)->propertyName() == "pixelSize") {
        EventGuard::run(this, [this] { PixelFonts::apply(this); });
    }
    return QDialog::event(event);
}

void Form::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (event->spontaneous()) {
        return;
    }
    EventGuard::run(this, [this] {
        if (m_minimumOuterSize.isValid()) {
            keepMinimumOuterSize();
        }
        if (m_centred) {
            centreOnScreen();
        }
        FormShow();
    });
}

void Form::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    EventGuard::run(this, [this] { FormResize(); });
}

void Form::keyPressEvent(QKeyEvent* event) {
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}
