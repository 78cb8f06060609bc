// SPDX-License-Identifier: GPL-3.0-or-later
#include "RecordScreens.h"

#include "AddressesScreen.h"
#include "AutoScreen.h"
#include "CategoryScreen.h"
#include "DatesByMonthScreen.h"
#include "ScreenDefinitions.h"

#include <QWidget>

namespace {

QWidget* createCategoryScreen(const QString& word, QWidget* parent)
{
    // A word with no definition builds nothing.
    const ScreenDefinition* def = categoryScreen(word);
    if (!def)
        return nullptr;
    auto* screen = new CategoryScreen(*def, parent);
    // A screen that fails to load is deleted here, so the caller gets either a loaded screen or
    // nullptr.
    if (!screen->load()) {
        delete screen;
        return nullptr;
    }
    return screen;
}

// The screens of their own design: Addresses, Auto and Dates by Month.
template <typename Screen>
QWidget* createOwnScreen(const QString&, QWidget* parent)
{
    // The selection word is not used here; the screen type alone decides what is built.
    auto* screen = new Screen(parent);
    if (!screen->load()) {
        delete screen;
        return nullptr;
    }
    return screen;
}

// One row per screen: the toolbar's selection word and the function that builds the screen (which tells
// the user and returns nullptr when its data cannot be read). A new screen adds its row here.
struct ScreenFactoryEntry {
    const char* word;
    QWidget* (*create)(const QString& word, QWidget* parent);
};

// The order of these rows is the order recordScreenWords returns. Lookup takes the first row whose
// word matches.
constexpr ScreenFactoryEntry ScreenFactory[] = {
    {"Bankcards", createCategoryScreen},
    {"QuickReference", createCategoryScreen},
    {"Restaurants", createCategoryScreen},
    {"Emergency", createCategoryScreen},
    {"Family", createCategoryScreen},
    {"Insurance", createCategoryScreen},
    {"Warranty", createCategoryScreen},
    {"Other", createCategoryScreen},
    {"Addresses", createOwnScreen<AddressesScreen>},
    {"Auto", createOwnScreen<AutoScreen>},
    {"DatesByMonth", createOwnScreen<DatesByMonthScreen>},
};

std::function<void()>& infoHandler()
{
    // A function-local static, empty until setShowInfoWindowHandler installs a handler.
    static std::function<void()> handler;
    return handler;
}

} // namespace

bool saveRecordScreen(QWidget* screen, QString* failure)
{
    // The first type that matches decides how the screen saves. A widget of none of these types
    // has nothing waiting and gives true.
    if (auto* category = qobject_cast<CategoryScreen*>(screen))
        return category->savePending(failure);
    if (auto* grid = qobject_cast<GridScreen*>(screen))
        return grid->savePending(failure);
    if (auto* autoScreen = qobject_cast<AutoScreen*>(screen))
        return autoScreen->saveFields(failure);
    return true;
}

QWidget* createRecordScreen(const QString& selectionWord, QWidget* parent)
{
    for (const ScreenFactoryEntry& entry : ScreenFactory)
        if (selectionWord == QLatin1String(entry.word))
            return entry.create(selectionWord, parent);
    return nullptr;
}

QStringList recordScreenWords()
{
    QStringList words;
    for (const ScreenFactoryEntry& entry : ScreenFactory)
        words << QString::fromLatin1(entry.word);
    return words;
}

void setShowInfoWindowHandler(std::function<void()> handler)
{
    infoHandler() = std::move(handler);
}

void showInfoWindow()
{
    // With no handler installed, a click on the info picture does nothing.
    if (infoHandler())
        infoHandler()();
}
