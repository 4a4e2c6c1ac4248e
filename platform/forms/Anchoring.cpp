#include "platform/forms/Anchoring.h"

#include "platform/forms/EventGuard.h"

#include <QEvent>
#include <QHash>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

struct AnchoredControl {
    QPointer<QWidget> control;
    // At the parent's design size.
    QRect design;
    Anchoring::Edges edges;
    std::function<QSize(const QSize& design)> fitted;
    bool keepRight = false;
};

// One per parent: places the parent's anchored children on every resize of the parent.
class AnchorKeeper : public QObject {
public:
    AnchorKeeper(QWidget* parent)
        : QObject(parent)
        , m_parent(parent)
        , m_designSize(parent->size()) {
        parent->installEventFilter(this);
    }

    AnchoredControl& entry(QWidget* control) {
        for (AnchoredControl& anchored : m_controls) {
            if (anchored.control == control) {
                return anchored;
            }
        }
        AnchoredControl added;
        added.control = control;
        added.design = control->geometry();
        added.edges = Anchoring::Edge::Left | Anchoring::Edge::Top;
        m_controls.append(added);
        return m_controls.last();
    }

    // Takes the fitted size into the design geometry, keeping the edge the control keeps.
    void fit(AnchoredControl& anchored) const {
        if (!anchored.fitted) {
            return;
        }
        const QSize size = anchored.fitted(anchored.design.size());
        if (anchored.keepRight) {
            anchored.design.setLeft(anchored.design.right() + 1 - size.width());
        }
        anchored.design.setSize(size);
    }

    void place(const AnchoredControl& anchored) const {
        if (!anchored.control) {
            return;
        }
        using Anchoring::Edge;
        const QRect& design = anchored.design;
        const QSize growth = m_parent->size() - m_designSize;
        int x, width, y, height;
        span(design.x(), design.width(), growth.width(), anchored.edges & Edge::Left,
             anchored.edges & Edge::Right, x, width);
        span(design.y(), design.height(), growth.height(), anchored.edges & Edge::Top,
             anchored.edges & Edge::Bottom, y, height);
        const QRect geometry(x, y, width, height);
        if (anchored.control->geometry() != geometry) {
            anchored.control->setGeometry(geometry);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == m_parent && event->type() == QEvent::Resize) {
            EventGuard::run(m_parent, [this] {
                for (const AnchoredControl& anchored : std::as_const(m_controls)) {
                    place(anchored);
                }
            });
        }
        return false;
    }

private:
    static void span(int designStart, int designLength, int growth, bool nearEdge, bool farEdge,
                     int& start, int& length) {
        start = designStart;
        length = designLength;
        if (farEdge && nearEdge) {
            length = designLength + growth;
        } else if (farEdge) {
            start = designStart + growth;
        }
    }

    QWidget* m_parent;
    QSize m_designSize;
    QList<AnchoredControl> m_controls;
};

AnchorKeeper* keeperOf(QWidget* parent) {
    for (QObject* child : parent->children()) {
        if (auto* keeper = dynamic_cast<AnchorKeeper*>(child)) {
            return keeper;
        }
    }
    return new AnchorKeeper(parent);
}

Anchoring::Edges parseEdges(const QString& text) {
    static const QHash<QString, Anchoring::Edge> names = {
        {QStringLiteral("left"), Anchoring::Edge::Left},
        {QStringLiteral("top"), Anchoring::Edge::Top},
        {QStringLiteral("right"), Anchoring::Edge::Right},
        {QStringLiteral("bottom"), Anchoring::Edge::Bottom},
    };
    Anchoring::Edges edges;
    for (const QString& name : text.split(u',', Qt::SkipEmptyParts)) {
        const auto found = names.constFind(name.trimmed().toLower());
        Q_ASSERT_X(found != names.constEnd(), "Anchoring", "unknown edge name");
        if (found != names.constEnd()) {
            edges |= *found;
        }
    }
    return edges;
}

} // namespace

namespace Anchoring {

void anchor(QWidget* control, Edges edges) {
    if (QWidget* parent = control->parentWidget()) {
        AnchorKeeper* keeper = keeperOf(parent);
        AnchoredControl& anchored = keeper->entry(control);
        anchored.edges = edges;
        keeper->place(anchored);
    }
}

void applyFormProperties(QWidget* form) {
    for (QWidget* control : form->findChildren<QWidget*>()) {
        const QVariant edges = control->property("anchors");
        if (edges.isValid()) {
            anchor(control, parseEdges(edges.toString()));
        }
    }
}

void fitContent(QWidget* control, std::function<QSize(const QSize& design)> fitted,
                bool keepRight) {
    if (QWidget* parent = control->parentWidget()) {
        AnchoredControl& anchored = keeperOf(parent)->entry(control);
        anchored.fitted = std::move(fitted);
        anchored.keepRight = keepRight;
        refit(control);
    }
}

void refit(QWidget* control) {
    if (QWidget* parent = control->parentWidget()) {
        AnchorKeeper* keeper = keeperOf(parent);
        AnchoredControl& anchored = keeper->entry(control);
        keeper->fit(anchored);
        keeper->place(anchored);
    }
}

} // namespace Anchoring
