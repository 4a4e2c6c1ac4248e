#include "platform/forms/FontSubstitutes.h"

#include <QFont>
#include <QFontDatabase>
#include <QHash>
#include <QStringList>

#include <algorithm>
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

QStringList standInsFor(const QString& family) {
    for (const auto& [windowsFace, freeFaces] : standIns()) {
        if (windowsFace.compare(family, Qt::CaseInsensitive) == 0) {
            return freeFaces;
        }
    }
    return {};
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
    // Looked up once a face for the run, as each dialog's controls ask again.
    static QHash<QString, QString> shown;
    if (const auto known = shown.constFind(family); known != shown.cend()) {
        return *known;
    }
    const QStringList installed = QFontDatabase::families();
    const auto isInstalled = [&installed](const QString& name) {
        return installed.contains(name, Qt::CaseInsensitive);
    };
    QString result = family;
    if (!isInstalled(family)) {
        const QStringList freeFaces = standInsFor(family);
        const auto first = std::find_if(freeFaces.cbegin(), freeFaces.cend(), isInstalled);
        if (first != freeFaces.cend()) {
            result = *first;
        }
    }
    shown.insert(family, result);
    return result;
}

} // namespace FontSubstitutes
