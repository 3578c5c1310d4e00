/*
 * Turns a secret into text fit for a settings file and back again. protect first tries the
 * desktop's keychain through runJob, which spins a local event loop until the job ends or a timer
 * fires; when that fails, seal encrypts the value under the key that loadKey reads or makes.
 * unprotect picks the way back from the stored text alone. One mutex-guarded State holds the
 * switch, the timeout and the key path; a failed save clears the switch, so later saves go
 * straight to sealing, while reads do not look at it.
 */
#include "secretstore.h"

#include "apppaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QMutex>
#include <QTimer>

#include <qt6keychain/keychain.h>
#include <sodium.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

Q_LOGGING_CATEGORY(lcSecrets, "orvex.secrets")

namespace {

// Both strings end up in settings files. With either one changed, values stored earlier would no
// longer be recognised and unprotect would hand them back as clear text.
const QString keychainMarker = QStringLiteral("protected:keychain");
const QString sealedPrefix = QStringLiteral("protected:secretbox:");

struct State
{
    // Guards the three fields below. It is not recursive, so no function that locks it may be
    // called while it is held.
    QMutex mutex;
    bool keychainEnabled = true;
    std::chrono::milliseconds keychainTimeout = std::chrono::seconds(10);
    QString keyFilePath;
};

State& state()
{
    static State s;
    return s;
}

// Keychain entries are filed under this name, so the application name must be set before the first
// call and stay the same between runs, or stored secrets are not found.
QString serviceName()
{
    const QString name = QCoreApplication::applicationName();
    return name.isEmpty() ? QStringLiteral("OrvexDisplay") : name;
}

bool keychainEnabled()
{
    QMutexLocker lock(&state().mutex);
    return state().keychainEnabled && QCoreApplication::instance();
}

std::chrono::milliseconds keychainTimeout()
{
    QMutexLocker lock(&state().mutex);
    return state().keychainTimeout;
}

void disableKeychain(const QString& why)
{
    QMutexLocker lock(&state().mutex);
    if (!state().keychainEnabled)
        return;
    state().keychainEnabled = false;
    qCInfo(lcSecrets).noquote() << "Secret service not used for the rest of this run:" << why;
}

// What a keychain job gave, shared between the caller that waits for it and
// the job's finished handler, which may run long after the caller gave up.
struct JobOutcome
{
    bool finished = false;
    bool ok = false;
    QString errorText = QStringLiteral("no answer in time");
    QString text;
};

// A save waits at most this long for the secret service, however long reads
// may wait: a keyring that waits to be unlocked must not hold the window.
constexpr std::chrono::milliseconds saveWaitBound = std::chrono::seconds(2);

// Runs a keychain job for one account until it finishes or the wait times
// out. The job lives on the heap and deletes itself once finished: the
// secret service may answer after the timeout (a keyring waiting to be
// unlocked), and the library then still calls back into the job. Its
// insecure fallback would keep the value in clear in a settings file, so it
// stays off.
JobOutcome runJob(QKeychain::Job* job, const QString& account, std::chrono::milliseconds wait)
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);
    job->setKey(account);
    // The handler holds its own reference, so an answer after the timeout writes to live memory
    // though this function has returned; the caller has only a copy and does not see it.
    auto outcome = std::make_shared<JobOutcome>();
    QObject::connect(job, &QKeychain::Job::finished, job, [outcome, job] {
        outcome->finished = true;
        outcome->ok = job->error() == QKeychain::NoError;
        outcome->errorText = job->errorString();
        if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job))
            outcome->text = read->textData();
    });
    QEventLoop loop;
    // With the loop as receiver, both this connection and the timer's end when the loop is
    // destroyed, so a late answer cannot reach a dead loop.
    QObject::connect(job, &QKeychain::Job::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(wait, &loop, &QEventLoop::quit);
    job->start();
    // A job may finish inside start(); its quit() would then come before exec() and be lost, and
    // the loop would run until the timer fired.
    if (!outcome->finished)
        loop.exec();
    return *outcome;
}

