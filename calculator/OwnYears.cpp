#include "calculator/OwnYears.h"

#include "calculator/OwnYearsFile.h"
#include "platform/core/AppError.h"
#include "platform/core/DecimalSeparator.h"
#include "platform/core/FileLock.h"
#include "platform/forms/ErrorDialog.h"

namespace {

using OwnYearsFile::FileName;

// Taken while the file is settled or saved; a refusal names the file.
void take(FileLock& lock) {
    lock.take(QStringLiteral("Die eigenen Werte (%1) sind").arg(FileName));
}

// Each year with the table's figures and the user's that they replace.
QString supersededNotice(const QList<BurdenYear>& superseded) {
    const QChar separator = DecimalSeparator::current();
    QStringList years;
    for (const BurdenYear& own : superseded) {
        years.append(BurdenYears::supersededText(own, separator));
    }
    return years.join(u'\n');
}

// What saves of the file cut off left, settled under its lock as the other files' dialogs settle
// theirs. What was read before is what the settling leaves: a reading takes the bytes that a cut
// off save goes back to. A lock refused leaves it to the next save, which refuses with the reason.
QString settleInterruptedSave() {
    FileLock held(FileName);
    try {
        take(held);
    } catch (const AppError&) {
        return {};
    }
    return FileAccess::settleInterruptedSave(FileName);
}

} // namespace

void OwnYears::read() {
    QList<BurdenYear> own;
    m_file.read = FileRead::Partial;
    try {
        m_file.read = OwnYearsFile::restore(own, FileName);
    } catch (const AppError& error) {
        m_readError = error;
    }
    m_known = KnownYears(own);
}

void OwnYears::tell(QWidget* parent) {
    if (const QString settled = settleInterruptedSave(); !settled.isEmpty()) {
        ErrorDialog::show(parent, settled);
    }
    if (m_readError) {
        ErrorDialog::show(parent, m_readError->message(), m_readError->path());
    }
    if (m_file.read == FileRead::Partial) {
        ErrorDialog::show(parent,
                          FileAccess::notReadWholeNotice(FileName, FileAccess::Keeping::AtNextSave,
                                                         {}, QStringLiteral("die eigenen Werte"),
                                                         FileAccess::backupPlan(FileName)));
    }
    const QList<BurdenYear> superseded = m_known.superseded();
    if (superseded.isEmpty()) {
        return;
    }
    QString notice = supersededNotice(superseded);
    try {
        const FileAccess::BackupPlan plan = FileAccess::backupPlan(FileName);
        save(m_known.withTableFigures(), FileAccess::OldFile::KeepAsBackup);
        notice += QStringLiteral("\nIhre eigenen Werte sind als %1 aufbewahrt.").arg(plan.keptIn);
        if (!plan.shift.isEmpty()) {
            notice += u' ' + plan.shift;
        }
        ErrorDialog::show(parent, notice);
    } catch (const AppError& error) {
        ErrorDialog::show(parent, notice);
        ErrorDialog::show(parent, error.message(), error.path());
    }
}

void OwnYears::keep(const BurdenYear& figures) {
    save(m_known.with(figures), m_file.nextSave());
}

void OwnYears::save(const KnownYears& known, FileAccess::OldFile old) {
    FileLock held(FileName);
    take(held);
    OwnYearsFile::save(known.own(), FileName, old);
    m_file.saved = true;
    m_known = known;
}
