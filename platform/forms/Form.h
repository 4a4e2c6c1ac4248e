#pragma once

#include <QDialog>

#include <functional>

// Base of the program's dialogs. Its handlers run inside the event guard: an exception leaving
// FormShow or FormResize is shown, one leaving FormClose is shown and cancels the closing.
// Every way out of the dialog (a button's done(), the close box, the system menu, Alt+F4) passes
// FormClose exactly once. Subclasses run their FormCreate at the end of their constructor through
// runFormCreate(), so an exception there still leaves a usable dialog.
//
// Keys: Escape closes nothing; Enter on a focused push button presses it, anywhere else it presses
// only the button the form file marks as default, and none where there is no such button.
class Form : public QDialog {
    Q_OBJECT

public:
    explicit Form(QWidget* parent = nullptr);

    void done(int result) override;

protected:
    virtual void FormShow() {}
    virtual void FormClose() {}
    virtual void FormResize() {}

    // Applies the form file's design after setupUi, in this order:
    // - "pixelSize" on any control: its font in pixels (PixelFonts);
    // - "windowButtons" on the form: any of "systemMenu", "minimize", "maximize" beside the close
    //   box, and the program icon with the system menu. The border is fixed: without a maximize
    //   box the form keeps its design size; with one it never gets smaller than that, or than
    //   "minimumOuterSize" (frame included) where the form gives one;
    // - "background" on the form: its colour value (ColorValue);
    // - every group box with its frame line through its caption (GroupBoxStyle);
    // - "autoSize" on a label (LabelAutoSize), then "anchors" and "keepsGapTo" on any control
    //   (Anchoring), so that a gap is taken between the sized labels;
    // - "centred" on the form: centred on the screen whenever it is shown;
    // then the accessible names and the keys above. The form's own "pixelSize" takes effect as soon
    // as setupUi sets it, before the controls are made.
    void setUpForm();
    void runFormCreate(const std::function<void()>& formCreate);

    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void applyWindowButtons();
    void applyBackground();
    void keepMinimumOuterSize();
    void centreOnScreen();
    void pressFocusedButtonsOnEnter();

    QSize m_designSize;
    QSize m_minimumOuterSize;
    bool m_centred = false;
};
