#pragma once

// The common part of the kiosk screen controllers that drive one designed form each: the
// session context, the live widgets of the bound form and the form's sound players. The
// derived controllers are QObjects first and this class second; they are owned and
// deleted as QObjects, never through a pointer to this class.

#include <QList>

class SessionManager;
class SoundFilePlayer;
class WidgetsController;
class QWidget;

class BaseGuiController
{
public:
    explicit BaseGuiController(SessionManager* session);
    // Not virtual: see above.
    ~BaseGuiController();

    BaseGuiController(const BaseGuiController&) = delete;
    BaseGuiController& operator=(const BaseGuiController&) = delete;

    // Binds the controller to a loaded form and collects its sound players in placement
    // order; null leaves the controller unbound and without players.
    virtual void setUi(WidgetsController* ui);
    // Called once for each control button that a derived controller wires; does nothing.
    void registerButton(QWidget* button);
    // Plays the file of the form's first sound player from the dealer's sound folder, when
    // that file exists and the session has a sound output; otherwise nothing.
    void playScreenSound();

    WidgetsController* widgetsController() const { return ui; }
    SessionManager* sessionManager() const { return session; }
    QList<SoundFilePlayer*> screenSoundPlayers() const { return soundPlayers; }

protected:
    WidgetsController* ui = nullptr;  // not owned
    QList<SoundFilePlayer*> soundPlayers;  // not owned; used right after setUi only
    SessionManager* session = nullptr;  // not owned
};
