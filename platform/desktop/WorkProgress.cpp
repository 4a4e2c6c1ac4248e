#include "platform/desktop/WorkProgress.h"

#include "platform/core/Clock.h"
#include "platform/core/Seam.h"

#include <QCoreApplication>
#include <QLocale>
#include <QProgressBar>
#include <QProgressDialog>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

int barValue(qint64 value) {
    return int(std::clamp<qint64>(value, 0, std::numeric_limits<int>::max()));
}

} // namespace

WorkProgress::WorkProgress(QWidget* window, QString title)
    : m_window(window)
    , m_title(std::move(title))
    , m_started(Seam<Clock>::get().now())
    , m_nextPass(m_started.addMSecs(PassEveryMs)) {}

// The dialog may be in the middle of its own close event, whose canceled() ended the work.
WorkProgress::~WorkProgress() {
    if (m_dialog) {
        m_dialog->hide();
        m_dialog->deleteLater();
    }
}

void WorkProgress::begin(const QString& stepText, qint64 steps) {
    m_stepText = stepText;
    m_steps = steps;
    m_done = 0;
    if (m_dialog) {
        makeRoom();
        update();
    }
}

bool WorkProgress::step(qint64 done) {
    m_done = done;
    const QDateTime now = Seam<Clock>::get().now();
    if (!m_cancelled && now >= m_nextPass) {
        m_nextPass = now.addMSecs(PassEveryMs);
        report(done);
        // Until the dialog keeps it from the other windows, the user's input waits.
        QCoreApplication::processEvents(m_dialog ? QEventLoop::AllEvents
                                                 : QEventLoop::ExcludeUserInputEvents);
    }
    return !m_cancelled;
}

void WorkProgress::report(qint64 done) {
    m_done = done;
    if (!m_dialog && m_started.msecsTo(Seam<Clock>::get().now()) >= ShowAfterMs) {
        show();
    }
    if (m_dialog) {
        update();
    }
}

// The bar is the dialog's own child, set by hand, so that no update makes the dialog handle events
// of its own accord, as its value does.
void WorkProgress::show() {
    m_dialog = new QProgressDialog(m_window);
    m_dialog->setWindowTitle(m_title);
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setCancelButtonText(QStringLiteral("Abbrechen"));
    m_bar = new QProgressBar(m_dialog);
    m_dialog->setBar(m_bar);
    connect(m_dialog, &QProgressDialog::canceled, this, [this] {
        if (!std::exchange(m_cancelled, true)) {
            Q_EMIT cancelled();
        }
    });
    makeRoom();
    update();
    m_dialog->show();
}

// Room for the widest text of the part from its start, so that the dialog does not grow as the
// numbers do.
void WorkProgress::makeRoom() {
    m_dialog->setLabelText(textAt(m_steps));
    m_dialog->resize(m_dialog->size().expandedTo(m_dialog->sizeHint()));
}

void WorkProgress::update() {
    m_dialog->setLabelText(textAt(m_done));
    m_bar->setRange(0, barValue(m_steps));
    m_bar->setValue(barValue(m_done));
}

QString WorkProgress::grouped(qint64 number) {
    return QLocale(QLocale::German, QLocale::Germany).toString(qlonglong(number));
}

QString WorkProgress::textAt(qint64 done) const {
    return QString(m_stepText)
        .replace(QStringLiteral("%1"), grouped(done))
        .replace(QStringLiteral("%2"), grouped(m_steps));
}
