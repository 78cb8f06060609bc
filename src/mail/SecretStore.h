// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Mail passwords and the book's passphrase the user asked us to remember, kept in the desktop's secret store (the Secret Service
// over D-Bus, through libsecret) under the server and the user name. Never in OL.ini or a database.

#include <QString>
#include <optional>

namespace MailSecret {

// The remembered password, or nothing (also when the store cannot be reached; `error` then says why).
std::optional<QString> lookup(const QString& server, const QString& user, QString* error = nullptr);
bool store(const QString& server, const QString& user, const QString& password, QString* error = nullptr);
bool forget(const QString& server, const QString& user, QString* error = nullptr);

} // namespace MailSecret

// The passphrase of an encrypted book, when the user asked to remember it, kept the same way under the book's path.
namespace BookSecret {

std::optional<QString> lookup(const QString& book, QString* error = nullptr);
bool store(const QString& book, const QString& passphrase, QString* error = nullptr);
bool forget(const QString& book, QString* error = nullptr);

} // namespace BookSecret
