#pragma once

#include <QDate>
#include <QDialog>
#include <QIcon>

#include <memory>

namespace Ui {
class AboutWindow;
}

// Date of a compiler date text "Mmm dd yyyy" (as __DATE__ writes it, blanks
// before a one-digit day allowed); invalid when it is not one.
QDate parseCompilerDate(const QString& text);

// The About dialog of the three programs. The caller fills in the fields and
// calls updateUi before showing it.
class AboutWindow : public QDialog
{
    Q_OBJECT

public:
    explicit AboutWindow(QWidget* parent = nullptr);
    ~AboutWindow() override;

    void setAppTitle(const QString& title) { m_title = title; }
    void setAppVersion(const QString& version) { m_version = version; }
    void setAppIcon(const QIcon& icon) { m_icon = icon; }
    void setAppSlogon(const QString& slogan) { m_slogan = slogan; }
    void setBuildDate(const QDate& date) { m_buildDate = date; }
    // From a compiler date text; today when the text gives no valid date.
    void setBuildDateText(const QString& compilerDate);
    // 0 means no build number.
    void setBuildHash(quint64 hash) { m_buildHash = hash; }
    void setCopyrightStartYear(int year);
    void setCopyrightEndYear(int year);
    // From a compiler date text; today when the text gives no valid date.
    void setCopyrightEndDateText(const QString& compilerDate);
    void setCompanyName(const QString& name) { m_companyName = name; }
    void setProductLink(const QString& text, const QString& url);
    void setSupportLink(const QString& text, const QString& url);

    // Sets what every program of the suite shows alike: the application's
    // display name, version and organisation, this build's date and revision,
    // and the years since 2019; then the program's icon and slogan, and fills the form.
    void showApplication(const QIcon& icon, const QString& slogan);

    // Fills the form from the fields.
    void updateUi();

private:
    QString versionLine() const;
    QString copyrightLine() const;

    std::unique_ptr<Ui::AboutWindow> m_ui;
    QString m_title;
    QString m_version;
    QIcon m_icon;
    QString m_slogan;
    QDate m_buildDate;
    quint64 m_buildHash = 0;
    QDate m_copyrightStart;
    QDate m_copyrightEnd;
    QString m_companyName;
    QString m_productLinkText;
    QString m_productLinkUrl;
    QString m_supportLinkText;
    QString m_supportLinkUrl;
};
