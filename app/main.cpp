#include "app/Start.h"
#include "platform/forms/Application.h"

int main(int argc, char* argv[]) {
    Application application(argc, argv);
    TStartDlg startDlg;
    StartDlg = &startDlg;
    QObject::connect(&startDlg, &QDialog::finished, &application, &QCoreApplication::quit);
    startDlg.show();
    return application.exec();
}
