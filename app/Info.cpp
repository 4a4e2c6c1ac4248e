#include "app/Info.h"

#include "app/Addresses.h"
#include "platform/forms/AccessibleNames.h"
#include "platform/forms/Anchoring.h"
#include "platform/forms/ColorValue.h"
#include "platform/forms/EventGuard.h"
#include "platform/forms/LabelAutoSize.h"
#include "platform/forms/PixelFonts.h"

TInfoDlg* InfoDlg = nullptr;

TInfoDlg::TInfoDlg(QWidget* parent)
    : Form(parent) {
    setupUi(this);
    PixelFonts::applyFormProperties(this);
    Anchoring::applyFormProperties(this);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(size());
    QPalette colors = palette();
    colors.setColor(QPalette::Window, ColorValue::resolve(ColorValue::ButtonFace));
    setPalette(colors);

    HTTPMailto->setText(QString::fromUtf16(Addresses::RightsNotice));
    HTTPMailto->setUrl(QString::fromUtf16(Addresses::MakerMail));
    const QString website = QString::fromUtf16(Addresses::MakerWebsite);
    HTTPWebsite->setText(Addresses::withoutScheme(website));
    HTTPWebsite->setUrl(website);
    const QString information = QString::fromUtf16(Addresses::HealthReformInformation);
    HTTPLabel1->setText(Addresses::withoutScheme(information));
    HTTPLabel1->setUrl(information);

    for (QLabel* label :
         {static_cast<QLabel*>(lblProductName), lblProductVersion, Copyright,
          static_cast<QLabel*>(HTTPMailto), Comments, static_cast<QLabel*>(HTTPWebsite), Label1,
          static_cast<QLabel*>(HTTPLabel1)}) {
        LabelAutoSize::enable(label);
    }
    AccessibleNames::assign(this);
    EventGuard::connect(OKButton, &QPushButton::clicked, this, [this](bool) { accept(); });
}
