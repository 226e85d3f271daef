#pragma once

// One seam for the value dialogs that the style and property editors open: each
// operation runs its dialog modally and returns whether it was accepted and what the
// caller reads from it. Editors call ValueDialogs::current(); the designer's dialogs
// (DesignerValueDialogs, designervaluedialogs.h, installed as the default at start-up)
// answer unless a test installed a scripted answerer (tests/support/scriptedvaluedialogs.h).
//
// Later dialogs are added here as further operations, each implemented by
// BasicValueDialogs or DesignerValueDialogs and by the scripted answerer.

#include "popupwidget.h"
#include "widgetpadding.h"

#include <QGradient>
#include <QString>
#include <QStringList>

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
        // The chosen file name inside the skin's images folder; empty when the picker was
        // accepted with nothing chosen.
        QString fileName;
    };
    // A chosen file: a file name of the project's folders, or the uid of a server file.
    struct FileChoice
    {
        bool accepted = false;
        QString fileName;
    };
    struct TextChoice
    {
        bool accepted = false;
        QString text;
    };
    struct StyleChoice
    {
        bool accepted = false;
        QString styleKey;  // "category/@/name" of the chosen custom style; empty for none
    };
    struct ProfileChoice
    {
        bool accepted = false;
        qint64 profileId = -1;
    };
    struct PopupSettingsChoice
    {
        bool accepted = false;
        PopupShowSettings settings;
    };
    struct PaddingChoice
    {
        bool accepted = false;
        WidgetPadding padding;
    };
    // The provider parameter picked for a new parameter field.
    struct ParameterChoice
    {
        bool accepted = false;
        QString parameter;
    };
    // The macro label's text and its three hiding flags.
    struct IniTextChoice
    {
        bool accepted = false;
        QString text;
        bool hideIfZeroInputSumm = false;
        bool hideIfZeroPayboxCount = false;
        bool hideIfNullMinSumm = false;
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

    // The property editor's dialogs. The pickers that may be missing tell whether they
    // can be shown.
    virtual bool canPickCustomStyle() const = 0;
    virtual bool canPickFormProfile() const = 0;
    virtual bool canPickGifFile() const = 0;
    virtual bool canPickSwfFile() const = 0;
    virtual bool canPickOtherFile() const = 0;
    virtual bool canPickServerFile() const = 0;
    // A custom style of the current skin.
    virtual StyleChoice pickCustomStyle(SessionManager* session, QWidget* parent) = 0;
    // A form profile of the local database (the profile list in select mode).
    virtual ProfileChoice pickFormProfile(SessionManager* session, QWidget* parent) = 0;
    // A GIF or Flash file of the project.
    virtual FileChoice pickGifFile(SessionManager* session, QWidget* parent) = 0;
    virtual FileChoice pickSwfFile(SessionManager* session, QWidget* parent) = 0;
    // One of the project's other files, listed under the filter name with the patterns.
    virtual FileChoice pickOtherFile(SessionManager* session, const QString& filterName,
                                     const QStringList& patterns, const QString& title, QWidget* parent)
        = 0;
    // A sound file of the dealer's server files (the server files list in pick mode): its uid.
    virtual FileChoice pickServerFile(SessionManager* session, QWidget* parent) = 0;
    // The show conditions of a popup.
    virtual PopupSettingsChoice editPopupShowSettings(const PopupShowSettings& settings, QWidget* parent) = 0;
    // The text template of a macro label with its three flags.
    virtual IniTextChoice editIniText(SessionManager* session, bool hideIfZeroInputSumm,
                                      bool hideIfZeroPayboxCount, bool hideIfNullMinSumm, const QString& text,
                                      QWidget* parent)
        = 0;
    // A multi-line plain text, in a dialog with the title.
    virtual TextChoice editText(const QString& text, const QString& title, QWidget* parent) = 0;
    // Four paddings, in a dialog with the title.
    virtual PaddingChoice editPadding(const WidgetPadding& padding, const QString& title, QWidget* parent)
        = 0;
    // One input parameter of the provider for a new parameter field; not accepted when
    // the user cancels or picks none.
    virtual ParameterChoice pickProviderParameter(qint64 providerId, QWidget* parent) = 0;

    // The installed answerer; when none is installed the default dialogs (the designer's
    // once installed as the default, else this library's own).
    static ValueDialogs* current();
    // Sets the dialogs that current() gives while no answerer is installed (not owned;
    // nullptr restores this library's own).
    static void setDefault(ValueDialogs* dialogs);
    // Installs an answerer (not owned; nullptr restores the designer's dialogs) and returns
    // the previous one (nullptr when it was the designer's).
    static ValueDialogs* install(ValueDialogs* dialogs);
};

// The dialogs of the editor library itself. The pickers of the skin's images, textures
// and styles, of form profiles and of the project's and the dealer's files live above this
// library: here each reports false and its pick is never accepted.
class BasicValueDialogs : public ValueDialogs
{
public:
    GradientChoice selectGradient(GradientManager* gradients, QWidget* parent) override;
    bool canPickThemeImage() const override { return false; }
    bool canPickTexturePart() const override { return false; }
    ImageChoice pickThemeImage(SessionManager* session, QWidget* parent) override;
    ImageChoice pickTexturePart(SessionManager* session, QWidget* parent) override;

    bool canPickCustomStyle() const override { return false; }
    bool canPickFormProfile() const override { return false; }
    bool canPickGifFile() const override { return false; }
    bool canPickSwfFile() const override { return false; }
    bool canPickOtherFile() const override { return false; }
    bool canPickServerFile() const override { return false; }
    StyleChoice pickCustomStyle(SessionManager* session, QWidget* parent) override;
    ProfileChoice pickFormProfile(SessionManager* session, QWidget* parent) override;
    FileChoice pickGifFile(SessionManager* session, QWidget* parent) override;
    FileChoice pickSwfFile(SessionManager* session, QWidget* parent) override;
    FileChoice pickOtherFile(SessionManager* session, const QString& filterName, const QStringList& patterns,
                             const QString& title, QWidget* parent) override;
    FileChoice pickServerFile(SessionManager* session, QWidget* parent) override;

    PopupSettingsChoice editPopupShowSettings(const PopupShowSettings& settings, QWidget* parent) override;
    IniTextChoice editIniText(SessionManager* session, bool hideIfZeroInputSumm, bool hideIfZeroPayboxCount,
                              bool hideIfNullMinSumm, const QString& text, QWidget* parent) override;
    TextChoice editText(const QString& text, const QString& title, QWidget* parent) override;
    PaddingChoice editPadding(const WidgetPadding& padding, const QString& title, QWidget* parent) override;
    ParameterChoice pickProviderParameter(qint64 providerId, QWidget* parent) override;
};
