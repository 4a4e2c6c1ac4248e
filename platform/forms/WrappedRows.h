#pragma once

#include <QStyledItemDelegate>

class QTreeView;

// Makes each row of a tree as tall as the texts of its cells take when they are wrapped at the
// widths of their columns, and lays the rows out anew whenever a column's width changes: Qt's
// own rows stay one line high, however long their text, and cut it.
class WrappedRows : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Becomes the tree's item delegate, owned by the tree.
    static void applyTo(QTreeView* tree);

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    explicit WrappedRows(QTreeView* tree);

    QTreeView* m_tree;
};
