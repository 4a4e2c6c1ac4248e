#include "platform/forms/LabelAutoSize.h"

#include "platform/forms/EventGuard.h"

#include <QEvent>
#include <QLabel>

namespace {

// A label reports a changed text only by asking its parent for a new layout (posted while the
// parent is visible), so the keeper watches the parent as well as the label's own font changes.
class AutoSizeKeeper : public QObject {
public:
    explicit AutoSizeKeeper(QLabel* label)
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
            EventGuard::run(m_label, [this] { LabelAutoSize::fit(m_label); });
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
    new AutoSizeKeeper(label);
    fit(label);
}

void fit(QLabel* label) {
    QRect area = label->geometry();
    QSize size = label->sizeHint();
    if (label->wordWrap()) {
        const int width = qMax(area.width(), widestWord(label));
        size = QSize(width, label->heightForWidth(width));
    }
    if (label->alignment() & Qt::AlignRight) {
        area.setLeft(area.right() + 1 - size.width());
    }
    area.setSize(size);
    if (area != label->geometry()) {
        label->setGeometry(area);
    }
}

} // namespace LabelAutoSize
