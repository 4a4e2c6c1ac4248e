#include "app/Info.h"

#include "app/Addresses.h"
#include "platform/forms/AccessibleNames.h"
#include "platform/forms/Anchoring.h"
#include "platform/forms/ColorValue.h"
#include "platform/forms/EventGuard.h"
#include "platform/forms/LabelAutoSize.h"
#include "platform/forms/PixelFonts.h"
#include "ui_Info.h"

TInfoDlg* InfoDlg = nullptr;

TInfoDlg::TInfoDlg(QWidget* parent)
    : Form(parent)
    , ui(std::make_unique<Ui::TInfoDlg>()) {
    ui->setupUi(this);
    PixelFonts::applyFormProperties(this);
    Anchoring::applyFormProperties(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    QPalette colors = palette();
    colors.setColor(QPalette::Window, ColorValue::resolve(ColorValue::ButtonFace));
    setPalette(colors);

    ui->HTTPMailto->setText(QString::fromUtf16(Addresses::RightsNotice));
    ui->HTTPMailto->setUrl(QString::fromUtf16(Addresses::MakerMail));
    const QString website = QString::fromUtf16(Addresses::MakerWebsite);
    ui->HTTPWebsite->setText(Addresses::withoutScheme(website));
    ui->HTTPWebsite->setUrl(website);
    const QString information = QString::fromUtf16(Addresses::HealthReformInformation);
    ui->HTTPLabel1->setText(Addresses::withoutScheme(information));
    ui->HTTPLabel1->setUrl(information);

    for (QLabel* label :
         {static_cast<QLabel*>(ui->lblProductName), ui->lblProductVersion, ui->Copyright,
          static_cast<QLabel*>(ui->HTTPMailto), ui->Comments, static_cast<QLabel*>(ui->HTTPWebsite),
          ui->Label1, static_cast<QLabel*>(ui->HTTPLabel1)}) {
        LabelAutoSize::enable(label);
    }
    AccessibleNames::assign(this);
    EventGuard::connect(ui->OKButton, &QPushButton::clicked, this, [this](bool) { accept(); });
}

TInfoDlg::~TInfoDlg() = default;

QLabel* TInfoDlg::lblProductName() const {
    return ui->lblProductName;
}

QLabel* TInfoDlg::lblProductVersion() const {
    return ui->lblProductVersion;
}
