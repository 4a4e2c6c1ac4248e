/*
 * Walks the widgets under a form and works out a spoken name for each one that has none yet, from
 * texts already on the form. Buttons and group boxes are named from themselves. Input fields look
 * outwards, first for a label tied to them, then for one placed near them, then to the box around
 * them. The label search compares geometries, so the controls must already stand where the form
 * puts them.
 */
#include "platform/forms/AccessibleNames.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QWidget>

#include <algorithm>
#include <limits>

namespace {

// "&Beenden" reads "Beenden", "&&" stays one "&".
QString withoutAccelerator(QString text) {
    // Searching on from at + 1 steps over the character that followed the removed "&", which is
    // how the second one of "&&" survives: "A && &B" becomes "A & B".
    for (qsizetype at = text.indexOf(u'&'); at >= 0 && at < text.size();
         at = text.indexOf(u'&', at + 1)) {
        text.remove(at, 1);
    }
    return text.simplified();
}

bool takesInput(const QWidget* control) {
    return control->focusPolicy() != Qt::NoFocus &&
           !qobject_cast<const QAbstractButton*>(control) &&
           !qobject_cast<const QLabel*>(control) && !qobject_cast<const QGroupBox*>(control) &&
           !control->isWindow();
}

// A caption of symbols only ("+", an arrow) says nothing read out.
bool readable(const QString& text) {
    return std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.isLetterOrNumber(); });
}

// The label on the same parent that starts left of the field on its line, else the one above it.
// A label may reach into its field where the face is wider than the one it was laid out for.
const QLabel* labelBefore(const QWidget* field) {
    const QRect place = field->geometry();
    const QLabel* best = nullptr;
    int bestDistance = std::numeric_limits<int>::max();
    for (const QObject* sibling : field->parentWidget()->children()) {
        const auto* label = qobject_cast<const QLabel*>(sibling);
        if (!label || label->text().isEmpty()) {
            continue;
        }
        const QRect area = label->geometry();
        const bool sameLine = area.top() <= place.bottom() && area.bottom() >= place.top();
        int distance = std::numeric_limits<int>::max();
        if (sameLine && area.left() < place.left()) {
            // A label that reaches into the field counts as distance 0.
            distance = qMax(0, place.left() - area.right());
        } else if (area.bottom() < place.top() && area.left() <= place.right() &&
                   area.right() >= place.left()) {
            // The 1000 ranks labels above behind those on the line: one ending 10 pixels to the
            // left scores 10, one 6 pixels above scores 1006.
            distance = 1000 + place.top() - area.bottom();
        }
        // Labels that fit neither case keep the maximum and are not taken; on a tie the earlier
        // child stays.
        if (distance < bestDistance) {
            best = label;
            bestDistance = distance;
        }
    }
    return best;
}

QString nameOf(const QWidget* control) {
    if (const auto* button = qobject_cast<const QAbstractButton*>(control)) {
        const QString caption = withoutAccelerator(button->text());
        return readable(caption) || button->toolTip().isEmpty() ? caption
                                                                : button->toolTip().simplified();
    }
    if (const auto* group = qobject_cast<const QGroupBox*>(control)) {
        return withoutAccelerator(group->title());
    }
    if (!takesInput(control) || !control->parentWidget()) {
        return {};
    }
    // The search goes into nested containers too. A buddy with an empty text still ends it,
    // leaving the field without a name.
    for (const QLabel* label : control->parentWidget()->findChildren<QLabel*>()) {
        if (label->buddy() == control) {
            return withoutAccelerator(label->text());
        }
    }
    if (const QLabel* before = labelBefore(control)) {
        return withoutAccelerator(before->text());
    }
    const auto* group = qobject_cast<const QGroupBox*>(control->parentWidget());
    return group ? withoutAccelerator(group->title()) : QString();
}

} // namespace

namespace AccessibleNames {

// A second call does not refresh names given by the first, since they are no longer empty.
void assign(QWidget* form) {
    for (QWidget* control : form->findChildren<QWidget*>()) {
        if (!control->accessibleName().isEmpty()) {
            continue;
        }
        const QString name = nameOf(control);
        if (!name.isEmpty()) {
            control->setAccessibleName(name);
        }
    }
}

} // namespace AccessibleNames
