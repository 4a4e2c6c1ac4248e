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
    QRect designGeometry;
    Anchoring::Edges edges;
};

// One per parent: repositions the parent's anchored children on every resize of the parent.
class AnchorKeeper : public QObject {
public:
    AnchorKeeper(QWidget* parent)
        : QObject(parent)
        , m_parent(parent)
        , m_designSize(parent->size()) {
        parent->installEventFilter(this);
    }

    void add(QWidget* control, Anchoring::Edges edges) {
        m_controls.append({control, control->geometry(), edges});
        place(m_controls.last());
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

    void place(const AnchoredControl& anchored) const {
        if (!anchored.control) {
            return;
        }
        using Anchoring::Edge;
        const QRect& design = anchored.designGeometry;
        const QSize growth = m_parent->size() - m_designSize;
        int x, width, y, height;
        span(design.x(), design.width(), growth.width(), anchored.edges & Edge::Left,
             anchored.edges & Edge::Right, x, width);
        span(design.y(), design.height(), growth.height(), anchored.edges & Edge::Top,
             anchored.edges & Edge::Bottom, y, height);
        anchored.control->setGeometry(x, y, width, height);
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
        keeperOf(parent)->add(control, edges);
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

} // namespace Anchoring
