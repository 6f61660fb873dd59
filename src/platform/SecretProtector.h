#pragma once
// SecretProtector: keeps a secret (the proxy password) out of the settings file in clear.
//
// The protected form is "v1:" + base64 of nonce, AES-256-GCM ciphertext and tag, under a
// random per-user key. The key lives in the user's keyring (Secret Service, via QtKeychain)
// when a session bus is there, otherwise in a key file that only the user may read (0600).
// Any other stored text is the legacy form of older stores: every character shifted up by
// LegacyShift, modulo 256.

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

class SecretProtector {
public:
    struct Options {
        QString keyFilePath;
        bool useKeyring = true;
        int keyringTimeoutMs = 3000;
    };

    static constexpr int LegacyShift = 3;

    // The key file beside the settings file; the keyring when a session bus exists.
    static Options DefaultOptions();

    SecretProtector();
    explicit SecretProtector(Options options);

    // The protected form of `clear` (empty for an empty secret); no value when no key can be
    // kept anywhere, so that nothing is written rather than the secret in clear.
    std::optional<QString> Protect(const QString &clear) const;
    // The secret in clear; no value when a protected form cannot be opened: none of the keys
    // it may have been made with (the keyring's, the key file's) can be loaded or fits, or it was
    // tampered with.
    std::optional<QString> Unprotect(const QString &stored) const;

    static bool IsProtectedForm(const QString &stored);
    // The legacy form (what older stores hold) of `clear`; used to read them and in tests.
    static QString ToLegacyForm(const QString &clear);
    static QString FromLegacyForm(const QString &stored);

private:
    std::optional<QByteArray> loadKey() const;
    QList<QByteArray> keysToOpenWith() const;
    std::optional<QByteArray> createKey() const;

    Options m_options;
    mutable std::optional<QByteArray> m_key;
    mutable bool m_keyringFailed = false;
};
