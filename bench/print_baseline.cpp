// What Qt's PDF engine alone costs for a printout's pages: reads the texts and lines of every page
// from a file that bench_print wrote, then, timed, draws them with QPdfWriter into a PDF file and
// closes it, and prints the milliseconds and the peak of its resident memory. Nothing of the
// program is in it: the faces are chosen here, each the pixel size whose character cell comes
// nearest the height asked for.
//
// The file, UTF-8, one item a line, positions and heights in tenths of a millimetre from the
// printable area's top-left corner:
//   S <dpi> <sheet width mm> <sheet height mm> <margin left mm> <top> <right> <bottom>
//   F <family>
//   P                                    a page begins
//   T <height> <bold 0|1> <x> <y> <text> a text, its cell's top-left corner at x, y
//   L <x1> <y1> <x2> <y2> <pen width>    a line
// Run: bench_print_baseline <pages file> <pdf file>

#include "bench/ProcessStatus.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QList>
#include <QPainter>
#include <QPdfWriter>

#include <cstdio>

namespace {

struct Text {
    int height;
    bool bold;
    QPointF topLeft;
    QString text;
};

struct Line {
    QLineF line;
    int pen;
};

struct Page {
    QList<Text> texts;
    QList<Line> lines;
};

struct Printout {
    int dpi = 1200;
    QSizeF sheet;
    QMarginsF margins;
    QString family;
    QList<Page> pages;
};

Printout read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read %s", qPrintable(path));
    }
    Printout printout;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).chopped(1);
        const QStringList fields = line.split(u' ');
        const QChar kind = line.at(0);
        if (kind == u'S') {
            printout.dpi = fields[1].toInt();
            printout.sheet = QSizeF(fields[2].toDouble(), fields[3].toDouble());
            printout.margins = QMarginsF(fields[4].toDouble(), fields[5].toDouble(),
                                         fields[6].toDouble(), fields[7].toDouble());
        } else if (kind == u'F') {
            printout.family = line.mid(2);
        } else if (kind == u'P') {
            printout.pages.append(Page());
        } else if (kind == u'T') {
            printout.pages.last().texts.append({fields[1].toInt(), fields[2] == u'1',
                                                QPointF(fields[3].toDouble(), fields[4].toDouble()),
                                                line.section(u' ', 5)});
        } else if (kind == u'L') {
            printout.pages.last().lines.append({QLineF(fields[1].toDouble(), fields[2].toDouble(),
                                                       fields[3].toDouble(), fields[4].toDouble()),
                                                fields[5].toInt()});
        }
    }
    return printout;
}

// The face by cell height, chosen once per height.
class Faces {
public:
    Faces(QString family, QPaintDevice& device)
        : m_family(std::move(family))
        , m_device(device) {}

    struct Face {
        QFont font;
        qreal ascent = 0;
    };

    const Face& face(int height, bool bold) {
        const int key = height * 2 + (bold ? 1 : 0);
        auto found = m_fonts.find(key);
        if (found == m_fonts.end()) {
            const QFont font = nearest(height, bold);
            found = m_fonts.insert(key, {font, QFontMetricsF(font, &m_device).ascent()});
        }
        return *found;
    }

private:
    QFont nearest(int height, bool bold) const {
        QFont font(m_family);
        font.setBold(bold);
        int best = 1;
        qreal bestDistance = 1e9;
        for (int size = 1; size <= 2 * height; ++size) {
            font.setPixelSize(size);
            const qreal distance = qAbs(QFontMetricsF(font, &m_device).height() - height);
            if (distance < bestDistance) {
                best = size;
                bestDistance = distance;
            }
        }
        font.setPixelSize(best);
        return font;
    }

    QString m_family;
    QPaintDevice& m_device;
    QHash<int, Face> m_fonts;
};

// The pages into a new PDF file, closed at the end.
void draw(const Printout& printout, const QList<Page>& pages, Faces& faces, const QString& path) {
    QPdfWriter writer(path);
    writer.setResolution(printout.dpi);
    writer.setPageLayout(QPageLayout(QPageSize(printout.sheet, QPageSize::Millimeter),
                                     QPageLayout::Portrait, printout.margins,
                                     QPageLayout::Millimeter));
    QPainter painter(&writer);
    for (qsizetype index = 0; index < pages.size(); ++index) {
        if (index > 0) {
            writer.newPage();
        }
        painter.setTransform(QTransform::fromScale(printout.dpi / 254.0, printout.dpi / 254.0));
        const Page& page = pages.at(index);
        for (const Line& line : page.lines) {
            painter.setPen(QPen(Qt::black, line.pen));
            painter.drawLine(line.line);
        }
        for (const Text& text : page.texts) {
            const Faces::Face& face = faces.face(text.height, text.bold);
            painter.setFont(face.font);
            painter.drawText(text.topLeft + QPointF(0, face.ascent), text.text);
        }
    }
    painter.end();
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QGuiApplication application(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_print_baseline <pages file> <pdf file>\n");
        return 2;
    }
    const Printout printout = read(QString::fromLocal8Bit(argv[1]));
    // The faces chosen and the first page drawn once, untimed, so that the faces are found and
    // loaded, as they are in the program by its earlier printouts.
    QBuffer nowhere;
    nowhere.open(QIODevice::WriteOnly);
    QPdfWriter measuring(&nowhere);
    measuring.setResolution(printout.dpi);
    Faces faces(printout.family, measuring);
    draw(printout, printout.pages.mid(0, 1), faces, QString::fromLocal8Bit(argv[2]));

    QElapsedTimer timer;
    timer.start();
    draw(printout, printout.pages, faces, QString::fromLocal8Bit(argv[2]));
    std::printf("%.3f ms %.1f MiB\n", double(timer.nsecsElapsed()) / 1e6, statusMiB("VmHWM:"));
    return 0;
}
