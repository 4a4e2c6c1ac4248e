#pragma once

#include <QApplication>
#include <QTranslator>

// The program's application object: German texts in Qt's own dialogs and buttons, the free faces
// for the Windows dialog fonts, the program's window icon, and no exception ever reaching Qt.
class Application : public QApplication {
    Q_OBJECT

public:
    Application(int& argc, char** argv);

    // An exception that escapes an event handler despite its guard is shown by the error dialog.
    bool notify(QObject* receiver, QEvent* event) override;

private:
    QTranslator m_qtTranslator;
};
