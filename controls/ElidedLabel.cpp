/*
 * Paints a label's text shortened to the present width and leaves text() whole. shownText works
 * the short form out anew on each call, so painting and the tooltip decision agree after any
 * change of size, font or text.
 */
#include "controls/ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

ElidedLabel::ElidedLabel(QWidget* parent)
    : QLabel(parent) {}

QString ElidedLabel::shownText() const {
    return fontMetrics().elidedText(text(), Qt::ElideRight, contentsRect().width());
}

// Any width will do: the text gives way.
QSize ElidedLabel::minimumSizeHint() const {
    // QLabel's own minimum would keep a layout from making the label narrower than its text; here
    // room for the "…" is enough.
    const QMargins margins = contentsMargins();
    return {fontMetrics().horizontalAdvance(QStringLiteral("…")) + margins.left() + margins.right(),
            QLabel::minimumSizeHint().height()};
}

// The maker runs anew for each tooltip request, so whatever it captures must live as long as the
// label.
void ElidedLabel::setToolTipMaker(std::function<QString()> maker) {
    m_toolTipMaker = std::move(maker);
}

bool ElidedLabel::event(QEvent* event) {
    // A tooltip set in the ordinary way takes precedence and is left to QLabel.
    if (event->type() == QEvent::ToolTip && toolTip().isEmpty()) {
        const auto* help = static_cast<QHelpEvent*>(event);
        QString tip = m_toolTipMaker ? m_toolTipMaker() : QString();
        if (tip.isEmpty() && shownText() != text()) {
            tip = text();
        }
        if (tip.isEmpty()) {
            QToolTip::hideText();
        } else {
            QToolTip::showText(help->globalPos(), tip, this);
        }
        // Handled even when there is nothing to show, so the request does not pass on to the
        // parent's tooltip.
        return true;
    }
    return QLabel::event(event);
}

// QLabel's painting is not called, as it would draw the whole text; frames, pictures and rich text
// are therefore not drawn.
void ElidedLabel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    style()->drawItemText(&painter, contentsRect(), int(alignment()), palette(), isEnabled(),
                          shownText(), foregroundRole());
}
