/*
 * Seals secrets with AES-256-GCM under one random 32-byte key and opens them again; stored text
 * without the version prefix is read as the legacy shift. The key is sought in the keyring, then
 * in the key file, and cached in m_key; when none is found, Protect makes a new one and stores it
 * in the keyring or else in the file. m_keyringFailed marks a keyring that timed out or returned
 * an error, so that later calls skip it.
 */
#include "platform/SecretProtector.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <qt6keychain/keychain.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

// These are 32 bytes for AES-256, the 12-byte nonce GCM expects and the full 16-byte tag, so a
// sealed value is at least NonceSize + TagSize bytes.
constexpr int KeySize = 32;
constexpr int NonceSize = 12;
constexpr int TagSize = 16;
const QString ProtectedPrefix = QStringLiteral("v1:");
const QString KeychainService = QStringLiteral("Strandline");
const QString KeychainKey = QStringLiteral("Oberlinn/Strandline/2.0/SecretKey");
// Both sides feed this to GCM as associated data: it is authenticated but not stored, so text
// sealed with other associated data fails to open.
const QByteArray AssociatedData = QByteArrayLiteral("Strandline 2.0 secret");

// ---- keyring ------------------------------------------------------------------------------

bool sessionBusAvailable()
{
    // A bus address in the environment, or the conventional bus socket in the runtime folder,
    // counts as a session bus; without either the keyring is not tried at all.
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QString runtimeDir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    return !runtimeDir.isEmpty() && QFileInfo::exists(runtimeDir + QStringLiteral("/bus"));
}

struct KeyringOutcome {
    bool finished = false;
    QKeychain::Error error = QKeychain::OtherError;
    QByteArray data;
};

// Runs `job` (which deletes itself when done) for at most `timeoutMs`. A job that has not
// finished by then is left to finish on its own; its outcome counts as a failure.
KeyringOutcome runTimeBoxed(QKeychain::Job *job, int timeoutMs)
{
    // The slot and the timer both use the loop as their context, so neither can fire once this
    // function has returned.
    auto outcome = std::make_shared<KeyringOutcome>();
    QEventLoop loop;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [outcome, &loop](QKeychain::Job *done) {
        outcome->finished = true;
        outcome->error = done->error();
        if (auto *read = qobject_cast<QKeychain::ReadPasswordJob *>(done))
            outcome->data = read->binaryData();
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    job->start();
    // A job that finishes during start() has already set the outcome; running the loop then would
    // only wait for the timeout.
    if (!outcome->finished)
        loop.exec();
    return *outcome;
}

// ---- key file -----------------------------------------------------------------------------

std::optional<QByteArray> readKeyFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray key = file.readAll();
    if (key.size() != KeySize)
        return std::nullopt;
    // A key file that others can read no longer protects anything; at least stop the leak.
    struct stat info {};
    if (::fstat(file.handle(), &info) == 0 && (info.st_mode & 077) != 0)
        ::fchmod(file.handle(), S_IRUSR | S_IWUSR);
    return key;
}

// Writes the key to a fresh 0600 file and renames it into place, so that the key file is
// never readable by others and never half written.
bool writeKeyFile(const QString &path, const QByteArray &key)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    QByteArray pattern = QFile::encodeName(path) + ".XXXXXX";
    // The temporary name sits beside the target, so the rename stays within one folder; mkostemp
    // fills in the six X's and opens the file.
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0
        && ::write(fd, key.constData(), size_t(key.size())) == key.size()
        && ::fsync(fd) == 0;
    // close runs even after an earlier failure, and a failed close alone also rejects the key,
    // since written data may be lost there.
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(pattern.constData(), QFile::encodeName(path).constData()) == 0;
    if (!ok)
        ::unlink(pattern.constData());
    return ok;
}

// ---- AES-256-GCM --------------------------------------------------------------------------

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

std::optional<QByteArray> encrypt(const QByteArray &key, const QByteArray &plain)
{
    QByteArray nonce(NonceSize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(nonce.data()), NonceSize) != 1)
        return std::nullopt;
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray cipher(plain.size() + 16, '\0');
    QByteArray tag(TagSize, '\0');
    int length = 0;
    int finalLength = 0;
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *iv = reinterpret_cast<const unsigned char *>(nonce.constData());
    auto *out = reinterpret_cast<unsigned char *>(cipher.data());
    const bool ok = ctx
        && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, k, iv) == 1
        && EVP_EncryptUpdate(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char *>(AssociatedData.constData()), int(AssociatedData.size())) == 1
        && EVP_EncryptUpdate(ctx.get(), out, &length, reinterpret_cast<const unsigned char *>(plain.constData()), int(plain.size())) == 1
        && EVP_EncryptFinal_ex(ctx.get(), out + length, &finalLength) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TagSize, tag.data()) == 1;
    if (!ok)
        return std::nullopt;
    cipher.truncate(length + finalLength);
    // The layout is nonce, ciphertext, tag: a 5-byte secret seals to 12 + 5 + 16 = 33 bytes, which
    // Protect turns into 44 base64 characters after the prefix.
    return nonce + cipher + tag;
}

