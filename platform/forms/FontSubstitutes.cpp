/*
 * Fills QFont's substitution table, which is shared by the whole process, so it affects every font
 * resolved afterwards.
 */
#include "platform/forms/FontSubstitutes.h"

#include <QFont>
#include <QStringList>

namespace FontSubstitutes {

void install() {
    // The initializer of a local static runs on the first call only.
    static const bool installed = [] {
        // Order is preference: the first installed family is taken.
        const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                  QStringLiteral("DejaVu Sans")};
        QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
        QFont::insertSubstitutions(QStringLiteral("Tahoma"), sans);
        QFont::insertSubstitutions(QStringLiteral("Verdana"), {QStringLiteral("DejaVu Sans"),
                                                               QStringLiteral("Liberation Sans")});
        QFont::insertSubstitutions(QStringLiteral("Symbol"), sans);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace FontSubstitutes
