#include "platform/forms/FontSubstitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>

#include <utility>

namespace {

// Each Windows face with the free faces that stand in for it, the best first.
const QList<std::pair<QString, QStringList>>& standIns() {
    static const QList<std::pair<QString, QStringList>> table = [] {
        const QStringList sans = {QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                                  QStringLiteral("DejaVu Sans")};
        return QList<std::pair<QString, QStringList>>{
            {QStringLiteral("MS Sans Serif"), sans},
            {QStringLiteral("Tahoma"), sans},
            {QStringLiteral("Verdana"),
             {QStringLiteral("DejaVu Sans"), QStringLiteral("Liberation Sans")}},
            {QStringLiteral("Symbol"), sans},
        };
    }();
    return table;
}

} // namespace

namespace FontSubstitutes {

void install() {
    static const bool installed = [] {
        for (const auto& [windowsFace, freeFaces] : standIns()) {
            QFont::insertSubstitutions(windowsFace, freeFaces);
        }
        return true;
    }();
    Q_UNUSED(installed);
}

QString face(const QString& family) {
    // The installed faces do not change while the dialogs are open.
    static QHash<QString, QString> shown;
    if (const auto known = shown.constFind(family); known != shown.cend()) {
        return *known;
    }
    const QStringList installed = QFontDatabase::families();
    QString result = family;
    if (!installed.contains(family, Qt::CaseInsensitive)) {
        for (const auto& [windowsFace, freeFaces] : standIns()) {
            if (windowsFace.compare(family, Qt::CaseInsensitive) != 0) {
                continue;
            }
            for (const QString& freeFace : freeFaces) {
                if (installed.contains(freeFace, Qt::CaseInsensitive)) {
                    result = freeFace;
                    break;
                }
            }
        }
    }
    shown.insert(family, result);
    return result;
}

} // namespace FontSubstitutes
