/*
 * Hands addresses to Qt's desktop services through one stateless object, made on first use.
 */
#include "platform/desktop/Shell.h"

#include <QDesktopServices>
#include <QUrl>

namespace {

class DesktopShell : public Shell {
public:
    void open(QWidget*, const QString& address) override {
        // Tolerant parsing mends small slips: a space in the address becomes %20.
        QDesktopServices::openUrl(QUrl(address, QUrl::TolerantMode));
    }
};

} // namespace

Shell& Shell::real() {
    static DesktopShell shell;
    return shell;
}
