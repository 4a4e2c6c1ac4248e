// What any Qt program of the start dialog's size costs until its first paint: one dialog of
// 458 × 372 px with one label filling it, centred on the screen. bench_startup measures the
// program against it.

#include <QApplication>
#include <QDialog>
#include <QLabel>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setFixedSize(458, 372);
    QLabel label(QStringLiteral("Obolmeter 2004"), &dialog);
    label.setGeometry(dialog.rect());
    dialog.show();
    return application.exec();
}