std::optional<QString> keychainWrite(const QString& account, const QString& secret)
{
    auto* job = new QKeychain::WritePasswordJob(serviceName());
    job->setTextData(secret);
    const auto wait = std::min(keychainTimeout(), saveWaitBound);
    // Reported when the service answers after all; the sealed form stands.
    QObject::connect(job, &QKeychain::Job::finished, job, [job, wait] {
        if (job->property("orvexGaveUp").toBool())
            qCInfo(lcSecrets).noquote()
                << QStringLiteral("The secret service answered a save after %1 ms (%2); the "
                                  "secret stays sealed in the settings file.")
                       .arg(wait.count())
                       .arg(job->error() == QKeychain::NoError ? QStringLiteral("stored")
                                                               : job->errorString());
    });
    const JobOutcome outcome = runJob(job, account, wait);
    if (outcome.ok)
        return keychainMarker;
    if (!outcome.finished) {
        // The job may be touched here only because it is unfinished and so has not deleted itself
        // yet. The flag makes the handler above log the late answer; it stays silent for one in
        // time.
        job->setProperty("orvexGaveUp", true);
        qCWarning(lcSecrets).noquote()
            << QStringLiteral("The secret service did not answer a save within %1 ms; the "
                              "secret is sealed in the settings file instead.")
                   .arg(wait.count());
    }
    disableKeychain(outcome.errorText);
    return std::nullopt;
}

std::optional<QString> keychainRead(const QString& account)
{
    const JobOutcome outcome =
        runJob(new QKeychain::ReadPasswordJob(serviceName()), account, keychainTimeout());
    if (outcome.ok)
        return outcome.text;
    qCWarning(lcSecrets).noquote()
        << "Cannot read a secret from the secret service:" << outcome.errorText;
    return std::nullopt;
}

using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

// Repeats a read or a write until the whole key has moved.
template <typename Io>
bool moveAll(Io io, unsigned char* data, size_t size)
{
    size_t done = 0;
    while (done < size) {
        const ssize_t n = io(data + done, size - done);
        if (n <= 0)
            return false;
        done += size_t(n);
    }
    return true;
}

bool readKey(int fd, Key& key)
{
    // One byte more than the key must not be there: a file that is too long is refused, just as
    // moveAll refuses one that ends early.
    unsigned char extra;
    return moveAll([fd](unsigned char* p, size_t n) { return ::read(fd, p, n); }, key.data(),
                   key.size()) &&
           ::read(fd, &extra, 1) == 0;
}

bool writeKey(int fd, Key& key)
{
    return moveAll([fd](unsigned char* p, size_t n) { return ::write(fd, p, n); }, key.data(),
                   key.size()) &&
           ::fsync(fd) == 0;
}

// The per-user key: made once from the system's random source, then read
// back. A key file that is not the user's own regular file is not trusted.
bool loadKey(Key& key, bool create)
{
    const QByteArray path = QFile::encodeName(SecretStore::keyFilePath());
    int fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    // Only sealing passes create. Opening never makes a key, since a new random one could not open
    // what an old one sealed.
    if (fd < 0 && errno == ENOENT && create) {
        QDir().mkpath(QFileInfo(SecretStore::keyFilePath()).absolutePath());
        // O_EXCL lets just one of several concurrent savers make the file; the others get EEXIST
        // and read the winner's key instead of replacing it.
        fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            randombytes_buf(key.data(), key.size());
            const bool written = writeKey(fd, key);
            ::close(fd);
            // A half-written key is removed, otherwise later saves would find the file, reject it
            // and never make a new one.
            if (!written) {
                ::unlink(path.constData());
                qCWarning(lcSecrets).noquote() << "Cannot write the key file" << path;
                return false;
            }
            return true;
        }
        if (errno == EEXIST) // made by a concurrent save
            fd = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) {
        if (create || errno != ENOENT)
            qCWarning(lcSecrets).noquote()
                << "Cannot open the key file" << path << ::strerror(errno);
        return false;
    }
    struct stat st
    {
    };
    // The checks use the open descriptor and not the path, so they hold for the very file the key
    // is read from.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
    // Mode 0644 leaves 044 under the mask and is tightened to 0600; 0600 and 0400 leave 0 and
    // pass.
    if (ok && (st.st_mode & 077) != 0) {
        qCWarning(lcSecrets).noquote()
            << "Key file" << path << "was readable by others; made private";
        ok = ::fchmod(fd, 0600) == 0;
    }
    ok = ok && readKey(fd, key);
    ::close(fd);
    if (!ok)
        qCWarning(lcSecrets).noquote() << "The key file" << path << "is not a usable key";
    return ok;
}

