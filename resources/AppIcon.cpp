#include "resources/AppIcon.h"

namespace AppIcon {

QIcon icon() {
    QIcon icon;
    icon.addFile(QStringLiteral(":/icons/MAINICON.xpm"), QSize(32, 32));
    icon.addFile(QStringLiteral(":/pictures/program.gif"), QSize(64, 64));
    return icon;
}

} // namespace AppIcon
