// SPDX-License-Identifier: GPL-3.0-or-later
// libsecret (GLib) comes before any Qt header: GLib uses names that Qt defines as macros.
#include <libsecret/secret.h>

#include "SecretStore.h"

namespace {

const SecretSchema* schema()
{
    // Entries are matched on the "server" and "user" attributes, and the null name ends the list.
    // Being static, the schema stays at one address for the whole run.
    static const SecretSchema s = { "org.ostrel.Ostrel.MailPassword",
                                    SECRET_SCHEMA_NONE,
                                    {
                                        { "server", SECRET_SCHEMA_ATTRIBUTE_STRING },
                                        { "user", SECRET_SCHEMA_ATTRIBUTE_STRING },
                                        { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
                                    },
                                    0,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr };
    return &s;
}

const SecretSchema* bookSchema()
{
    // A separate schema name with a single "book" attribute keeps book passphrases apart from mail
    // passwords.
    static const SecretSchema s = { "org.ostrel.Ostrel.BookPassphrase",
                                    SECRET_SCHEMA_NONE,
                                    {
                                        { "book", SECRET_SCHEMA_ATTRIBUTE_STRING },
                                        { nullptr, SECRET_SCHEMA_ATTRIBUTE_STRING },
                                    },
                                    0,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr,
                                    nullptr };
    return &s;
}

// True when `e` is set: the message is copied into `error` first, then the GError is freed.
bool failed(GError* e, QString* error)
{
    if (!e)
        return false;
    if (error)
        *error = QString::fromUtf8(e->message);
    g_error_free(e);
    return true;
}

QByteArray key(const QString& text)
{
    // Trimmed, so " host " and "host" find the same entry in lookup, store and forget alike.
    return text.trimmed().toUtf8();
}

} // namespace

namespace MailSecret {

std::optional<QString> lookup(const QString& server, const QString& user, QString* error)
{
    GError* e = nullptr;
    // The temporaries from `key()` live until the end of the full call, so their `constData`
    // pointers stay valid during it.
    gchar* secret = secret_password_lookup_sync(schema(), nullptr, &e, "server", key(server).constData(), "user",
                                                key(user).constData(), nullptr);
    // A missing entry also gives nullopt, with `error` left untouched; only a GError fills it.
    if (failed(e, error) || !secret)
        return std::nullopt;
    const QString password = QString::fromUtf8(secret);
    // The returned text must be released with libsecret's own free function.
    secret_password_free(secret);
    return password;
}

bool store(const QString& server, const QString& user, const QString& password, QString* error)
{
    GError* e = nullptr;
    // The label is the text the keyring shows for the entry.
    const QByteArray label = "Ostrel mail password for " + key(user) + " at " + key(server);
    QByteArray secret = password.toUtf8();
    const gboolean ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                   secret.constData(), nullptr, &e, "server", key(server).constData(),
                                                   "user", key(user).constData(), nullptr);
    // The UTF-8 copy of the password is overwritten with zeros once the store call is done with
    // it.
    secret.fill('\0');
    if (failed(e, error))
        return false;
    // With no GError, `ok` still reports whether the store succeeded.
    return ok;
}

bool forget(const QString& server, const QString& user, QString* error)
{
    GError* e = nullptr;
    secret_password_clear_sync(schema(), nullptr, &e, "server", key(server).constData(), "user", key(user).constData(),
                               nullptr);
    // Whether anything was removed is not looked at, so forgetting an entry that is not there
    // still returns true.
    return !failed(e, error);
}

} // namespace MailSecret

namespace BookSecret {

std::optional<QString> lookup(const QString& book, QString* error)
{
    GError* e = nullptr;
    // Unlike the mail attributes, the book name is not trimmed, so it must match exactly as
    // stored.
    gchar* secret = secret_password_lookup_sync(bookSchema(), nullptr, &e, "book", book.toUtf8().constData(), nullptr);
    if (failed(e, error) || !secret)
        return std::nullopt;
    const QString passphrase = QString::fromUtf8(secret);
    secret_password_free(secret);
    return passphrase;
}

bool store(const QString& book, const QString& passphrase, QString* error)
{
    GError* e = nullptr;
    // The label is the text the keyring shows for the entry.
    const QByteArray label = "Ostrel passphrase of the book " + book.toUtf8();
    QByteArray secret = passphrase.toUtf8();
    const gboolean ok = secret_password_store_sync(bookSchema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                                   secret.constData(), nullptr, &e, "book", book.toUtf8().constData(),
                                                   nullptr);
    // The UTF-8 copy of the passphrase is overwritten with zeros once the store call is done with
    // it.
    secret.fill('\0');
    if (failed(e, error))
        return false;
    return ok;
}

bool forget(const QString& book, QString* error)
{
    GError* e = nullptr;
    // As with mail passwords, only a GError counts as failure; clearing an absent entry returns
    // true.
    secret_password_clear_sync(bookSchema(), nullptr, &e, "book", book.toUtf8().constData(), nullptr);
    return !failed(e, error);
}

} // namespace BookSecret
