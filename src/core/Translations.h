// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The program in the user's language: its own catalogue (built into the program) and the toolkit's
// texts for the standard buttons and dialogs (from the system's Qt translations, when installed).

#include <QLocale>

namespace Translations {

// Installs the translators for `locale` on the running application, replacing any installed before.
// English needs none: the texts in the code are English. Returns whether the program's own catalogue
// for that language was found.
bool install(const QLocale& locale = QLocale::system());

// Removes the installed translators: the program speaks English again.
void remove();

} // namespace Translations
