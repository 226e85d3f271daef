#pragma once

// One seam for the value dialogs that the style and property editors open: each
// operation runs its dialog modally and returns whether it was accepted and what the
// caller reads from it. Editors call ValueDialogs::current(); the designer's dialogs
// answer unless a test installed a scripted answerer (tests/support/scriptedvaluedialogs.h).
//
// Later dialogs are added here as further operations, each implemented by
// DesignerValueDialogs and by the scripted answerer.

#include <QGradient>
#include <QString>

class GradientManager;
class SessionManager;
class QWidget;

class ValueDialogs
{
public:
    struct GradientChoice
    {
        bool accepted = false;
        QGradient gradient;  // the picked gradient when accepted
    };
    struct ImageChoice
    {
        bool accepted = false;
        QString fileName;  // the chosen file name inside the skin's images folder; may be empty
    };

    virtual ~ValueDialogs() = default;

    // The gradient picker over the collection; the user may add, change, rename and
    // remove gradients of it before picking one.
    virtual GradientChoice selectGradient(GradientManager* gradients, QWidget* parent) = 0;

    // Whether the pickers of the current skin's images and texture parts can be shown.
    virtual bool canPickThemeImage() const = 0;
    virtual bool canPickTexturePart() const = 0;
    // The picker of the current skin's images.
    virtual ImageChoice pickThemeImage(SessionManager* session, QWidget* parent) = 0;
    // The texture editor in pick mode: the file name of the chosen texture part.
    virtual ImageChoice pickTexturePart(SessionManager* session, QWidget* parent) = 0;

    // The installed answerer, the designer's dialogs when none is installed.
    static ValueDialogs* current();
    // Installs an answerer (not owned; nullptr restores the designer's dialogs) and returns
    // the previous one (nullptr when it was the designer's).
    static ValueDialogs* install(ValueDialogs* dialogs);
};

// The designer's own dialogs.
class DesignerValueDialogs : public ValueDialogs
{
public:
    GradientChoice selectGradient(GradientManager* gradients, QWidget* parent) override;
    // The skin image picker and the texture editor are not attached yet: both report
    // false, and their pick operations are never accepted.
    bool canPickThemeImage() const override { return false; }
    bool canPickTexturePart() const override { return false; }
    ImageChoice pickThemeImage(SessionManager* session, QWidget* parent) override;
    ImageChoice pickTexturePart(SessionManager* session, QWidget* parent) override;
};