std::optional<QByteArray> decrypt(const QByteArray &key, const QByteArray &sealed)
{
    // Anything under 28 bytes cannot hold a nonce and a tag, so this also rejects empty or damaged
    // base64.
    if (sealed.size() < NonceSize + TagSize)
        return std::nullopt;
    const QByteArray nonce = sealed.left(NonceSize);
    const QByteArray cipher = sealed.mid(NonceSize, sealed.size() - NonceSize - TagSize);
    QByteArray tag = sealed.right(TagSize);
    CipherContext ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray plain(cipher.size() + 16, '\0');
    int length = 0;
    int finalLength = 0;
    auto *out = reinterpret_cast<unsigned char *>(plain.data());
    const bool ok = ctx
        && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr,
                              reinterpret_cast<const unsigned char *>(key.constData()),
                              reinterpret_cast<const unsigned char *>(nonce.constData())) == 1
        && EVP_DecryptUpdate(ctx.get(), nullptr, &length, reinterpret_cast<const unsigned char *>(AssociatedData.constData()), int(AssociatedData.size())) == 1
        && EVP_DecryptUpdate(ctx.get(), out, &length, reinterpret_cast<const unsigned char *>(cipher.constData()), int(cipher.size())) == 1
        && EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TagSize, tag.data()) == 1
        && EVP_DecryptFinal_ex(ctx.get(), out + length, &finalLength) == 1;
    if (!ok)
        return std::nullopt;
    plain.truncate(length + finalLength);
    return plain;
}

} // namespace

SecretProtector::Options SecretProtector::DefaultOptions()
{
    Options options;
    options.keyFilePath = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Oberlinn/Strandline/2.0.key");
    options.useKeyring = sessionBusAvailable();
    return options;
}

SecretProtector::SecretProtector() : SecretProtector(DefaultOptions()) {}

SecretProtector::SecretProtector(Options options) : m_options(std::move(options)) {}

bool SecretProtector::IsProtectedForm(const QString &stored)
{
    return stored.startsWith(ProtectedPrefix);
}

QString SecretProtector::ToLegacyForm(const QString &clear)
{
    QString shifted = clear;
    for (QChar &ch : shifted) {
        if (ch.unicode() < 256)
            ch = QChar((ch.unicode() + LegacyShift) % 256);
    }
    return shifted;
}

QString SecretProtector::FromLegacyForm(const QString &stored)
{
    QString clear = stored;
    for (QChar &ch : clear) {
        if (ch.unicode() < 256)
            ch = QChar((ch.unicode() + 256 - LegacyShift) % 256);
    }
    return clear;
}

std::optional<QString> SecretProtector::Protect(const QString &clear) const
{
    if (clear.isEmpty())
        return QString();
    std::optional<QByteArray> key = loadKey();
    if (!key)
        key = createKey();
    if (!key)
        return std::nullopt;
    const std::optional<QByteArray> sealed = encrypt(*key, clear.toUtf8());
    if (!sealed)
        return std::nullopt;
    return ProtectedPrefix + QString::fromLatin1(sealed->toBase64());
}

std::optional<QString> SecretProtector::Unprotect(const QString &stored) const
{
    if (stored.isEmpty())
        return QString();
    // Text without the prefix, however it looks, is read as the legacy form; only prefixed text
    // can fail.
    if (!IsProtectedForm(stored))
        return FromLegacyForm(stored);
    const QByteArray sealed = QByteArray::fromBase64(stored.mid(ProtectedPrefix.size()).toLatin1());
    // The first key whose tag checks out wins; when no key can be loaded, the loop does not run
    // and the result is none.
    for (const QByteArray &key : keysToOpenWith()) {
        if (const std::optional<QByteArray> plain = decrypt(key, sealed))
            return QString::fromUtf8(*plain);
    }
    return std::nullopt;
}

// The key protecting new secrets, and the key file's when that differs: a run that found the
// keyring unavailable protected with the key file's, and the keyring may hold an older key.
QList<QByteArray> SecretProtector::keysToOpenWith() const
{
    QList<QByteArray> keys;
    if (const std::optional<QByteArray> key = loadKey())
        keys << *key;
    const std::optional<QByteArray> fileKey = readKeyFile(m_options.keyFilePath);
    if (fileKey && !keys.contains(*fileKey))
        keys << *fileKey;
    return keys;
}

std::optional<QByteArray> SecretProtector::loadKey() const
{
    if (m_key)
        return m_key;
    if (m_options.useKeyring && !m_keyringFailed && QCoreApplication::instance()) {
        auto *job = new QKeychain::ReadPasswordJob(KeychainService);
        job->setKey(KeychainKey);
        const KeyringOutcome outcome = runTimeBoxed(job, m_options.keyringTimeoutMs);
        // A missing entry is no fault: the keyring stays in use, so createKey can store a new key
        // there. A timeout, another error or a value of the wrong length marks the keyring failed.
        if (outcome.finished && outcome.error == QKeychain::NoError && outcome.data.size() == KeySize)
            m_key = outcome.data;
        else if (!outcome.finished || outcome.error != QKeychain::EntryNotFound)
            m_keyringFailed = true;
    }
    // A keyring miss or failure falls back to the key file; if no key is found there either, m_key
    // stays empty and the next call searches again.
    if (!m_key)
        m_key = readKeyFile(m_options.keyFilePath);
    return m_key;
}

std::optional<QByteArray> SecretProtector::createKey() const
{
    QByteArray key(KeySize, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char *>(key.data()), KeySize) != 1)
        return std::nullopt;
    bool stored = false;
    if (m_options.useKeyring && !m_keyringFailed && QCoreApplication::instance()) {
        auto *job = new QKeychain::WritePasswordJob(KeychainService);
        job->setKey(KeychainKey);
        job->setBinaryData(key);
        const KeyringOutcome outcome = runTimeBoxed(job, m_options.keyringTimeoutMs);
        stored = outcome.finished && outcome.error == QKeychain::NoError;
        // A failed keyring write makes this object's later lookups skip the keyring and go
        // straight to the file.
        m_keyringFailed = !stored;
    }
    if (!stored)
        stored = writeKeyFile(m_options.keyFilePath, key);
    if (!stored)
        return std::nullopt;
    // The new key is cached only after it was stored somewhere, so nothing is sealed with a key
    // that could not be kept.
    m_key = key;
    return m_key;
}
