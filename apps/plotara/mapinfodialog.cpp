/*
 * Shows the header texts of a map in a form and hands back the edited ones. The caller fills it
 * with setMapInfo() and reads mapInfo() once the dialog is accepted; accept() keeps it open while
 * the name breaks the pattern.
 */
#include "mapinfodialog.h"

#include "prompts.h"
#include "ui_mapinfodialog.h"

#include <QPushButton>
#include <QRegularExpressionValidator>

const QRegularExpression& mapNamePattern()
{
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z0-9_-]*$"));
    return pattern;
}

MapInfoDialog::MapInfoDialog(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::MapInfoDialog>())
{
    m_ui->setupUi(this);
    m_ui->edtName->setValidator(new QRegularExpressionValidator(mapNamePattern(), this));
    connect(m_ui->buttonBox, &QDialogButtonBox::accepted, this, &MapInfoDialog::accept);
    connect(m_ui->buttonBox, &QDialogButtonBox::rejected, this, &MapInfoDialog::reject);
}

// Defined here because deleting the form through unique_ptr needs its full type, which the header
// only declares.
MapInfoDialog::~MapInfoDialog() = default;

void MapInfoDialog::setMapInfo(const MapInfo& info)
{
    m_ui->edtName->setText(info.name);
    m_ui->edtTitle->setText(info.title);
    m_ui->txtDescription->setPlainText(info.description);
    m_ui->edtAuthor->setText(info.author);
    m_ui->edtVersion->setText(info.version);
    m_ui->txtComment->setPlainText(info.comment);
}

MapInfo MapInfoDialog::mapInfo() const
{
    return {m_ui->edtName->text().trimmed(),
            m_ui->edtTitle->text().trimmed(),
            m_ui->txtDescription->toPlainText().trimmed(),
            m_ui->edtAuthor->text().trimmed(),
            m_ui->edtVersion->text().trimmed(),
            m_ui->txtComment->toPlainText()};
}

void MapInfoDialog::accept()
{
    // The validator restrains typing, but setText() lets a loaded name past it, so the name is
    // checked again. The text is tested untrimmed: a leading space is refused although mapInfo()
    // would strip it.
    if (!mapNamePattern().match(m_ui->edtName->text()).hasMatch()) {
        Prompts::current().message(
            this, QMessageBox::Warning, tr("Invalid Name"),
            tr("The name may only contain letter, number, underscore and hyphen, and no space."),
            QMessageBox::Ok);
        return;
    }
    QDialog::accept();
}
