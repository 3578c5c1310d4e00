/*
 * Checks how SecretStore turns a secret into text for a settings file and back, with a key file of
 * its own and with a secret service reached over D-Bus. The key file tests run in the test process
 * itself. Each keychain test starts the test binary again for itself; in that child a private bus
 * daemon comes up first, then the application object on its address, and only then is the keychain
 * switched on. One of them talks to a real keyring daemon, the other to a service object that
 * holds calls until it is told to refuse them.
 */
#include "configtestkit.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QElapsedTimer>
#include <QMutex>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>

#include <qt6keychain/keychain.h>

#include <utility>

#include <sys/stat.h>

namespace {

mode_t modeOf(const QString& path)
{
    struct stat st
    {
    };
    // The mask leaves the permission bits only: 0100600 of a plain file gives 0600. A file that
    // cannot be examined gives 0, which fails a comparison with 0600.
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
    // An empty secret succeeds and stays empty, so an unset field gains no marker; text without
    // the marker comes back unchanged below.
    EXPECT_EQ(SecretStore::protect(QString(), QStringLiteral("a")), QString());
    EXPECT_EQ(SecretStore::unprotect(QStringLiteral("clear"), QStringLiteral("a")),
              QStringLiteral("clear"));
}

TEST(SecretStore, DamagedTextOrLostKeyGivesNothing)
{
    SecretsInTempDir secrets;
    const QString stored = *SecretStore::protect(QStringLiteral("password"), QStringLiteral("a"));
    QString altered = stored;
    // The character becomes 'A', or 'B' if it was 'A', so the text differs whatever it held. Third
    // from the end, it lies in the sealed part and not in the leading marker.
    altered[altered.size() - 3] = altered[altered.size() - 3] == u'A' ? u'B' : u'A';
    EXPECT_FALSE(SecretStore::unprotect(altered, QStringLiteral("a")));
    EXPECT_FALSE(
        SecretStore::unprotect(QStringLiteral("protected:secretbox:AAAA"), QStringLiteral("a")));

    // The same process sealed the text a moment ago, so this also shows that no key kept in memory
    // opens it once the file is gone.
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
    // The key is kept and only its mode is mended: a newly made key could not open this text.
    EXPECT_EQ(SecretStore::unprotect(stored, QStringLiteral("a")), QStringLiteral("pw"));
    EXPECT_EQ(modeOf(SecretStore::keyFilePath()), mode_t(0600));

    const QString link = secrets.path(QStringLiteral("link.key"));
    // The link leads to the good key with the right mode, so nothing but its being a link can
    // cause the two refusals.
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

// Asks the process to end, waits up to five seconds, then kills it. The last wait collects a
// killed process; after a normal end it returns at once.
void stop(QProcess& process)
{
    if (process.state() == QProcess::NotRunning)
        return;
    process.terminate();
    if (!process.waitForFinished(5000))
        process.kill();
    process.waitForFinished(5000);
}

// A private session bus, ended with the test.
class PrivateBus
{
public:
    PrivateBus()
    {
        const QString dbus = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (dbus.isEmpty()) {
            m_missing = QStringLiteral("dbus-daemon is not installed");
            return;
        }
        // These folders lie in the temporary directory, so the daemons started with this
        // environment do not use the user's own keyrings or settings.
        m_env.insert(QStringLiteral("HOME"), m_dir.path());
        m_env.insert(QStringLiteral("XDG_DATA_HOME"), m_dir.filePath(QStringLiteral("data")));
        m_env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_dir.path());
        m_env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_dir.filePath(QStringLiteral("config")));
        m_bus.setProcessEnvironment(m_env);
        // Without --nofork the daemon could detach, and stop() would then act on a process that is
        // no longer the bus. The address goes to standard output, descriptor 1, where its arrival
        // doubles as the ready signal.
        m_bus.start(
            dbus, {QStringLiteral("--session"), QStringLiteral("--nofork"),
                   QStringLiteral("--print-address=1"),
                   QStringLiteral("--address=unix:path=") + m_dir.filePath(QStringLiteral("bus"))});
        if (!m_bus.waitForReadyRead(10000)) {
            m_missing = QStringLiteral("the private D-Bus daemon did not start");
            return;
        }
        m_address = QString::fromUtf8(m_bus.readLine()).trimmed();
        m_env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), m_address);
    }
    ~PrivateBus() { stop(m_bus); }

    QString missing() const { return m_missing; }
    QString address() const { return m_address; }

protected:
    // Declared first and so destroyed last: the folder outlives the bus process that has its
    // socket there.
    QTemporaryDir m_dir;
    QProcessEnvironment m_env = QProcessEnvironment::systemEnvironment();
    QString m_missing;

private:
    QProcess m_bus;
    QString m_address;
};

