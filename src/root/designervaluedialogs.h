#pragma once

#include "valuedialogs.h"

// The designer's own dialogs: those of the editor library and the pickers of the skin
// style, theme image, texture, media file and server file dialogs, and the form profile
// list in select mode. Built in the library above the skin editors; the
// designer's root makes them the default at start-up.
class DesignerValueDialogs : public BasicValueDialogs
{
public:
    // Makes one process-wide instance the dialogs that current() gives while no answerer
    // is installed.
    static void installAsDefault();

    bool canPickThemeImage() const override { return true; }
    bool canPickTexturePart() const override { return true; }
    // A pick accepted without a chosen image or part has an empty file name.
    ImageChoice pickThemeImage(SessionManager* session, QWidget* parent) override;
    ImageChoice pickTexturePart(SessionManager* session, QWidget* parent) override;

    bool canPickCustomStyle() const override { return true; }
    bool canPickGifFile() const override { return true; }
    bool canPickSwfFile() const override { return true; }
    bool canPickOtherFile() const override { return true; }
    bool canPickServerFile() const override { return true; }
    bool canPickFormProfile() const override { return true; }
    StyleChoice pickCustomStyle(SessionManager* session, QWidget* parent) override;
    FileChoice pickGifFile(SessionManager* session, QWidget* parent) override;
    FileChoice pickSwfFile(SessionManager* session, QWidget* parent) override;
    FileChoice pickOtherFile(SessionManager* session, const QString& filterName, const QStringList& patterns,
                             const QString& title, QWidget* parent) override;
    FileChoice pickServerFile(SessionManager* session, QWidget* parent) override;
    ProfileChoice pickFormProfile(SessionManager* session, QWidget* parent) override;
};
