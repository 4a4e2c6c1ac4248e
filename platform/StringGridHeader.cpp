/*
 * Draws header sections through the function kept at construction, in place of the style's
 * drawing; a section without width or height is skipped.
 */
#include "platform/StringGridHeader.h"

#include <QPainter>

StringGridHeader::StringGridHeader(Qt::Orientation orientation, SectionPainter painter,
                                   QWidget* parent)
    : QHeaderView(orientation, parent)
    , m_painter(std::move(painter)) {}

void StringGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (rect.isValid()) {
        m_painter(*painter, rect, logicalIndex);
    }
}
