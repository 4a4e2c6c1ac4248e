#include "platform/forms/WrappedRows.h"

#include <QHeaderView>
#include <QTreeView>

WrappedRows::WrappedRows(QTreeView* tree)
    : QStyledItemDelegate(tree)
    , m_tree(tree) {}

void WrappedRows::applyTo(QTreeView* tree) {
    tree->setWordWrap(true);
    tree->setUniformRowHeights(false);
    tree->setItemDelegate(new WrappedRows(tree));
    connect(tree->header(), &QHeaderView::sectionResized, tree, [tree] { tree->doItemsLayout(); });
}

// The style wraps a text to the width of the option's rectangle where that rectangle is valid; the
// tree hands in none.
QSize WrappedRows::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem atItsWidth = option;
    atItsWidth.rect = QRect(0, 0, m_tree->columnWidth(index.column()), 1);
    return QStyledItemDelegate::sizeHint(atItsWidth, index);
}
