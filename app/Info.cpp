/*
 * Fills three link labels from the shared address constants and lets OK end the dialog, while two
 * accessors hand out labels for the caller to fill.
 */
#include "app/Info.h"

#include "app/Addresses.h"
#include "platform/forms/EventGuard.h"
#include "ui_Info.h"

TInfoDlg* InfoDlg = nullptr;

TInfoDlg::TInfoDlg(QWidget* parent)
    : Form(parent)
    , ui(std::make_unique<Ui::TInfoDlg>()) {
    ui->setupUi(this);
    // Shows the rights notice but links to the mail address, unlike the two labels below.
    ui->HTTPMailto->setText(QString::fromUtf16(Addresses::RightsNotice));
    ui->HTTPMailto->setUrl(QString::fromUtf16(Addresses::MakerMail));
    const QString website = QString::fromUtf16(Addresses::MakerWebsite);
    ui->HTTPWebsite->setText(Addresses::withoutScheme(website));
    ui->HTTPWebsite->setUrl(website);
    const QString information = QString::fromUtf16(Addresses::HealthReformInformation);
    ui->HTTPLabel1->setText(Addresses::withoutScheme(information));
    ui->HTTPLabel1->setUrl(information);
    setUpForm();
    EventGuard::connect(ui->OKButton, &QPushButton::clicked, this, [this](bool) { accept(); });
}

// Defined here because deleting the form needs its complete type from ui_Info.h.
TInfoDlg::~TInfoDlg() = default;

QLabel* TInfoDlg::lblProductName() const {
    return ui->lblProductName;
}

QLabel* TInfoDlg::lblProductVersion() const {
    return ui->lblProductVersion;
}
