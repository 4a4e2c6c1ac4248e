#include "platform/forms/CursorTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QRegularExpression>

namespace {

// Owned by the application object, so the cursors go before the GUI does.
class Registry : public QObject {
public:
    using QObject::QObject;
    QHash<int, QCursor> cursors;
};

Registry* registry() {
    static QPointer<Registry> instance;
    if (!instance) {
        instance = new Registry(QCoreApplication::instance());
    }
    return instance;
}

// The values line of an XPM: width, height, colours, characters per pixel, then optionally the
// hot spot.
std::optional<QPoint> hotSpotOf(const QByteArray& xpm) {
    static const QRegularExpression values(
        QStringLiteral(R"re("\s*\d+\s+\d+\s+\d+\s+\d+\s+(\d+)\s+(\d+)\s*")re"));
    const QRegularExpressionMatch match = values.match(QString::fromLatin1(xpm));
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    return QPoint(match.captured(1).toInt(), match.captured(2).toInt());
}

} // namespace

namespace CursorTable {

QCursor cursor(int number) {
    return registry()->cursors.value(number, QCursor(Qt::ArrowCursor));
}

void registerCursor(int number, const QCursor& cursor) {
    registry()->cursors.insert(number, cursor);
}

bool isRegistered(int number) {
    return registry()->cursors.contains(number);
}

std::optional<QCursor> loadResource(const QString& name) {
    QFile file(QStringLiteral(":/cursors/") + name + QStringLiteral(".xpm"));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QByteArray xpm = file.readAll();
    const QImage image = QImage::fromData(xpm, "XPM");
    const std::optional<QPoint> hotSpot = hotSpotOf(xpm);
    if (image.isNull() || !hotSpot || !image.rect().contains(*hotSpot)) {
        return std::nullopt;
    }
    return QCursor(QPixmap::fromImage(image), hotSpot->x(), hotSpot->y());
}

bool registerResource(int number, const QString& name) {
    const std::optional<QCursor> loaded = loadResource(name);
    if (loaded) {
        registerCursor(number, *loaded);
    }
    return loaded.has_value();
}

} // namespace CursorTable
