#include "app/Start.h"
#include "platform/forms/Application.h"
#include "platform/forms/FontConfigReadAhead.h"
#include "platform/forms/ToolkitMessages.h"

#ifdef Q_OS_WIN
#include "platform/desktop/ComDispatch.h"
#endif

int main(int argc, char* argv[]) {
#ifdef Q_OS_WIN
    // COM for the GUI thread, in the single-threaded apartment, for the Word export's automation;
    // released after the application object.
    const ComDispatch::Apartment apartment;
#endif
    // First, so that fontconfig reads the faces while the application connects to the display.
    FontConfigReadAhead fontConfig;
    ToolkitMessages::install();
    Application application(argc, argv);
    ToolkitMessages::started();
    fontConfig.wait();
    TStartDlg startDlg;
    StartDlg = &startDlg;
    QObject::connect(&startDlg, &QDialog::finished, &application, &QCoreApplication::quit);
    startDlg.show();
    return application.exec();
}
