// What a Qt program written from scratch costs until its first paint when it shows what the start
// dialog shows: a dialog of 458 × 372 px centred on the screen, titled "Obolmeter 2004", with the
// program picture as its icon, the same background, texts, faces and pixel sizes: the word-wrapped
// text, the two large bold buttons, the advert's group box with its text and its link, "Info" and
// "Beenden". It shares no code with the program; the pictures are the installed icon files.
// bench_startup measures the program against it.

#include <QApplication>
#include <QDialog>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace {

QFont face(int pixels, bool bold = false) {
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(pixels);
    font.setBold(bold);
    // The program narrows the face that stands in for the Windows one by as much.
    font.setStretch(94);
    return font;
}

void place(QWidget* widget, int left, int top, int width, int height) {
    widget->setGeometry(left, top, width, height);
}

} // namespace

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.setWindowTitle(QStringLiteral("Obolmeter 2004"));
    QIcon icon;
    icon.addFile(QStringLiteral(OBOLMETER_ICON_32));
    icon.addFile(QStringLiteral(OBOLMETER_ICON_64));
    dialog.setWindowIcon(icon);
    dialog.setFixedSize(458, 372);
    dialog.setFont(face(11));
    QPalette colours = dialog.palette();
    colours.setColor(QPalette::Window, QColor(0xE7, 0xE8, 0xEC));
    dialog.setPalette(colours);

    auto* intro = new QLabel(
        QStringLiteral("Berechnen und verwalten Sie Ihre bisherigen Zuzahlungen für Arzt- und "
                       "Zahnarztbesuche, Medikamente, häusliche Krankenpflege, Verband-, Heil- und "
                       "Hilfsmittel, Fahrtkosten, Krankenhausbehandlung, ambulante und stationäre "
                       "Rehabilitation"),
        &dialog);
    intro->setWordWrap(true);
    intro->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(intro, 40, 8, 377, 57);
    auto* calculate = new QPushButton(QStringLiteral("Höhe der Zuzahlung berechnen"), &dialog);
    calculate->setFont(face(16, true));
    place(calculate, 40, 72, 377, 73);
    auto* ledger = new QPushButton(QStringLiteral("Bisherige Zuzahlungen verwalten"), &dialog);
    ledger->setFont(face(16, true));
    place(ledger, 40, 160, 377, 73);

    auto* advert = new QGroupBox(QStringLiteral(" Werbung in eigener Sache "), &dialog);
    advert->setAutoFillBackground(true);
    place(advert, 40, 251, 377, 57);
    auto* advertText =
        new QLabel(QStringLiteral("Groschenwaage – das Haushaltsbuch für Familien"), advert);
    advertText->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    place(advertText, 2, 19, 373, 13);
    auto* link = new QLabel(QStringLiteral("https://www.groschenwaage.example/"), advert);
    link->setFont(face(11, true));
    link->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    link->setAutoFillBackground(true);
    QPalette linkColours = link->palette();
    linkColours.setColor(QPalette::WindowText, QColor(0x3A, 0x6E, 0xA5));
    link->setPalette(linkColours);
    link->setCursor(Qt::PointingHandCursor);
    link->setToolTip(link->text());
    place(link, 2, 38, 373, 17);

    place(new QPushButton(QStringLiteral("Info"), &dialog), 40, 320, 121, 33);
    place(new QPushButton(QStringLiteral("Beenden"), &dialog), 296, 320, 121, 33);

    dialog.move(dialog.screen()->availableGeometry().center() - dialog.rect().center());
    dialog.show();
    return application.exec();
}
