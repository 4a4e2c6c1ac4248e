#include "platform/desktop/PrintJob.h"

#include "platform/core/AppError.h"
#include "platform/desktop/PdfOutput.h"

#include <QPrintEngine>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRandomGenerator>

#ifndef Q_OS_WIN
#include <cups/cups.h>
#include <dlfcn.h>
#endif

namespace {

bool spooled(const QPrinter& printer) {
    return printer.outputFormat() == QPrinter::NativeFormat && printer.outputFileName().isEmpty();
}

#ifndef Q_OS_WIN
// The CUPS library that Qt's print plugin loaded for the job; null where no job went to CUPS.
class LoadedCups {
public:
    LoadedCups()
        : m_library(dlopen("libcups.so.2", RTLD_NOW | RTLD_NOLOAD)) {}
    ~LoadedCups() {
        if (m_library) {
            dlclose(m_library);
        }
    }
    LoadedCups(const LoadedCups&) = delete;
    LoadedCups& operator=(const LoadedCups&) = delete;

    template <typename Function>
    Function* function(const char* name) const {
        return m_library ? reinterpret_cast<Function*>(dlsym(m_library, name)) : nullptr;
    }

private:
    void* m_library;
};

// Qt's key of the CUPS options of a job, which its print dialog sets (PPK_CupsOptions).
constexpr auto CupsOptions = QPrintEngine::PrintEnginePropertyKey(0xfe00);

// Qt sends a job on a CUPS printer only as the job ends, and cannot abort it. A job given up goes
// to CUPS held, under a name no other job has, to be cancelled there at once: not a page prints.
// The printer's options and document name are as they were for the next job; Qt's print dialog
// proposes a file named after the document.
class WithheldJob {
public:
    explicit WithheldJob(QPrinter& printer)
        : m_engine(*printer.printEngine())
        , m_options(m_engine.property(CupsOptions).toStringList())
        , m_documentName(m_engine.property(QPrintEngine::PPK_DocumentName).toString())
        , m_name(QStringLiteral("Obolmeter %1 abgebrochen")
                     .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'))) {
        m_engine.setProperty(CupsOptions, QStringList(m_options) << QStringLiteral("job-hold-until")
                                                                 << QStringLiteral("indefinite"));
        m_engine.setProperty(QPrintEngine::PPK_DocumentName, m_name);
    }
    ~WithheldJob() {
        m_engine.setProperty(CupsOptions, m_options);
        m_engine.setProperty(QPrintEngine::PPK_DocumentName, m_documentName);
    }
    WithheldJob(const WithheldJob&) = delete;
    WithheldJob& operator=(const WithheldJob&) = delete;

    const QString& name() const { return m_name; }

private:
    QPrintEngine& m_engine;
    QStringList m_options;
    QString m_documentName;
    QString m_name;
};

// False where the held job could not be found or cancelled.
bool cancelHeld(const QPrinter& printer, const QString& name) {
    const LoadedCups cups;
    const auto getJobs = cups.function<decltype(cupsGetJobs2)>("cupsGetJobs2");
    const auto freeJobs = cups.function<decltype(cupsFreeJobs)>("cupsFreeJobs");
    const auto cancelJob = cups.function<decltype(cupsCancelJob2)>("cupsCancelJob2");
    if (!getJobs || !freeJobs || !cancelJob) {
        return false;
    }
    // The queue without the instance, as Qt names it to CUPS.
    const QByteArray queue = printer.printerName().section(u'/', 0, 0).toLocal8Bit();
    cups_job_t* jobs = nullptr;
    const int count =
        getJobs(CUPS_HTTP_DEFAULT, &jobs, queue.constData(), 1, CUPS_WHICHJOBS_ACTIVE);
    bool cancelled = false;
    for (int index = 0; index < count; ++index) {
        if (QString::fromLocal8Bit(jobs[index].title) == name) {
            cancelled =
                cancelJob(CUPS_HTTP_DEFAULT, queue.constData(), jobs[index].id, 1) == IPP_STATUS_OK;
        }
    }
    freeJobs(count, jobs);
    return cancelled;
}
#endif

// Qt hands a job on a system printer to CUPS as the job ends and does not say whether CUPS took
// it; CUPS tells it in the status of that last request, which a queue refusing jobs fails. A
// queue that is stopped takes the job and holds it. Without the library of Qt's print plugin, no
// job went to CUPS. On Windows the end of the job fails.
bool spoolerTook(const QPrinter& printer) {
#ifdef Q_OS_WIN
    Q_UNUSED(printer);
    return true;
#else
    if (!spooled(printer)) {
        return true;
    }
    const auto lastError = LoadedCups().function<decltype(cupsLastError)>("cupsLastError");
    return !lastError || lastError() <= IPP_STATUS_OK_EVENTS_COMPLETE;
#endif
}

// A stopped queue (cupsdisable, or one that CUPS stopped after a fault of the printer) takes the
// job and holds it until it runs again.
bool heldInStoppedQueue(const QPrinter& printer) {
    return spooled(printer) &&
           QPrinterInfo::printerInfo(printer.printerName()).state() == QPrinter::Error;
}

} // namespace

