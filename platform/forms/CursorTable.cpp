#include "platform/forms/CursorTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointer>

#include <array>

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

// The values line of an XPM, its first string: width, height, colours, characters per pixel, then
// optionally the hot spot. Read by hand: a regular expression here cost the start dialog's first
// paint 0.4 MiB of memory and a share of its time.
std::optional<QPoint> hotSpotOf(const QByteArray& xpm) {
    const qsizetype open = xpm.indexOf('"');
    const qsizetype close = open < 0 ? -1 : xpm.indexOf('"', open + 1);
    if (close < 0) {
        return std::nullopt;
    }
    const QList<QByteArray> values = xpm.mid(open + 1, close - open - 1).simplified().split(' ');
    if (values.size() != 6) {
        return std::nullopt;
    }
    std::array<uint, 6> numbers{};
    for (qsizetype index = 0; index < values.size(); ++index) {
        bool number = false;
        numbers[std::size_t(index)] = values[index].toUInt(&number);
        if (!number) {
            return std::nullopt;
        }
    }
    return QPoint(int(numbers[4]), int(numbers[5]));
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
