/*
 * Moves and stretches child widgets as their parent is resized, from the geometry they had at the
 * parent's design size. Each parent gets one keeper object, which filters its resize events and
 * holds an entry per registered child. The public functions find or create that keeper, change an
 * entry and place the control again together with the siblings that follow it. The keeper takes
 * the parent's size when it is created, and an entry takes its control's geometry when it is first
 * asked for, so controls must be registered while the parent still has its design size.
 */
#include "platform/forms/Anchoring.h"

#include "platform/forms/EventGuard.h"

#include <QEvent>
#include <QHash>
#include <QLabel>
#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace {

// What the keeper knows of one child. Entries stay in the list when their widget is deleted; the
// guarded pointers then read null and the entry is passed over.
struct AnchoredControl {
    QPointer<QWidget> control;
    // At the parent's design size.
    QRect design;
    Anchoring::Edges edges;
    // Gives the size the control's content needs; empty where the control is not fitted.
    std::function<QSize(const QSize& design)> fitted;
    // Whether a fit moves the left edge and leaves the right one, instead of the other way round.
    bool keepRight = false;
    // The sibling whose nearer edge the control keeps its distance to.
    QPointer<QWidget> neighbour;
    // Free pixels between the two controls; negative where they overlap.
    int gap = 0;
    bool beforeNeighbour = false;
};

// One per parent: places the parent's anchored children on every resize of the parent.
class AnchorKeeper : public QObject {
public:
    // As a child of the parent, the keeper is deleted along with it.
    AnchorKeeper(QWidget* parent)
        : QObject(parent)
        , m_parent(parent)
        , m_designSize(parent->size()) {
        parent->installEventFilter(this);
    }

    // Finds the control's entry or adds one with left and top edges, which neither moves nor
    // stretches it. The reference points into the list, so it holds only until another control is
    // added.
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

    const AnchoredControl* find(const QWidget* control) const {
        for (const AnchoredControl& anchored : m_controls) {
            if (anchored.control == control) {
                return &anchored;
            }
        }
        return nullptr;
    }

    // Takes the fitted size into the design geometry, keeping the edge the control keeps; true
    // when the size changed.
    bool fit(AnchoredControl& anchored) const {
        if (!anchored.fitted) {
            return false;
        }
        // The function is handed the size from the last fit, not the one the form was laid out
        // with.
        const QSize size = anchored.fitted(anchored.design.size());
        if (size == anchored.design.size()) {
            return false;
        }
        if (anchored.keepRight) {
            // QRect's right() is the last pixel inside, hence the 1: a control at 100 with width
            // 80 ends at 179, and fitted to width 100 it starts at 80 and still ends at 179.
            anchored.design.setLeft(anchored.design.right() + 1 - size.width());
        }
        anchored.design.setSize(size);
        return true;
    }

    // Where the control goes while the parent has that size.
    QRect placed(const QWidget* control, const QSize& parentSize) const {
        // A child without an entry stays where it stands at any parent size.
        const AnchoredControl* anchored = find(control);
        return anchored ? placed(*anchored, parentSize) : control->geometry();
    }

    // Computes from the design geometry rather than the current one, so repeated resizes add up no
    // error and the order in which controls are placed does not matter. The growth is negative
    // when the parent is smaller than designed.
    QRect placed(const AnchoredControl& anchored, const QSize& parentSize) const {
        using Anchoring::Edge;
        const QRect& design = anchored.design;
        const QSize growth = parentSize - m_designSize;
        int x, width, y, height;
        span(design.x(), design.width(), growth.width(), anchored.edges & Edge::Left,
             anchored.edges & Edge::Right, x, width);
        span(design.y(), design.height(), growth.height(), anchored.edges & Edge::Top,
             anchored.edges & Edge::Bottom, y, height);
        QRect geometry(x, y, width, height);
        // The neighbour's place is worked out for the same parent size, through its own neighbours
        // if it has some; keepGap refuses circles, so this ends. The result replaces the
        // horizontal position from the edges but keeps the width. With a gap of 10, a neighbour
        // starting at 200 puts the control's last pixel at 189. Once the neighbour is deleted, the
        // edges alone decide again.
        if (anchored.neighbour) {
            const QRect beside = placed(anchored.neighbour, parentSize);
            if (anchored.beforeNeighbour) {
                geometry.moveRight(beside.left() - 1 - anchored.gap);
            } else {
                geometry.moveLeft(beside.right() + 1 + anchored.gap);
            }
        }
        return geometry;
    }

    void place(const AnchoredControl& anchored) const {
        if (!anchored.control) {
            return;
        }
        const QRect geometry = placed(anchored, m_parent->size());
        if (anchored.control->geometry() != geometry) {
            anchored.control->setGeometry(geometry);
        }
    }

    // The control and those that keep their gap to it.
    void placeWithFollowers(const AnchoredControl& anchored) const {
        place(anchored);
        for (const AnchoredControl& other : m_controls) {
            // The null check matters: without it, an entry whose widget is gone would match every
            // entry that has no neighbour.
            if (other.neighbour && other.neighbour == anchored.control) {
                placeWithFollowers(other);
            }
        }
    }

