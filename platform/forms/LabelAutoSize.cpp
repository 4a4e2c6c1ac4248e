#include "platform/forms/LabelAutoSize.h"

#include "platform/forms/Anchoring.h"
#include "platform/forms/EventGuard.h"

#include <QEvent>
#include <QLabel>
#include <QVariant>

namespace {

// A label reports a changed text only by asking its parent for a new layout (posted while the
// parent is visible), so the watcher watches the parent as well as the label's own font changes.
class TextWatcher : public QObject {
public:
    explicit TextWatcher(QLabel* label)
        : QObject(label)
        , m_label(label) {
        label->installEventFilter(this);
        if (QWidget* parent = label->parentWidget()) {
            parent->installEventFilter(this);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool own = watched == m_label &&
                         (event->type() == QEvent::FontChange || event->type() == QEvent::Show);
        const bool parents =
            watched == m_label->parentWidget() &&
            (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Show);
        if (own || parents) {
            EventGuard::run(m_label, [this] { Anchoring::refit(m_label); });
        }
        return false;
    }

private:
    QLabel* m_label;
};

// Wider than its widest word a wrapped label never cuts a word, whatever face stands in.
int widestWord(const QLabel* label) {
    int widest = 0;
    for (const QString& word : label->text().split(u' ', Qt::SkipEmptyParts)) {
        widest = qMax(widest, label->fontMetrics().boundingRect(word).width());
    }
    const QMargins margins = label->contentsMargins();
    return widest + margins.left() + margins.right() + 2 * label->margin() + 1;
}

} // namespace

namespace LabelAutoSize {

void enable(QLabel* label) {
    new TextWatcher(label);
    Anchoring::fitContent(
        label, [label](const QSize& design) { return fitted(label, design); },
        label->alignment() & Qt::AlignRight);
}

void applyFormProperties(QWidget* form) {
    for (QLabel* label : form->findChildren<QLabel*>()) {
        if (label->property("autoSize").toBool()) {
            enable(label);
        }
    }
}

QSize fitted(const QLabel* label, const QSize& design) {
    if (!label->wordWrap()) {
        return label->sizeHint();
    }
    const int width = qMax(design.width(), widestWord(label));
    return {width, label->heightForWidth(width)};
}

} // namespace LabelAutoSize
