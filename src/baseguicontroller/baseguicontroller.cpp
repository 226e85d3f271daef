/*
 * Keeps pointers to the bound form and its sound players, and plays the first player's file
 * through the session. setUi has to run before playScreenSound, which does nothing while the
 * player list is empty.
 */
#include "baseguicontroller.h"

#include "commonhooks.h"
#include "sessionmanager.h"
#include "soundfileplayer.h"
#include "widgetscontroller.h"

#include <QDebug>
#include <QDir>

BaseGuiController::BaseGuiController(SessionManager* sessionManager)
    : session(sessionManager)
{ }

BaseGuiController::~BaseGuiController() = default;

void BaseGuiController::setUi(WidgetsController* widgets)
{
    // Cleared before the null check, so unbinding or binding another form leaves no pointers to
    // the previous form's players.
    soundPlayers.clear();
    ui = widgets;
    qDebug() << "base set ui";
    if (!ui)
        return;
    for (const WidgetPlacement& placement : ui->widgetPlacements()) {
        if (auto* player = qobject_cast<SoundFilePlayer*>(placement.widget))
            soundPlayers.append(player);
    }
}

void BaseGuiController::registerButton(QWidget* button)
{
    Q_UNUSED(button)
}

void BaseGuiController::playScreenSound()
{
    // Checked first because first() must not be called on an empty list.
    if (soundPlayers.isEmpty() || !session)
        return;
    const QString folder = CommonHooks::hooks()->soundFolder();
    if (folder.isEmpty())
        return;
    // The uid becomes a path only as a plain name inside the sound folder.
    const QString path = QDir::fromNativeSeparators(soundPlayers.first()->soundFilePath(folder));
    if (path.isEmpty())
        return;
    session->soundController()->playFile(path);
}
