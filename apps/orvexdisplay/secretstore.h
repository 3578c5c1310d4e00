#pragma once

#include <QString>

#include <chrono>
#include <optional>

// Keeps the user's secrets (proxy password, tile-service API keys) out of the
// settings file. The desktop's secret service is used when it answers; the
// file then holds only a marker. Otherwise the value is sealed with
// authenticated encryption under a random per-user key kept in a file of
// mode 0600, and the file holds the sealed form. Values are never logged.
namespace SecretStore {

// The form to write into the settings file for a secret of the given
// account (a name unique to the file and the field); nullopt when neither
// the secret service nor the key file can be used.
std::optional<QString> protect(const QString& secret, const QString& account);

// The secret behind a stored form. A stored text that is not in a protected
// form was written in clear by an older version and is the secret itself.
// nullopt when a protected form cannot be opened (service gone, key lost,
// text altered).
std::optional<QString> unprotect(const QString& stored, const QString& account);

// True when the stored text is in one of the protected forms.
bool isProtected(const QString& stored);

// Whether the desktop's secret service may be asked (it is by default; a
// failure turns it off for the rest of the run).
void setKeychainEnabled(bool enabled);
// How long a call waits for the secret service (10 s by default; a save waits
// 2 s at most, so that a locked keyring cannot hold the window); a later
// answer is dropped and the call goes on as if the service had failed. A save
// that gave up logs so, and logs the late answer when it comes.
void setKeychainTimeout(std::chrono::milliseconds timeout);
// The per-user key file; by default "<application name>_secret.key" in the
// configuration directory.
void setKeyFilePath(const QString& path);
QString keyFilePath();

} // namespace SecretStore
