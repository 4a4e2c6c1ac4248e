#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>

// A PDF file read back with poppler's pdfinfo and pdftotext -bbox, as a user's viewer would show
// it: the title, the pages and every word with its box, in points from the sheet's top-left.
struct PdfReadBack {
    struct Word {
        int page = 0;
        QRectF box;
        QString text;
    };

    // Says why the file could not be read; empty when it was.
    QString failure;
    QString title;
    QList<QSizeF> pages;
    QList<Word> words;

    static PdfReadBack of(const QString& path);
    // One page, counted from 0, as pdftoppm renders it in shades of grey at the resolution; a
    // null image where that fails.
    static QImage picture(const QString& path, int page, int dpi);

    QStringList texts() const;
    QList<Word> wordsOnPage(int page) const;
    // The lines of a page as a reader sees them, top to bottom, each its words left to right:
    // words whose tops lie within a point of each other share a line.
    QStringList linesOnPage(int page) const;
};
