#include "app/Start.h"

#include "app/Addresses.h"
#include "app/Info.h"
#include "calculator/Main.h"
#include "ledger/liste.h"
#include "platform/core/FreedMemory.h"
#include "platform/forms/EventGuard.h"
#include "ui_Start.h"

#include <QRandomGenerator>

#include <memory>

// The constructor does not set this; the code that creates the start dialog does.
TStartDlg* StartDlg = nullptr;
TMainDlg* MainDlg = nullptr;
TListDlg* ListDlg = nullptr;

TStartDlg::TStartDlg(QWidget* parent)
    : Form(parent)
    , ui(std::make_unique<Ui::TStartDlg>()) {
    ui->setupUi(this);
    // Only the texts are filled here; FormShow replaces them and adds the link.
    const Addresses::Advert& first = Addresses::Adverts.front();
    ui->lblWerbetext->setText(QString::fromUtf16(first.text));
    ui->lblWerbeURL->setText(QString::fromUtf16(first.url));
    setUpForm();

    EventGuard::connect(ui->btnOne, &QPushButton::clicked, this, [this](bool) { btnOneClick(); });
    EventGuard::connect(ui->btnTwo, &QPushButton::clicked, this, [this](bool) { btnTwoClick(); });
    EventGuard::connect(ui->btnInfo, &QPushButton::clicked, this, [this](bool) { btnInfoClick(); });
    EventGuard::connect(ui->btnClose, &QPushButton::clicked, this,
                        [this](bool) { btnCloseClick(); });
}

TStartDlg::~TStartDlg() = default;

void TStartDlg::FormShow() {
    // With three adverts bounded() yields 0 to 2, so at() stays in range; the same advert can come
    // up twice running.
    const Addresses::Advert& advert =
        Addresses::Adverts.at(QRandomGenerator::global()->bounded(int(Addresses::Adverts.size())));
    const QString url = QString::fromUtf16(advert.url);
    ui->lblWerbetext->setText(QString::fromUtf16(advert.text));
    ui->lblWerbeURL->setText(url);
    // Only the link carries the referrer; label and tooltip show the plain address.
    ui->lblWerbeURL->setUrl(url + QString::fromUtf16(Addresses::AdvertReferrer));
    ui->lblWerbeURL->setToolTip(url);
}

void TStartDlg::btnOneClick() {
    const auto dialog = std::make_unique<TMainDlg>();
    MainDlg = dialog.get();
    if (!MainDlg->inputsRefused()) {
        MainDlg->exec();
    }
}

// A long ledger leaves much memory freed once its dialog is gone.
void TStartDlg::btnTwoClick() {
    {
        const auto dialog = std::make_unique<TListDlg>();
        ListDlg = dialog.get();
        if (!ListDlg->ledgerRefused()) {
            ListDlg->exec();
        }
    }
    FreedMemory::giveBack();
}

void TStartDlg::btnInfoClick() {
    const auto dialog = std::make_unique<TInfoDlg>();
    InfoDlg = dialog.get();
    InfoDlg->lblProductName()->setText(QStringLiteral("Obolmeter 2004"));
    // A fixed text, not read from the version block, which is one build ahead (1.0.2.13).
    InfoDlg->lblProductVersion()->setText(QStringLiteral("Version: 1.0.2.12"));
    InfoDlg->exec();
}

// Closing emits finished, which main connects to the application's quit.
void TStartDlg::btnCloseClick() {
    close();
}
