#include "resources/AppIcon.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QPointer>

// The drawings themselves, compiled in: pictures made from them need none of Qt's image readers,
// whose plugins the program's first window would otherwise load before its first paint.
#include "resources/mainicon32.xpm"
#include "resources/program64.xpm"

namespace {

// Owned by the application object: the application and each dialog with a system menu show the
// same icon, drawn once.
class Drawn : public QObject {
public:
    using QObject::QObject;
    QIcon icon;
};

} // namespace

namespace AppIcon {

QIcon icon() {
    static QPointer<Drawn> drawn;
    if (!drawn) {
        drawn = new Drawn(QCoreApplication::instance());
        drawn->icon.addPixmap(QPixmap(mainicon32));
        drawn->icon.addPixmap(QPixmap(program64));
    }
    return drawn->icon;
}

} // namespace AppIcon
