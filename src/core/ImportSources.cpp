// SPDX-License-Identifier: GPL-3.0-or-later
#include "ImportSources.h"

ImportSourcesNotifier* ImportSourcesNotifier::instance()
{
    // Made on the first call; every caller gets this one object, so every listener hears one
    // changed().
    static ImportSourcesNotifier notifier;
    return &notifier;
}