PrintJob::PrintJob(QPrinter& printer, const QString& title, QWidget* window)
    : m_printer(printer)
    , m_progress(window, title) {
    requireUsable(m_printer);
    m_printer.setDocName(title);
    if (!m_printer.outputFileName().isEmpty()) {
        m_pdf = std::make_unique<PdfOutput>(m_printer);
    }
    QPaintDevice* device = m_pdf ? static_cast<QPaintDevice*>(&m_pdf->writer()) : &m_printer;
    if (!m_painter.begin(device)) {
        throw AppError::printerUnavailable();
    }
}

PrintJob::~PrintJob() {
    if (m_painter.isActive()) {
        giveUp();
    }
}

void PrintJob::preparing(qint64 done, qint64 all) {
    if (m_pageCount < 0) {
        m_pageCount = 0;
        m_progress.begin(QStringLiteral("Der Druck wird vorbereitet …"), all);
    }
    stopIfCancelled(m_progress.step(done));
}

void PrintJob::beginPage(int number, int count) {
    if (count != m_pageCount) {
        m_pageCount = count;
        m_progress.begin(QStringLiteral("Seite %1 von %2 wird gedruckt …"), count);
    }
    stopIfCancelled(m_progress.step(number));
    if (number > 1 && !(m_pdf ? m_pdf->writer().newPage() : m_printer.newPage())) {
        throw AppError::printerUnavailable();
    }
}

void PrintJob::finish() {
    if (!m_painter.end()) {
        throw AppError::printerUnavailable();
    }
    if (m_pdf) {
        m_pdf->finish();
        return;
    }
    if (!spoolerTook(m_printer)) {
        throw AppError::printerUnavailable();
    }
    if (heldInStoppedQueue(m_printer)) {
        throw AppError::printer(QStringLiteral("Der Druckauftrag „%1“ wartet in der Warteschlange "
                                               "des Druckers „%2“, denn der Drucker ist "
                                               "angehalten. Gedruckt wird er, sobald der Drucker "
                                               "fortgesetzt wird")
                                    .arg(m_printer.docName(), m_printer.printerName()));
    }
}

// A system printer is looked up again, since its queue may have been removed since it was chosen.
void PrintJob::requireUsable(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (printer.outputFileName().isEmpty()) {
            throw AppError::noDefaultPrinter();
        }
        return;
    }
    if (!printer.isValid() || QPrinterInfo::printerInfo(printer.printerName()).isNull()) {
        throw AppError::printerUnavailable();
    }
}

void PrintJob::stopIfCancelled(bool goOn) {
    if (goOn) {
        return;
    }
    const QString file = m_pdf ? m_pdf->path() : QString();
    const AppError cancelled = AppError::cancelled(giveUp());
    throw file.isEmpty() ? cancelled : cancelled.aboutFile(file);
}

QString PrintJob::giveUp() {
    if (m_pdf) {
        m_painter.end();
        const bool replaces = m_pdf->replaces();
        m_pdf.reset();
        return replaces
                   ? QStringLiteral("Der Druck wurde abgebrochen; die PDF-Datei ist unverändert")
                   : QStringLiteral("Der Druck wurde abgebrochen; die PDF-Datei wurde nicht "
                                    "angelegt");
    }
#ifndef Q_OS_WIN
    if (spooled(m_printer)) {
        const WithheldJob held(m_printer);
        m_painter.end();
        // A queue that refuses jobs holds none.
        if (spoolerTook(m_printer) && !cancelHeld(m_printer, held.name())) {
            return QStringLiteral("Der Druck wurde abgebrochen; gedruckt wird nichts, doch der "
                                  "angehaltene Auftrag „%1“ steht noch in der Warteschlange des "
                                  "Druckers „%2“")
                .arg(held.name(), m_printer.printerName());
        }
        return QStringLiteral("Der Druck wurde abgebrochen; es wurde nichts gedruckt");
    }
#endif
    m_printer.abort();
    m_painter.end();
    return QStringLiteral("Der Druck wurde abgebrochen; es wurde nichts gedruckt");
}
