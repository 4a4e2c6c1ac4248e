#include "platform/core/AppError.h"
#include "platform/core/DecimalSeparator.h"
#include "platform/forms/Application.h"
#include "tests/support/RecordingMessageDialogs.h"

#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTest>

namespace {

// A widget whose own event handler lets an exception escape, as no handler of ours may.
class Careless : public QWidget {
protected:
    void mousePressEvent(QMouseEvent*) override { throw AppError::inputOutput(101); }
};

} // namespace

class TestApplication : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void qtSpeaksGerman();
    void windowIconIsTheProgramPicture();
    void escapedExceptionIsShownAndLifeGoesOn();
    void decimalSeparatorFollowsLocaleChange();
};

void TestApplication::qtSpeaksGerman() {
    QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Yes);
    QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Abbrechen"));
    QCOMPARE(box.button(QDialogButtonBox::Yes)->text(), QStringLiteral("&Ja"));
}

void TestApplication::windowIconIsTheProgramPicture() {
    const QIcon icon = QApplication::windowIcon();
    QVERIFY(!icon.isNull());
    QCOMPARE(icon.pixmap(32, 32).size(), QSize(32, 32));
    QWidget window;
    QCOMPARE(window.windowIcon().cacheKey(), icon.cacheKey());
}

void TestApplication::escapedExceptionIsShownAndLifeGoesOn() {
    RecordingMessageDialogs boxes;
    Careless widget;
    widget.resize(50, 50);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));
    QTest::mouseClick(&widget, Qt::LeftButton);
    QCOMPARE(boxes.errorTexts(), QStringList{QStringLiteral("Zu wenig Speicherplatz.")});
    QTest::mouseClick(&widget, Qt::LeftButton);
    QCOMPARE(boxes.errors.size(), 2);
}

void TestApplication::decimalSeparatorFollowsLocaleChange() {
    const QChar system = DecimalSeparator::of(QLocale::system());
    const QLocale other = system == u',' ? QLocale(QLocale::English) : QLocale(QLocale::German);
    DecimalSeparator::adopt(other);
    QCOMPARE_NE(DecimalSeparator::current(), system);
    QEvent change(QEvent::LocaleChange);
    QCoreApplication::sendEvent(QCoreApplication::instance(), &change);
    QCOMPARE(DecimalSeparator::current(), system);
}

int main(int argc, char* argv[]) {
    Application application(argc, argv);
    TestApplication test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_application.moc"
