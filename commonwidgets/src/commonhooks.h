#pragma once

// The one way the common widget library reaches the designer. The designer installs its
// hooks at start-up; the plug-in build installs none and runs on the empty hooks, whose
// operations all answer "nothing here". Later parts of the designer add their operations
// to ICommonHooks, each with an empty default.

#include "pelmarknamespace.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

PELMARK_BEGIN_NAMESPACE

class SessionManager;

// A screen editor that is never shown: the project model builds default screens with it,
// saves them to their form files and destroys it.
class IScratchScreenEditor
{
public:
    virtual ~IScratchScreenEditor() = default;

    // Writes the edited form as a form file at the path, replacing it; false when the
    // file cannot be written or the editor has no form.
    virtual bool saveToFile(const QString& path) = 0;
    // Replaces the edited form by the file's content.
    virtual bool loadFromFile(const QString& path) = 0;
    virtual void setSubclassId(const QString& subclassId) = 0;
    // The widgets placed on the edited form, in placement order.
    virtual QList<QWidget*> widgets() const = 0;
    // Sets the "required" flag of every placed widget.
    virtual void setWidgetsRequired(bool required) = 0;

    // Builders of the default standard screens.
    virtual void createProvidersView(const QString& nameSuffix) = 0;
    virtual void createProviderParametersView(const QStringList& parameterNames,
                                              const QStringList& parameterLabels)
        = 0;
    virtual void createProvidersSearchView() = 0;
    virtual void createPaymentView() = 0;
    virtual void createMessagesView() = 0;
    virtual void createChangeProviderView() = 0;
    virtual void createChecksView() = 0;
    virtual void createOnlineCheckView() = 0;
    virtual void createInputSummView() = 0;
    virtual void createPayPackView() = 0;
    virtual void createPayPackItemView() = 0;
    virtual void createTerminalInformationView() = 0;
    virtual void createPopupsView() = 0;
    virtual void createPaySearchView() = 0;
    virtual void createPaymentPayboxView() = 0;
    virtual void createComissionInfoView() = 0;
    virtual void createPaymentDetailView() = 0;
    virtual void createCustomDeadScreenView() = 0;
    virtual void createPopupWidgetView(int number) = 0;
    virtual void createProviderQuickSearchView(int number) = 0;
    virtual void createCustomDigitalKeyboardView(int number) = 0;
};

class ICommonHooks
{
public:
    virtual ~ICommonHooks() = default;

    // A scratch screen editor of an empty form with the grid (columns x rows) on a scene
    // of the size, named by the form file name; nullptr when none can be made here.
    virtual std::unique_ptr<IScratchScreenEditor> createScratchEditor(SessionManager* session, int columns,
                                                                      int rows, const QSize& sceneSize,
                                                                      const QString& formFileName)
    {
        Q_UNUSED(session)
        Q_UNUSED(columns)
        Q_UNUSED(rows)
        Q_UNUSED(sceneSize)
        Q_UNUSED(formFileName)
        return nullptr;
    }

    // The folder of the dealer's server sound files; empty when there is none.
    virtual QString soundFolder() const { return QString(); }
};

class CommonHooks
{
public:
    // The installed hooks, or the empty hooks when none are installed.
    static ICommonHooks* hooks();
    // Installs hooks (not owned; nullptr restores the empty hooks) and returns the
    // previous ones (nullptr when they were the empty hooks).
    static ICommonHooks* install(ICommonHooks* hooks);
    // True while hooks other than the empty ones are installed.
    static bool isInstalled();
};

PELMARK_END_NAMESPACE
