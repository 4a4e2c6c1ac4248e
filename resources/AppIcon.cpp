#include "resources/AppIcon.h"

#include <QPixmap>

// The drawings themselves, compiled in: pictures made from them need none of Qt's image readers,
// whose plugins the program's first window would otherwise load before its first paint.
#include "resources/mainicon32.xpm"
#include "resources/program64.xpm"

namespace AppIcon {

QIcon icon() {
    QIcon icon;
    icon.addPixmap(QPixmap(mainicon32));
    icon.addPixmap(QPixmap(program64));
    return icon;
}

} // namespace AppIcon
