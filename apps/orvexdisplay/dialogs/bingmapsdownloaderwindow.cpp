#include "bingmapsdownloaderwindow.h"
#include "ui_bingmapsdownloaderwindow.h"

BingMapsDownloaderWindow::BingMapsDownloaderWindow(QWidget* parent)
    : ModelessWindow(parent), ui(std::make_unique<Ui::BingMapsDownloaderWindow>())
{
    ui->setupUi(this);
    // Close hides the window like the frame's button, keeping what was typed.
    connect(ui->btnClose, &QPushButton::clicked, this, &QDialog::reject);
}

BingMapsDownloaderWindow::~BingMapsDownloaderWindow() = default;
