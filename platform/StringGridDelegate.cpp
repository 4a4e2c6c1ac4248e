/*
 * paint calls the function kept at construction in place of Qt's own drawing, so selection and
 * focus show only if that function draws them. It must not be empty.
 */
#include "platform/StringGridDelegate.h"

StringGridDelegate::StringGridDelegate(CellPainter painter, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_painter(std::move(painter)) {}

void StringGridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    m_painter(*painter, option.rect, index);
}

QWidget* StringGridDelegate::createEditor(QWidget*, const QStyleOptionViewItem&,
                                          const QModelIndex&) const {
    return nullptr;
}
