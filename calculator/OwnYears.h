#pragma once

#include "calculator/KnownYears.h"
#include "platform/core/AppError.h"
#include "platform/core/FileAccess.h"

#include <QString>

#include <optional>

class QWidget;

// The figures the user entered for years after the table, as the calculator keeps them in their
// file: read when it opens, saved when the user enters a year's figures.
class OwnYears {
public:
    // Reads the file; a file that cannot be read counts as not read whole, so the first save keeps
    // it. What went wrong waits for tell().
    void read();
    // Settles what saves of the file cut off left and says so; shows what read() could not read.
    // Where the table now holds one of the user's years with other figures, says so and puts the
    // table's figures in the file in their place, the file as it was kept as its backup, so that
    // the user is told once.
    void tell(QWidget* parent);

    const KnownYears& known() const { return m_known; }
    // Saves the figures of their year with the others, the file locked meanwhile; throws AppError
    // when it cannot, and then keeps the figures as they were.
    void keep(const BurdenYear& figures);

private:
    void save(const KnownYears& known, FileAccess::OldFile old);

    KnownYears m_known;
    FileReading m_file;
    std::optional<AppError> m_readError;
};
