/*
 * Keeps one process-wide handler, held in a function-local static, for showing the info window;
 * setShowInfoWindowHandler replaces it and showInfoWindow calls it only when one is set.
 */
#include "RecordScreens.h"

#include <QWidget>

namespace {

std::function<void()>& infoHandler()
{
    static std::function<void()> handler;
    return handler;
}

} // namespace

QWidget* createRecordScreen(const QString& selectionWord, QWidget* parent)
{
    Q_UNUSED(selectionWord);
    Q_UNUSED(parent);
    return nullptr;
}

QStringList recordScreenWords()
{
    return {};
}

void setShowInfoWindowHandler(std::function<void()> handler)
{
    infoHandler() = std::move(handler);
}

void showInfoWindow()
{
    if (infoHandler())
        infoHandler()();
}
