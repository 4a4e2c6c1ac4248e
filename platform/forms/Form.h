#pragma once

#include <QDialog>

// Base of the program's dialogs. Its handlers run inside the event guard: an exception leaving
// FormShow or FormResize is shown, one leaving FormClose is shown and cancels the closing.
// Every way out of the dialog (a button's done(), the close box, the system menu, Alt+F4) passes
// FormClose exactly once. Escape closes nothing and no button presses itself on Enter unless it
// is marked as the default button. Subclasses run their FormCreate at the end of their
// constructor through runFormCreate(), so an exception there still leaves a usable dialog.
class Form : public QDialog {
    Q_OBJECT

public:
    explicit Form(QWidget* parent = nullptr);

    void done(int result) override;

protected:
    virtual void FormShow() {}
    virtual void FormClose() {}
    virtual void FormResize() {}

    void runFormCreate(const std::function<void()>& formCreate);
    void centreOnScreen();

    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void disableAutoDefaultButtons();
};
