// SPDX-License-Identifier: GPL-3.0-or-later
#include "Translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace {

// Each translator sits in a function-local static so that install and remove share it. The
// unique_ptr keeps the object alive for as long as the application holds its raw pointer.
std::unique_ptr<QTranslator>& ownTranslator()
{
    static std::unique_ptr<QTranslator> t;
    return t;
}

std::unique_ptr<QTranslator>& toolkitTranslator()
{
    static std::unique_ptr<QTranslator> t;
    return t;
}

} // namespace

namespace Translations {

bool install(const QLocale& locale)
{
    // Removing first lets a second call change the language instead of stacking two catalogues.
    remove();
    if (locale.language() == QLocale::English || locale.language() == QLocale::C)
        return false;
    // The toolkit catalogue is optional. When the system has none for this language, the program's
    // own catalogue is still tried.
    auto toolkit = std::make_unique<QTranslator>();
    if (toolkit->load(locale, QStringLiteral("qtbase"), QStringLiteral("_"),
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(toolkit.get());
        toolkitTranslator() = std::move(toolkit);
    }
    auto own = std::make_unique<QTranslator>();
    // The toolkit translator, if loaded, stays installed even when this fails.
    if (!own->load(locale, QStringLiteral("ostrel"), QStringLiteral("_"), QStringLiteral(":/i18n")))
        return false;
    QCoreApplication::installTranslator(own.get());
    ownTranslator() = std::move(own);
    return true;
}

void remove()
{
    for (auto* t : { &ownTranslator(), &toolkitTranslator() })
        if (*t) {
            QCoreApplication::removeTranslator(t->get());
            t->reset();
        }
}

} // namespace Translations
