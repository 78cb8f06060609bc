// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Notices on the desktop through its notification service (org.freedesktop.Notifications on the session
// bus). A desktop without the service, or a session without a bus, shows nothing and nothing is said.

#include <QString>

namespace DesktopNotice {

// Whether the session bus has a notification service (running, or one the bus can start).
bool available();
// Shows a notice; false when there is no service or it refused. Waits at most a few seconds.
bool show(const QString& summary, const QString& body);

} // namespace DesktopNotice
