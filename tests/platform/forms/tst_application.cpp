#include "platform/core/AppError.h"
#include "platform/core/DecimalSeparator.h"
#include "platform/forms/Application.h"
#include "tests/support/RecordingMessageDialogs.h"

#include <QDialogButtonBox>
#include <QLocale>
#include <QPushButton>
#include <QTest>

namespace {

// A widget whose own event handler lets an exception escape, as no handler of ours may. The event
// is one Qt delivers without keeping state of its own around it, so the escape tests the backstop
// and nothing else: through Qt's input dispatch an exception leaves Qt's bookkeeping half done
// (a mouse press leaks its event points), which is why every handler of ours catches its own.
class Careless : public QWidget {
public:
    static constexpr QEvent::Type Throw = QEvent::User;

protected:
    bool event(QEvent* event) override {
        if (event->type() == Throw) {
            throw AppError::inputOutput(101);
        }
        return QWidget::event(event);
    }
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
    QPushButton button(&widget);
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, &widget, [&clicks] { ++clicks; });
    widget.resize(50, 50);
    widget.show();
    QVERIFY(QTest::qWaitForWindowExposed(&widget));

    QEvent sent(Careless::Throw);
    QVERIFY(!QCoreApplication::sendEvent(&widget, &sent));
    QCOMPARE(boxes.errorTexts(), QStringList{QStringLiteral("Zu wenig Speicherplatz.")});
    QCoreApplication::postEvent(&widget, new QEvent(Careless::Throw));
    QCoreApplication::processEvents();
    QCOMPARE(boxes.errors.size(), 2);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks, 1);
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