// A private session bus with its own keyring daemon.
class PrivateKeyring : public PrivateBus
{
public:
    PrivateKeyring()
    {
        if (!m_missing.isEmpty())
            return;
        const QString keyring =
            QStandardPaths::findExecutable(QStringLiteral("gnome-keyring-daemon"));
        if (keyring.isEmpty()) {
            m_missing = QStringLiteral("gnome-keyring-daemon is not installed");
            return;
        }
        m_keyring.setProcessEnvironment(m_env);
        // With --unlock the daemon reads the password from standard input up to its end, so the
        // channel has to be closed after the write.
        m_keyring.start(keyring, {QStringLiteral("--foreground"), QStringLiteral("--unlock"),
                                  QStringLiteral("--components=secrets")});
        m_keyring.write("test-keyring-password");
        m_keyring.closeWriteChannel();
        if (!serviceAppeared())
            m_missing = QStringLiteral("gnome-keyring-daemon did not offer the secret service");
    }
    // Runs before the base destructor, so the keyring daemon ends while its bus is still up.
    ~PrivateKeyring() { stop(m_keyring); }

private:
    // The daemon says nothing when it is ready: ask the bus for its name.
    bool serviceAppeared()
    {
        const QString send = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
        // Without dbus-send the loop never runs and the answer is no. Otherwise 50 rounds with a
        // 200 ms pause give the daemon about ten seconds, longer if dbus-send itself is slow.
        for (int attempt = 0; attempt < 50 && !send.isEmpty(); ++attempt) {
            QProcess names;
            names.setProcessEnvironment(m_env);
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

    QProcess m_keyring;
};

// The secret service leaves state behind that outlives the test: the keychain's
// D-Bus connection, which ends the process once the private bus is gone, the
// bus address and an application object of its own. Such a test therefore
// runs itself again in a process of its own, marked by this variable.
constexpr char InOwnProcess[] = "ORVEX_SECRET_TEST_IN_OWN_PROCESS";

bool inOwnProcess()
{
    return qEnvironmentVariableIsSet(InOwnProcess);
}

// Runs the current test in a child process and reports its outcome.
void runInOwnProcess()
{
    const testing::TestInfo* self = testing::UnitTest::GetInstance()->current_test_info();
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Without this mark the child would start a child of its own, and so on without end.
    env.insert(QString::fromLatin1(InOwnProcess), QStringLiteral("1"));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QFile::symLinkTarget(QStringLiteral("/proc/self/exe")),
                {QStringLiteral("--gtest_filter=%1.%2")
                     .arg(QLatin1String(self->test_suite_name()), QLatin1String(self->name()))});
    const bool ended = child.waitForFinished(120000);
    const std::string output = child.readAll().toStdString();
    if (!ended || child.exitStatus() != QProcess::NormalExit || child.exitCode() != 0) {
        ADD_FAILURE() << "the test's own process "
                      << (!ended                                       ? "did not end"
                          : child.exitStatus() != QProcess::NormalExit ? "crashed"
                                                                       : "failed")
                      << "\n"
                      << output;
        return;
    }
    // A skipped test also exits with 0, so the skip has to be found in the output and passed on.
    if (output.find("[  SKIPPED ] 1 test") != std::string::npos)
        GTEST_SKIP() << output;
    // Exit code 0 alone is not enough: a filter that matched nothing would report 0 tests passed.
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// The application object the keychain needs, on the private bus.
struct AppOnBus
{
    // Members are built before this body runs, so the variable is set after app exists. That
    // suffices as long as nothing has asked for the session bus, which Qt opens on first use.
    explicit AppOnBus(const QString& address)
    {
        qputenv("DBUS_SESSION_BUS_ADDRESS", address.toUtf8());
    }
    // QCoreApplication keeps a reference to argc and uses argv for its whole life, so both are
    // members, declared before app, and the object must stay where it is.
    int argc = 1;
    char name[sizeof "secretstore_test"] = "secretstore_test";
    char* argv[2] = {name, nullptr};
    QCoreApplication app{argc, argv};
};

TEST(SecretStore, DesktopSecretServiceKeepsTheSecretsOutOfTheFile)
{
    if (!inOwnProcess())
        return runInOwnProcess();

    PrivateKeyring keyring;
    if (!keyring.missing().isEmpty())
        GTEST_SKIP() << keyring.missing().toStdString();
    AppOnBus app(keyring.address());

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
    // Either form must hide the secrets, so the checks above come before this skip. The rest
    // applies only to the marker that sends the reader to the keychain.
    if (ini.value(QStringLiteral("mapTileProxyPassword")).toString() !=
        QStringLiteral("protected:keychain"))
        GTEST_SKIP() << "the private keyring did not answer; the sealed form was used";
    EXPECT_FALSE(QFileInfo::exists(SecretStore::keyFilePath()));

    Config loaded;
    ASSERT_TRUE(loaded.load(path));
    EXPECT_EQ(loaded.mapTileProxyPassword, QStringLiteral("hunter2"));
    EXPECT_EQ(loaded.mapTiandituApiKey, QStringLiteral("tk-0123"));
    EXPECT_TRUE(loaded.mapOpenAipApiKey.isEmpty());
}

// A secret service that takes every call and answers none, as a keyring does
// while it waits for the user to unlock it, until released: then it turns
// every held and later call down.
class LockedSecretService : public QDBusVirtualObject
{
public:
    explicit LockedSecretService(const QString& address)
        : m_connection(
              QDBusConnection::connectToBus(address, QStringLiteral("locked-secret-service")))
    {
    }
    ~LockedSecretService() override
    {
        // Calls can come on another thread, so the object is taken off the bus before its members
        // go.
        m_connection.unregisterObject(QStringLiteral("/"));
        QDBusConnection::disconnectFromBus(m_connection.name());
    }

    bool start()
    {
        // The object goes up before the name, so a caller that sees the name finds it answered.
        // SubPath brings calls for paths below the root here too.
        return m_connection.registerVirtualObject(QStringLiteral("/"), this,
                                                  QDBusConnection::SubPath) &&
               m_connection.registerService(QStringLiteral("org.freedesktop.secrets"));
    }
    int heldCalls() const
    {
        QMutexLocker lock(&m_mutex);
        return int(m_held.size());
    }
    void release()
    {
        QMutexLocker lock(&m_mutex);
        // Set under the lock that guards m_held: a call arriving meanwhile is either in the list
        // already or sees the flag, so none stays held. std::exchange empties the list, so a
        // second release answers nothing twice.
        m_released = true;
        for (const QDBusMessage& call : std::exchange(m_held, {}))
            turnDown(call);
    }

    // Qt may call this on its own D-Bus thread.
    bool handleMessage(const QDBusMessage& call, const QDBusConnection&) override
    {
        QMutexLocker lock(&m_mutex);
        if (m_released)
            turnDown(call);
        else
            m_held.append(call);
        // False would make Qt send an error reply of its own, and the caller would not be kept
        // waiting.
        return true;
    }
    QString introspect(const QString&) const override { return {}; }

private:
    // Both callers hold m_mutex, which is not recursive, so this must not lock it again.
    void turnDown(const QDBusMessage& call)
    {
        m_connection.send(
            call.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.AccessDenied"),
                                  QStringLiteral("the keyring stayed locked")));
    }

    QDBusConnection m_connection;
    mutable QMutex m_mutex;
    QList<QDBusMessage> m_held;
    bool m_released = false;
};

TEST(SecretStore, SecretServiceThatAnswersTooLateChangesNothing)
{
    if (!inOwnProcess())
        return runInOwnProcess();

    PrivateBus bus;
    if (!bus.missing().isEmpty())
        GTEST_SKIP() << bus.missing().toStdString();
    AppOnBus app(bus.address());
    LockedSecretService service(bus.address());
    ASSERT_TRUE(service.start());

    SecretsInTempDir secrets;
    SecretStore::setKeychainEnabled(true);
    // A save gives up well before the reads' ten seconds: the window is not held.
    SecretStore::setKeychainTimeout(std::chrono::seconds(10));
    QElapsedTimer saving;
    saving.start();
    const auto stored = SecretStore::protect(QStringLiteral("hunter2"), QStringLiteral("a"));
    // The limit is half the keychain timeout set above, so a save that waited it out would fail.
    EXPECT_LT(saving.elapsed(), 5000);
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->startsWith(QStringLiteral("protected:secretbox:")));
    SecretStore::setKeychainTimeout(std::chrono::milliseconds(100));
    EXPECT_FALSE(SecretStore::unprotect(QStringLiteral("protected:keychain"), QStringLiteral("b")));
    // The keychain library's call is still pending when the service answers.
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.heldCalls() > 0; }, 10000));
    service.release();

    // The keychain library runs one job at a time in order, and the service
    // answers in order: a job of the test's own ends after the late answers.
    auto* probe = new QKeychain::ReadPasswordJob(QStringLiteral("probe"));
    probe->setInsecureFallback(false);
    probe->setKey(QStringLiteral("probe"));
    bool probeDone = false;
    // Only the end of the job counts, whether or not it found a password. The job deletes itself
    // afterwards, as keychain jobs do by default.
    QObject::connect(probe, &QKeychain::Job::finished, [&probeDone] { probeDone = true; });
    probe->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return probeDone; }, 10000));

    // The store kept to the timeout: the keychain stays off, the sealed form opens.
    const auto again = SecretStore::protect(QStringLiteral("hunter2"), QStringLiteral("a"));
    ASSERT_TRUE(again);
    EXPECT_TRUE(again->startsWith(QStringLiteral("protected:secretbox:")));
    EXPECT_EQ(SecretStore::unprotect(*stored, QStringLiteral("a")), QStringLiteral("hunter2"));
}

} // namespace
