#pragma once

#include "calculator/SavedBurdenLimit.h"
#include "exemption/Applicant.h"
#include "exemption/ExemptionApplication.h"
#include "exemption/LedgerReceipts.h"
#include "platform/core/FileAccess.h"
#include "platform/forms/ClosingSave.h"
#include "platform/forms/Form.h"

#include <QList>

#include <memory>
#include <optional>

namespace Ui {
class TAntragDlg;
}

// The application for exemption from co-payments of one year: the household's burden limit as
// the calculator last saved it, worked out by that year's rules, the year's receipts toward it,
// and what the health insurer needs of the applicant, kept in the applicant's file. Printing
// gives the letter to the insurer and the statement of the receipts.
class TAntragDlg : public Form {
    Q_OBJECT

public:
    // The receipts as the ledger holds them, in its order.
    explicit TAntragDlg(LedgerReceipts receipts, QWidget* parent = nullptr);
    ~TAntragDlg() override;

protected:
    void FormClose() override;

private:
    void FormCreate();
    void printApplication();

    void connectHandlers();
    void fillYears();
    void showCalculation();
    void followRequest();
    Applicant applicant() const;
    void showApplicant(const Applicant& applicant);
    ExemptionApplication application() const;

    std::unique_ptr<Ui::TAntragDlg> ui;
    LedgerReceipts m_receipts;
    // The calculator's last inputs; none where it has not calculated.
    std::optional<SavedBurdenLimit::Inputs> m_saved;
    // The figures of the year chosen.
    std::optional<ExemptionApplication> m_figures;
    FileReading m_applicantFile;
    // As the file holds it, so that an unchanged closing writes nothing.
    Applicant m_stored;
    ClosingSave m_closingSave;
};
