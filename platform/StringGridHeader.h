#pragma once

#include <QHeaderView>

#include <functional>

// A header view whose sections the string grid paints as its fixed cells.
class StringGridHeader : public QHeaderView {
    Q_OBJECT

public:
    // Paints one section: the painter, the section's rectangle and its logical index.
    using SectionPainter = std::function<void(QPainter&, const QRect&, int)>;

    StringGridHeader(Qt::Orientation orientation, SectionPainter painter, QWidget* parent);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    SectionPainter m_painter;
};
