// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "ostrel [--home DIR] --sync [--server URL --user NAME] [--password-fd N]": one sync without windows, for
// a timer or a cron job. Given --server and --user they become the account first. The password is read
// from descriptor N (up to the first line break) when given, else taken from the desktop's secret store; a
// headless run never stores it. Exit 0 on success, 1 on failure (the reason on standard error), 2 on a
// mistaken command line.

#include <QStringList>

namespace SyncCommand {

bool isSyncCommand(const QStringList& arguments);
int run(const QStringList& arguments);

} // namespace SyncCommand
