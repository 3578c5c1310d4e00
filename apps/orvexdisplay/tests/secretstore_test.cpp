#include "configtestkit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
}

TEST(SecretStore, SealedUnderAPrivateRandomKey)
{
    SecretsInTempDir secrets;
    const auto stored = SecretStore::protect(QStringLiteral("s3cr\u00e9t"), QStringLiteral("a"));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(SecretStore::isProtected(*stored));
    EXPECT_FALSE(stored->contains(QStringLiteral("s3cr")));
    EXPECT_EQ(modeOf(SecretStore::keyFilePath()), mode_t(0600));
    EXPECT_EQ(QFileInfo(SecretStore::keyFilePath()).size(), 32);

    // A fresh nonce each time: equal secrets do not give equal texts.
    const auto again = SecretStore::protect(QStringLiteral("s3cr\u00e9t"), QStringLiteral("a"));
    EXPECT_NE(*again, *stored);
    EXPECT_EQ(SecretStore::unprotect(*stored, QStringLiteral("a")), QStringLiteral("s3cr\u00e9t"));
    EXPECT_EQ(SecretStore::protect(QString(), QStringLiteral("a")), QString());
    EXPECT_EQ(SecretStore::unprotect(QStringLiteral("clear"), QStringLiteral("a")), QStringLiteral("clear"));
}

TEST(SecretStore, DamagedTextOrLostKeyGivesNothing)
{
    SecretsInTempDir secrets;
    const QString stored = *SecretStore::protect(QStringLiteral("password"), QStringLiteral("a"));
    QString altered = stored;
    altered[altered.size() - 3] = altered[altered.size() - 3] == u'A' ? u'B' : u'A';
    EXPECT_FALSE(SecretStore::unprotect(altered, QStringLiteral("a")));
    EXPECT_FALSE(SecretStore::unprotect(QStringLiteral("protected:secretbox:AAAA"), QStringLiteral("a")));

    ASSERT_TRUE(QFile::remove(SecretStore::keyFilePath()));
    EXPECT_FALSE(SecretStore::unprotect(stored, QStringLiteral("a")));
    // A new key is made for the next value; the old one stays unreadable.
    EXPECT_TRUE(SecretStore::protect(QStringLiteral("next"), QStringLiteral("a")));
    EXPECT_FALSE(SecretStore::unprotect(stored, QStringLiteral("a")));
}

TEST(SecretStore, KeyFileOthersCouldReadIsMadePrivateAndALinkIsRefused)
{
    SecretsInTempDir secrets;
    const QString stored = *SecretStore::protect(QStringLiteral("pw"), QStringLiteral("a"));
    ASSERT_EQ(::chmod(QFile::encodeName(SecretStore::keyFilePath()).constData(), 0644), 0);
    EXPECT_EQ(SecretStore::unprotect(stored, QStringLiteral("a")), QStringLiteral("pw"));
    EXPECT_EQ(modeOf(SecretStore::keyFilePath()), mode_t(0600));

    const QString link = secrets.path(QStringLiteral("link.key"));
    ASSERT_TRUE(QFile::link(SecretStore::keyFilePath(), link));
    SecretStore::setKeyFilePath(link);
    EXPECT_FALSE(SecretStore::unprotect(stored, QStringLiteral("a")));
    EXPECT_FALSE(SecretStore::protect(QStringLiteral("pw"), QStringLiteral("a")));
}

TEST(SecretStore, SecretThatCannotBeProtectedIsNotSavedInClear)
{
    SecretsInTempDir secrets;
    // The key file's folder is a file: no key can be made.
    ASSERT_TRUE(writeBytes(secrets.path(QStringLiteral("keys")), "x"));
    Config config;
    config.mapTileProxyPassword = QStringLiteral("hunter2");
    const QString path = secrets.path(QStringLiteral("settings.conf"));
    EXPECT_FALSE(config.save(path));
    EXPECT_FALSE(fileBytes(path).contains("hunter2"));
}

