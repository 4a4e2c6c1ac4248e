// Renders each dialog offscreen into <directory>/<name>.png for the README.
#include "app/Info.h"
#include "app/Start.h"
#include "calculator/Main.h"
#include "ledger/liste.h"
#include "platform/forms/Application.h"

#include <QDir>
#include <QLabel>
#include <QTest>

#include <functional>
#include <memory>

namespace {

struct Screenshot {
    QString name;
    std::function<std::unique_ptr<QWidget>()> create;
};

std::unique_ptr<QWidget> infoDialog() {
    auto dialog = std::make_unique<TInfoDlg>();
    dialog->lblProductName()->setText(QStringLiteral("Obolmeter 2004"));
    dialog->lblProductVersion()->setText(QStringLiteral("Version: 1.0.2.12"));
    return dialog;
}

// One line per dialog.
const QList<Screenshot>& screenshots() {
    static const QList<Screenshot> all = {
        {QStringLiteral("start"), [] { return std::make_unique<TStartDlg>(); }},
        {QStringLiteral("calculator"), [] { return std::make_unique<TMainDlg>(); }},
        {QStringLiteral("ledger"), [] { return std::make_unique<TListDlg>(); }},
        {QStringLiteral("info"), infoDialog},
    };
    return all;
}

bool save(const Screenshot& screenshot, const QDir& directory) {
    const std::unique_ptr<QWidget> dialog = screenshot.create();
    dialog->show();
    if (!QTest::qWaitForWindowExposed(dialog.get())) {
        return false;
    }
    QTest::qWait(50);
    const QString file = directory.filePath(screenshot.name + QStringLiteral(".png"));
    const bool saved = dialog->grab().save(file);
    dialog->hide();
    qInfo("%s", qUtf8Printable(file));
    return saved;
}

} // namespace

int main(int argc, char* argv[]) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    Application application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    const QDir directory(arguments.size() > 1 ? arguments.at(1) : QStringLiteral("."));
    if (!directory.mkpath(QStringLiteral("."))) {
        return 1;
    }
    for (const Screenshot& screenshot : screenshots()) {
        if (!save(screenshot, directory)) {
            qCritical("cannot render %s", qUtf8Printable(screenshot.name));
            return 1;
        }
    }
    return 0;
}