    // Walks from the control along its neighbours and tells whether the leader is among them. A
    // control counts as following itself.
    bool follows(const QWidget* control, const QWidget* leader) const {
        for (const QWidget* step = control; step;) {
            if (step == leader) {
                return true;
            }
            const AnchoredControl* anchored = find(step);
            step = anchored ? anchored->neighbour.data() : nullptr;
        }
        return false;
    }

    void keepMinimumWidth(int floor) {
        m_minimumFloor = floor;
        updateMinimumWidth();
    }

    // Has to run again when a fit changes a design size, since the minimum is computed from those
    // sizes.
    void updateMinimumWidth() {
        if (m_minimumFloor < 0) {
            return;
        }
        const int minimum = minimumWidth();
        if (m_parent->minimumWidth() != minimum) {
            m_parent->setMinimumWidth(minimum);
        }
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // The parent already has its new size when this event arrives, so place() can read it from
        // there. Returning false lets the parent handle the event as well.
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
    // One axis of the placement. With start 10, length 80 and growth 50, both edges give 10 and
    // 130, the far edge alone gives 60 and 80, and the near edge or none leaves 10 and 80.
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

    // The shown children and where they stand at the design size, their content as it is now.
    struct Arrangement {
        QList<const QWidget*> children;
        QList<QRect> designed;
    };

    // Anchored children are taken from their entries, the others from their current geometry.
    // Windows that merely have this parent are left out, as they do not lie inside it.
    Arrangement arrangement() const {
        Arrangement arranged;
        for (const QObject* object : m_parent->children()) {
            const auto* child = qobject_cast<const QWidget*>(object);
            if (child && !child->isWindow() && !child->isHidden()) {
                arranged.children.append(child);
                arranged.designed.append(placed(child, m_designSize));
            }
        }
        return arranged;
    }

    static bool roomForContent(const QWidget* control, const QRect& area) {
        // A wrapping label can get narrower as long as the extra lines still fit its height; other
        // controls need their minimum width, set or hinted.
        if (const auto* label = qobject_cast<const QLabel*>(control); label && label->wordWrap()) {
            return label->heightForWidth(area.width()) <= area.height();
        }
        return area.width() >= qMax(control->minimumWidth(), control->minimumSizeHint().width());
    }

    // Inside a framed control means inside its frame line.
    static bool inside(const QWidget* outer, const QRect& outerArea, const QRect& area) {
        return outerArea.marginsRemoved(outer->contentsMargins()).contains(area);
    }

    // At that width every child stays inside the parent, clear of the siblings it is clear of at
    // the design size, inside those it lies in, and wide enough for its content.
    bool wholeAt(const Arrangement& arranged, int width) const {
        // The height stays at the design value, so only the width is put to the test.
        const QMargins frame = m_parent->contentsMargins();
        const QRect designArea = QRect(QPoint(), m_designSize).marginsRemoved(frame);
        const QSize size(width, m_designSize.height());
        const QRect area = QRect(QPoint(), size).marginsRemoved(frame);
        const QList<const QWidget*>& children = arranged.children;
        const QList<QRect>& designed = arranged.designed;
        QList<QRect> now;
        for (const QWidget* child : children) {
            now.append(placed(child, size));
        }
        for (qsizetype i = 0; i < children.size(); ++i) {
            // Only what was in order at the design size can break here: a child that already stuck
            // out, or is no narrower than designed, does not count against the width. At the
            // design width itself the answer is therefore true, which minimumWidth() relies on.
            if ((designArea.contains(designed[i]) && !area.contains(now[i])) ||
                (now[i].width() < designed[i].width() && !roomForContent(children[i], now[i]))) {
                return false;
            }
            for (qsizetype j = 0; j < children.size(); ++j) {
                // Meeting is mutual, so each pair is tested once; lying inside is not, so that
                // test runs for both orders.
                const bool metAnew =
                    j > i && !designed[i].intersects(designed[j]) && now[i].intersects(now[j]);
                const bool leftItsFrame = j != i && inside(children[i], designed[i], designed[j]) &&
                                          !inside(children[i], now[i], now[j]);
                if (metAnew || leftItsFrame) {
                    return false;
                }
            }
        }
        return true;
    }

    // Narrowing the parent never mends what narrowing broke, so the widths at which the children
    // stay whole run up from the minimum, which halving finds.
    int minimumWidth() const {
        const Arrangement arranged = arrangement();
        int narrowest = qMin(m_minimumFloor, m_designSize.width());
        int widest = m_designSize.width();
        if (wholeAt(arranged, narrowest)) {
            // The floor itself is returned, even where it is wider than the design.
            return m_minimumFloor;
        }
        // The children are whole at widest and not at narrowest, and each step keeps it so until
        // the two are neighbours. From 300 and 400, with 341 the first width that works, the
        // middles are 350, 325, 337, 343, 340 and 341.
        while (widest - narrowest > 1) {
            const int middle = narrowest + (widest - narrowest) / 2;
            (wholeAt(arranged, middle) ? widest : narrowest) = middle;
        }
        return widest;
    }

    QWidget* m_parent;
    QSize m_designSize;
    QList<AnchoredControl> m_controls;
    // Below 0 while the parent's minimum is not kept.
    int m_minimumFloor = -1;
};

// The class has no Q_OBJECT macro, so the keeper is told from the other children by dynamic_cast.
// A new keeper takes the parent's present size as the design size.
AnchorKeeper* keeperOf(QWidget* parent) {
    for (QObject* child : parent->children()) {
        if (auto* keeper = dynamic_cast<AnchorKeeper*>(child)) {
            return keeper;
        }
    }
    return new AnchorKeeper(parent);
}

// Reads a list such as "left, Right", ignoring case and blanks. An unknown name stops a debug
// build and is skipped otherwise; an empty text gives no edges, which places the control as left
// and top do.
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

// Replaces the edges set before. A control without a parent is left alone.
void anchor(QWidget* control, Edges edges) {
    if (QWidget* parent = control->parentWidget()) {
        AnchorKeeper* keeper = keeperOf(parent);
        AnchoredControl& anchored = keeper->entry(control);
        anchored.edges = edges;
        keeper->placeWithFollowers(anchored);
    }
}

// Keeps the gap the two have at the time of the call, on the side where the control's centre lies;
// with equal centres it counts as standing after the sibling.
void keepGap(QWidget* control, QWidget* sibling) {
    QWidget* parent = control->parentWidget();
    if (!parent || sibling->parentWidget() != parent) {
        Q_ASSERT_X(false, "Anchoring", "a gap is kept only to a sibling");
        return;
    }
    AnchorKeeper* keeper = keeperOf(parent);
    // Taking a sibling that already follows the control, directly or through others, would make
    // placed() call itself without end. This also turns away a control given as its own sibling.
    if (keeper->follows(sibling, control)) {
        Q_ASSERT_X(false, "Anchoring", "two controls keep their gaps to each other");
        return;
    }
    const QRect own = control->geometry();
    const QRect beside = sibling->geometry();
    AnchoredControl& anchored = keeper->entry(control);
    anchored.neighbour = sibling;
    anchored.beforeNeighbour = own.center().x() < beside.center().x();
    // A control ending at 189 before a sibling starting at 200 has a gap of 10, the pixels 190 to
    // 199.
    anchored.gap = anchored.beforeNeighbour ? beside.left() - own.right() - 1
                                            : own.left() - beside.right() - 1;
    keeper->placeWithFollowers(anchored);
}

// Reads the dynamic properties "anchors", a list of edges, and "keepsGapTo", the object name of a
// sibling. Call it once the form's controls exist and before the form is resized.
void applyFormProperties(QWidget* form) {
    const QList<QWidget*> controls = form->findChildren<QWidget*>();
    for (QWidget* control : controls) {
        const QVariant edges = control->property("anchors");
        if (edges.isValid()) {
            anchor(control, parseEdges(edges.toString()));
        }
    }
    for (QWidget* control : controls) {
        const QVariant sibling = control->property("keepsGapTo");
        if (!sibling.isValid() || !control->parentWidget()) {
            continue;
        }
        // Only direct children of the same parent are searched, since keepGap takes nothing but
        // siblings.
        auto* beside = control->parentWidget()->findChild<QWidget*>(sibling.toString(),
                                                                    Qt::FindDirectChildrenOnly);
        Q_ASSERT_X(beside, "Anchoring", "keepsGapTo names no sibling");
        if (beside) {
            keepGap(control, beside);
        }
    }
}

// Fits the control at once and again at each refit(). The function is kept with the entry, so
// whatever it refers to must live as long as the control can still be refitted.
void fitContent(QWidget* control, std::function<QSize(const QSize& design)> fitted,
                bool keepRight) {
    if (QWidget* parent = control->parentWidget()) {
        AnchoredControl& anchored = keeperOf(parent)->entry(control);
        anchored.fitted = std::move(fitted);
        anchored.keepRight = keepRight;
        refit(control);
    }
}

// To be called when the content of a fitted control changes. The fit comes first because placing
// reads the design geometry it writes; followers are placed again as the control's edges may have
// moved.
void refit(QWidget* control) {
    if (QWidget* parent = control->parentWidget()) {
        AnchorKeeper* keeper = keeperOf(parent);
        AnchoredControl& anchored = keeper->entry(control);
        const bool resized = keeper->fit(anchored);
        keeper->placeWithFollowers(anchored);
        if (resized) {
            keeper->updateMinimumWidth();
        }
    }
}

void keepMinimumWidth(QWidget* parent, int floor) {
    // A negative floor would mean that no minimum is kept, so it is raised to 0.
    keeperOf(parent)->keepMinimumWidth(qMax(0, floor));
}

} // namespace Anchoring