// A private session bus with its own keyring daemon, ended with the test.
class PrivateKeyring
{
public:
    PrivateKeyring()
    {
        const QString dbus = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        const QString keyring = QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (dbus.isEmpty() || keyring.isEmpty()) {
            m_missing = QStringLiteral("dbus-daemon or gnome-keyring-daemon is not installed");
            return;
        }
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), m_dir.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        m_bus.setProcessEnvironment(env);
        m_bus.start(dbus, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                           QStringLiteral("--print-address=1"),
                           QStringLiteral("--address=unix:path=") + m_dir.filePath(QStringLiteral("bus"))});
        if (!m_bus.waitForReadyRead(10000)) {
            m_missing = QStringLiteral("the private D-Bus daemon did not start");
            return;
        }
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
        m_keyring.setProcessEnvironment(env);
        m_keyring.start(keyring, {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                                  QStringLiteral("--components=secrets")});
        m_keyring.write("test-keyring-password");
        m_keyring.closeWriteChannel();
        if (!serviceAppeared(env))
            m_missing = QStringLiteral("gnome-keyring-daemon did not offer the secret service");
    }
    ~PrivateKeyring()
    {
        for (QProcess* p : {&m_keyring, &m_bus}) {
            if (p->state() != QProcess::NotRunning) {
                p->terminate();
                if (!p->waitForFinished(5000))
                    p->kill();
                p->waitForFinished(5000);
            }
        }
    }

    QString missing() const { return m_missing; }

    // The daemon says nothing when it is ready: ask the bus for its name.
    bool serviceAppeared(const QProcessEnvironment& env)
    {
        const QString send = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
        for (int attempt = 0; attempt < 50 && !send.isEmpty(); ++attempt) {
            QProcess names;
            names.setProcessEnvironment(env);
            names.start(send, {QStringLiteral("--session"), QStringLiteral("--print-reply"),
                               QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
                               QStringLiteral("org.freedesktop.DBus.ListNames")});
            names.waitForFinished(5000);
            if (names.readAllStandardOutput().contains("org.freedesktop.secrets"))
                return true;
            if (m_keyring.waitForFinished(200)) // ended instead of starting
                return false;
        }
        return false;
    }
    QString address() const { return m_address; }

private:
    QTemporaryDir m_dir;
    QProcess m_bus;
    QProcess m_keyring;
    QString m_address;
    QString m_missing;
};

// The secret service leaves state behind that outlives the test: the keychain's
// D-Bus connection, which ends the process once the private bus is gone, the
// bus address and an application object of its own. The test therefore runs
// itself again in a process of its own.
constexpr char InOwnProcess[] = "ORVEX_SECRET_TEST_IN_OWN_PROCESS";

TEST(SecretStore, DesktopSecretServiceKeepsTheSecretsOutOfTheFile)
{
    if (!qEnvironmentVariableIsSet(InOwnProcess)) {
        const testing::TestInfo* self = testing::UnitTest::GetInstance()->current_test_info();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(InOwnProcess), QStringLiteral("1"));
        child.setProcessEnvironment(env);
        child.setProcessChannelMode(QProcess::MergedChannels);
        child.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                    {QStringLiteral("--gtest_filter=%1.%2")
                         .arg(QLatin1String(self->test_suite_name()), QLatin1String(self->name()))});
        ASSERT_TRUE(child.waitForFinished(120000));
        const std::string output = child.readAll().toStdString();
        ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << output;
        EXPECT_EQ(child.exitCode(), 0) << output;
        if (output.find("[  SKIPPED ] 1 test") != std::string::npos)
            GTEST_SKIP() << output;
        EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
        return;
    }

    PrivateKeyring keyring;
    if (!keyring.missing().isEmpty())
        GTEST_SKIP() << keyring.missing().toStdString();
    qputenv("DBUS_SESSION_BUS_ADDRESS", keyring.address().toUtf8());
    int argc = 1;
    char name[] = "secretstore_test";
    char* argv[] = {name, nullptr};
    QCoreApplication app(argc, argv);

    SecretsInTempDir secrets;
    SecretStore::setKeychainEnabled(true);
    Config config;
    config.mapTileProxyPassword = QStringLiteral("hunter2");
    config.mapTiandituApiKey = QStringLiteral("tk-0123");
    const QString path = secrets.path(QStringLiteral("settings.conf"));
    ASSERT_TRUE(config.save(path));

    const QByteArray raw = fileBytes(path);
    EXPECT_FALSE(raw.contains("hunter2"));
    EXPECT_FALSE(raw.contains("tk-0123"));
    QSettings ini(path, QSettings::IniFormat);
    if (ini.value(QStringLiteral("mapTileProxyPassword")).toString() != QStringLiteral("protected:keychain"))
        GTEST_SKIP() << "the private keyring did not answer; the sealed form was used";
    EXPECT_FALSE(QFileInfo::exists(SecretStore::keyFilePath()));

    Config loaded;
    ASSERT_TRUE(loaded.load(path));
    EXPECT_EQ(loaded.mapTileProxyPassword, QStringLiteral("hunter2"));
    EXPECT_EQ(loaded.mapTiandituApiKey, QStringLiteral("tk-0123"));
    EXPECT_TRUE(loaded.mapOpenAipApiKey.isEmpty());
}

} // namespace
