#include "ImportSources.h"

ImportSourcesNotifier* ImportSourcesNotifier::instance()
{
    static ImportSourcesNotifier notifier;
    return &notifier;
}
