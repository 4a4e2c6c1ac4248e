#pragma once

#include <QLabel>

#include <functional>

// A one-line label that, where its text is wider than the label, ends it with "…" instead of
// cutting it, and shows the whole text as its tooltip. The text stays whole for screen readers.
class ElidedLabel : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QWidget* parent = nullptr);

    // The text as it is painted at the present width.
    QString shownText() const;
    // A tooltip that costs more than the text to make, made when it is to be shown; where it is
    // empty, the label shows its whole text as ever.
    void setToolTipMaker(std::function<QString()> maker);

    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::function<QString()> m_toolTipMaker;
};