bool sodiumReady()
{
    static const bool ready = sodium_init() >= 0;
    return ready;
}

std::optional<QString> seal(const QString& secret)
{
    Key key;
    if (!sodiumReady() || !loadKey(key, true))
        return std::nullopt;
    const QByteArray plain = secret.toUtf8();
    // Layout: 24 bytes of nonce, 16 of authentication tag, then as many bytes as the UTF-8 text. A
    // 10-byte secret makes 50 bytes, or 68 Base64 characters after the prefix.
    QByteArray box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size(), '\0');
    auto* nonce = reinterpret_cast<unsigned char*>(box.data());
    // A nonce must not repeat under one key, so each call draws a new one; sealing the same secret
    // twice gives different texts.
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(nonce + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(plain.constData()),
                          quint64(plain.size()), nonce, key.data());
    sodium_memzero(key.data(), key.size());
    return sealedPrefix + QString::fromLatin1(box.toBase64());
}

std::optional<QString> open(const QString& stored)
{
    const QByteArray box = QByteArray::fromBase64(stored.mid(sealedPrefix.size()).toLatin1());
    const qsizetype overhead = crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES;
    Key key;
    // Size is tested first, so a cut-off value does not touch the key file and the subtraction
    // below cannot go negative. Exactly 40 bytes is an empty text and passes.
    if (box.size() < overhead || !sodiumReady() || !loadKey(key, false)) {
        qCWarning(lcSecrets) << "A sealed secret cannot be opened: the key file is missing or the "
                                "value is damaged";
        return std::nullopt;
    }
    QByteArray plain(box.size() - overhead, '\0');
    const auto* nonce = reinterpret_cast<const unsigned char*>(box.constData());
    // The length passed includes the tag: of 50 bytes, 26 go in and 10 come out. False means that
    // the text was altered or sealed under another key.
    const bool opened =
        crypto_secretbox_open_easy(
            reinterpret_cast<unsigned char*>(plain.data()), nonce + crypto_secretbox_NONCEBYTES,
            quint64(box.size() - crypto_secretbox_NONCEBYTES), nonce, key.data()) == 0;
    sodium_memzero(key.data(), key.size());
    if (!opened) {
        qCWarning(lcSecrets) << "A sealed secret does not match the key file; it is ignored";
        return std::nullopt;
    }
    return QString::fromUtf8(plain);
}

} // namespace

namespace SecretStore {

std::optional<QString> protect(const QString& secret, const QString& account)
{
    if (secret.isEmpty())
        return QString();
    if (keychainEnabled()) {
        if (auto marker = keychainWrite(account, secret))
            return marker;
    }
    return seal(secret);
}

std::optional<QString> unprotect(const QString& stored, const QString& account)
{
    // The account must be the one given to protect, as the keychain looks the secret up by it; the
    // sealed form carries no account.
    if (stored == keychainMarker)
        return keychainRead(account);
    if (stored.startsWith(sealedPrefix))
        return open(stored);
    return stored;
}

bool isProtected(const QString& stored)
{
    return stored == keychainMarker || stored.startsWith(sealedPrefix);
}

void setKeychainEnabled(bool enabled)
{
    QMutexLocker lock(&state().mutex);
    // Passing true also undoes the switch-off after a failed save.
    state().keychainEnabled = enabled;
}

void setKeychainTimeout(std::chrono::milliseconds timeout)
{
    QMutexLocker lock(&state().mutex);
    state().keychainTimeout = timeout;
}

void setKeyFilePath(const QString& path)
{
    QMutexLocker lock(&state().mutex);
    state().keyFilePath = path;
}

QString keyFilePath()
{
    {
        QMutexLocker lock(&state().mutex);
        if (!state().keyFilePath.isEmpty())
            return state().keyFilePath;
    }
    return QDir(configDirPath())
        .absoluteFilePath(QCoreApplication::applicationName().toLower() +
                          QStringLiteral("_secret.key"));
}

} // namespace SecretStore
