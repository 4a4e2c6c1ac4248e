#include "platform/forms/CursorTable.h"

#include <QCoreApplication>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QPixmap>
#include <QPointer>

#include <array>
#include <vector>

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

// The strings of an XPM in their order: the values, the colours, the rows of pixels. Read by hand,
// as Qt's image readers would load their plugins, and a regular expression its compiler, before the
// start dialog's first paint.
QList<QByteArray> stringsOf(const QByteArray& xpm) {
    QList<QByteArray> strings;
    for (qsizetype open = xpm.indexOf('"'); open >= 0;) {
        const qsizetype close = xpm.indexOf('"', open + 1);
        if (close < 0) {
            break;
        }
        strings.append(xpm.mid(open + 1, close - open - 1));
        open = xpm.indexOf('"', close + 1);
    }
    return strings;
}

// The values: width, height, colours, characters per pixel and the hot spot, all there.
std::optional<std::array<int, 6>> valuesOf(const QList<QByteArray>& strings) {
    const QList<QByteArray> values = strings.value(0).simplified().split(' ');
    if (values.size() != 6) {
        return std::nullopt;
    }
    std::array<int, 6> numbers{};
    for (qsizetype index = 0; index < values.size(); ++index) {
        bool number = false;
        numbers[std::size_t(index)] = int(values[index].toUShort(&number));
        if (!number) {
            return std::nullopt;
        }
    }
    return numbers;
}

} // namespace

namespace CursorTable {

QCursor cursor(int number) {
    return registry()->cursors.value(number, QCursor(Qt::ArrowCursor));
}

void registerCursor(int number, const QCursor& cursor) {
    registry()->cursors.insert(number, cursor);
}

std::optional<QCursor> loadResource(const QString& name) {
    QFile file(QStringLiteral(":/cursors/") + name + QStringLiteral(".xpm"));
    if (!file.open(QIODevice::ReadOnly)) {
        return std::nullopt;
    }
    const QList<QByteArray> strings = stringsOf(file.readAll());
    const std::optional<std::array<int, 6>> values = valuesOf(strings);
    // Qt takes the strings as counted by the values, so every one of them must be there.
    if (!values || strings.size() < 1 + (*values)[2] + (*values)[1]) {
        return std::nullopt;
    }
    std::vector<const char*> lines;
    lines.reserve(std::size_t(strings.size()));
    for (const QByteArray& line : strings) {
        lines.push_back(line.constData());
    }
    const QImage image(lines.data());
    const QPoint hotSpot((*values)[4], (*values)[5]);
    if (image.isNull() || !image.rect().contains(hotSpot)) {
        return std::nullopt;
    }
    return QCursor(QPixmap::fromImage(image), hotSpot.x(), hotSpot.y());
}

bool registerResource(int number, const QString& name) {
    const std::optional<QCursor> loaded = loadResource(name);
    if (loaded) {
        registerCursor(number, *loaded);
    }
    return loaded.has_value();
}

} // namespace CursorTable
