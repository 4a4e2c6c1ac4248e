#pragma once

#include <QStyledItemDelegate>

#include <functional>

// Hands the painting of each data cell back to the string grid; the grid edits with its own
// editor, so the delegate creates none.
class StringGridDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    // Paints one cell: the painter, the cell's rectangle without grid lines and its model index.
    using CellPainter = std::function<void(QPainter&, const QRect&, const QModelIndex&)>;

    StringGridDelegate(CellPainter painter, QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;

private:
    CellPainter m_painter;
};
