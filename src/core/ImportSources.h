// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Tells whoever listens that the import sources were probed again (the contacts folder chosen in Setup),
// so the screens' import buttons follow the setting at once, not only at start-up.

#include <QObject>

class ImportSourcesNotifier : public QObject {
    Q_OBJECT

public:
    static ImportSourcesNotifier* instance();

signals:
    void changed();
};
