#pragma once

#include "calculator/SavedBurdenLimit.h"
#include "exemption/Applicant.h"
#include "exemption/ApplicationCheck.h"
#include "exemption/ApplicationHousehold.h"
#include "exemption/ExemptionApplication.h"
#include "exemption/LedgerReceipts.h"
#include "platform/core/FileAccess.h"
#include "platform/forms/ClosingSave.h"
#include "platform/forms/Form.h"

#include <QList>

#include <functional>
#include <memory>
#include <optional>

class QLineEdit;

namespace Ui {
class TAntragDlg;
}

// The application for exemption from co-payments of one year: the household's burden limit as
// the calculator last saved it, worked out by that year's rules, the year's receipts toward it,
// the request that follows, and what the health insurer needs of the applicant and of each person
// of the household, kept in the applicant's file. Printing, once every part the insurer needs is
// there, gives the letter to the insurer and the statement of the receipts.
class TAntragDlg : public Form {
    Q_OBJECT

public:
    // The receipts as the ledger holds them, in its order.
    explicit TAntragDlg(LedgerReceipts receipts, QWidget* parent = nullptr);
    ~TAntragDlg() override;

protected:
    void FormClose() override;

private:
    // A field of the pages of the applicant and the insurer, and the part it edits.
    struct ApplicantField {
        QLineEdit* edit;
        QString Applicant::*part;
        // What the check names it; none for a part it does not check.
        std::optional<ApplicationCheck::Field> checked;
    };
    // A field of the person shown on the household's page.
    struct PersonField {
        QLineEdit* edit;
        QString HouseholdMember::*part;
        std::optional<ApplicationCheck::Field> checked;
    };

    void FormCreate();
    void printApplication();

    void setUpFields();
    void connectHandlers();
    void fillYears();
    void showCalculation();
    void followRequest();

    void showApplicant();
    void fillHousehold();
    void showPerson(int index);
    void followPerson();
    void changePerson(const std::function<void(HouseholdMember&)>& change);
    void changed();

    void showProblems();
    void showFirstProblem();

    QList<HouseholdMember> persons() const;
    int year() const;
    bool benefit() const;
    ExemptionApplication application() const;

    std::unique_ptr<Ui::TAntragDlg> ui;
    QList<ApplicantField> m_applicantFields;
    QList<PersonField> m_personFields;
    LedgerReceipts m_receipts;
    // The calculator's last inputs; none where it has not calculated.
    std::optional<SavedBurdenLimit::Inputs> m_saved;
    // Who it counts.
    ApplicationHousehold::Counted m_counted;
    // The household of the year chosen, and its figures; none for a year without figures.
    std::optional<BurdenLimit::Household> m_household;
    std::optional<ExemptionApplication> m_figures;
    FileReading m_applicantFile;
    // As the file holds it, so that an unchanged closing writes nothing, and as entered.
    Applicant m_stored;
    Applicant m_entered;
    // The person of the household shown on its page.
    int m_person = 0;
    // Once printing was refused, the parts still missing or wrong, followed at every change.
    std::optional<QList<ApplicationCheck::Problem>> m_problems;
    ClosingSave m_closingSave;
};
