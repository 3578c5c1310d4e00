/*
 * Fills an About dialog from stored fields. The constructor gives these defaults and shows them
 * once; after that the setters only change fields, so new values stay off the screen until
 * updateUi composes the texts and copies them to the labels. showApplication does the whole
 * sequence for a program, ending with updateUi. Compiler date texts pass through
 * parseCompilerDate, whose invalid result the text setters replace with today.
 */
#include "aboutwindow.h"

#include "ui_aboutwindow.h"

#include <QGuiApplication>

namespace {
const QString kWebAddress = QStringLiteral("https://www.velmara.com");
const QString kSupportAddress = QStringLiteral("support@velmara.com");

QDate dateOrToday(const QString& compilerDate)
{
    const QDate date = parseCompilerDate(compilerDate);
    return date.isValid() ? date : QDate::currentDate();
}
} // namespace

QDate parseCompilerDate(const QString& text)
{
    // Skipping empty parts absorbs the double blank before a one-digit day: "Apr  3 2018" still
    // gives three parts.
    const QStringList parts = text.split(u' ', Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return {};
    static const QStringList months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // Unknown months become 0, as do a day or year that is not a number, and QDate is invalid with
    // a 0 in any place.
    const int month = int(months.indexOf(parts[0])) + 1; // 0 when not found
    const int day = parts[1].toInt();
    const int year = parts[2].toInt();
    return QDate(year, month, day);
}

AboutWindow::AboutWindow(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::AboutWindow>()),
      m_title(QGuiApplication::applicationDisplayName()),
      m_version(QCoreApplication::applicationVersion()), m_slogan(tr("This is a new app.")),
      m_copyrightStart(2013, 1, 1), m_copyrightEnd(parseCompilerDate(QStringLiteral(__DATE__))),
      m_companyName(QStringLiteral("Velmara")),
      m_productLinkText(QStringLiteral("www.velmara.com")), m_productLinkUrl(kWebAddress),
      m_supportLinkText(kSupportAddress),
      m_supportLinkUrl(QStringLiteral("mailto:") + kSupportAddress)
{
    // The labels exist only after setupUi, so updateUi must come later.
    m_ui->setupUi(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    updateUi();
}

// Defined here because unique_ptr needs the complete Ui type to delete it, and the header only
// declares it.
AboutWindow::~AboutWindow() = default;

void AboutWindow::setBuildDateText(const QString& compilerDate)
{
    m_buildDate = dateOrToday(compilerDate);
}

void AboutWindow::setCopyrightStartYear(int year)
{
    m_copyrightStart = QDate(year, 1, 1);
}

void AboutWindow::setCopyrightEndYear(int year)
{
    m_copyrightEnd = QDate(year, 1, 1);
}

void AboutWindow::setCopyrightEndDateText(const QString& compilerDate)
{
    m_copyrightEnd = dateOrToday(compilerDate);
}

void AboutWindow::setProductLink(const QString& text, const QString& url)
{
    m_productLinkText = text;
    m_productLinkUrl = url;
}

void AboutWindow::setSupportLink(const QString& text, const QString& url)
{
    m_supportLinkText = text;
    m_supportLinkUrl = url;
}

QString AboutWindow::versionLine() const
{
    // Without a build date the hash is left out too, even when set.
    if (!m_buildDate.isValid())
        return QStringLiteral("Version %1").arg(m_version);
    const QString date = m_buildDate.toString(QStringLiteral("yyyy-MM-dd"));
    if (m_buildHash == 0)
        return QStringLiteral("Version %1 Build %2").arg(m_version, date);
    // The hash is shown in hexadecimal: 6699 appears as 1a2b.
    return QStringLiteral("Version %1 %2 Build %3")
        .arg(m_version, QString::number(m_buildHash, 16), date);
}

// One year when the span is empty or reversed, else "first-last".
QString AboutWindow::copyrightLine() const
{
    const int first = m_copyrightStart.year();
    const int last = m_copyrightEnd.year();
    // 2019 and 2024 give "2019-2024"; a start of 2030 with an end of 2024 gives just "2024".
    const QString years =
        first < last ? QStringLiteral("%1-%2").arg(first).arg(last) : QString::number(last);
    return tr("Copyright \u00a9 %1 %2. All rights reserved.").arg(years, m_companyName);
}

void AboutWindow::showApplication(const QIcon& icon, const QString& slogan)
{
    setAppTitle(QGuiApplication::applicationDisplayName());
    setAppVersion(QCoreApplication::applicationVersion());
    setAppIcon(icon);
    setAppSlogon(slogan);
    setBuildDateText(QStringLiteral(__DATE__));
    // Text that is not a hexadecimal number of at most 64 bits yields 0, and versionLine then
    // omits the hash.
    setBuildHash(QByteArray(ORVEX_REVISION).toULongLong(nullptr, 16));
    setCopyrightStartYear(2019);
    setCopyrightEndDateText(QStringLiteral(__DATE__));
    setCompanyName(QCoreApplication::organizationName());
    updateUi();
}

void AboutWindow::updateUi()
{
    m_ui->lblAppTitle->setText(m_title);
    m_ui->lblAppName->setText(m_title);
    m_ui->lblAppSlogon->setText(m_slogan);
    m_ui->lblAppVersion->setText(versionLine());
    if (m_icon.isNull()) {
        m_ui->lblIcon->hide();
    } else {
        m_ui->lblIcon->setMinimumSize(64, 64);
        m_ui->lblIcon->setPixmap(m_icon.pixmap(64, 64));
        // Needed because an earlier call without an icon, such as the constructor's, has hidden
        // the label.
        m_ui->lblIcon->show();
    }
    m_ui->lblCopyRights->setText(copyrightLine());
    const QString link = QStringLiteral("<a href=\"%1\">%2</a>");
    // Passing both values in one arg call keeps a "%2" inside the address from being taken as a
    // placeholder.
    m_ui->lblVonderProduct->setText(
        link.arg(m_productLinkUrl.toHtmlEscaped(), m_productLinkText.toHtmlEscaped()));
    m_ui->lblVonderSupport->setText(
        link.arg(m_supportLinkUrl.toHtmlEscaped(), m_supportLinkText.toHtmlEscaped()));
}
