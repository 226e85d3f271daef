#pragma once

// The vocabulary of standard kiosk widgets: the object names that the standard screens
// give their widgets, each with the title of its screen and a description, the special key
// codes of keyboard buttons and the kinds of provider tables. The same class names the
// form files and folders of a project's screens, the default locale and the default grid
// placement of each standard widget; those answers are constants and read no registry.
//
// Every text is translated in the context "WidgetNames": the registry and key code names
// when the object is built, the other texts at each call.

#include "pelmarknamespace.h"
#include "widgetplacement.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

PELMARK_BEGIN_NAMESPACE

class WidgetNames : public QObject
{
    Q_OBJECT
public:
    // Fills the registry and the key code names.
    explicit WidgetNames(QObject* parent = nullptr);
    // With leaveEmpty true both tables stay empty (for callers that only ask the constant
    // names below).
    explicit WidgetNames(bool leaveEmpty, QObject* parent = nullptr);
    ~WidgetNames() override;

    // The registry: object name to (screen title, description), in key order.
    QMap<QString, QStringList> standardNames() const { return m_standardNames; }
    // Key code to its name: -1001 shift change, -1000 language change, 0 no code,
    // Qt::Key_Backspace.
    QMap<int, QString> keyCodes() const { return m_keyCodes; }

    // 0 "Group or provider", 1 "Provider", 2 "Group"; empty for any other kind.
    static QString providerKindName(int kind);

    // The description of a widget by its object name. When the registry answers, its
    // screen title is written into screen; otherwise screen keeps what the caller put in.
    QString description(const QString& objectName, QString& screen) const;
    QString description(const QString& objectName) const;

    // Folders of a project's optional screens.
    static QString providerPluginFormsDirName();
    static QString fullKeyboardsDirName();
    static QString digitalKeyboardsDirName();
    static QString providerQuickSearchDirName();
    static QString popupWidgetsDirName();
    static QString providerFormsDirName();

    // Form files of the screens; %1 (and %2) are filled with decimal numbers by the caller.
    static QString onlineCheckViewFileName();
    static QString terminalInformationViewFileName();
    static QString comissionInfoViewFileName();
    static QString customDeadScreenFileName();
    static QString paySearchViewFileName();
    static QString providersSearchFormFileName();
    static QString customFullKeyboardFileName();
    static QString providerQuickSearchFileName();
    static QString popupWidgetFileName();
    static QString customDigitalKeyboardFileName();
    static QString inputSummViewFileName();
    static QString payPackItemViewFileName();
    static QString payPackViewFileName();
    static QString checksViewFileName();
    static QString changeProviderFileName();
    static QString messageFormFileName();
    static QString paymentFormFileName();
    static QString paymentDetailFormFileName();
    static QString paymentPayboxFormFileName();
    static QString providerFormFileName();
    static QString providerParametersFormFileName();
    static QString providersFormFileName();
    static QString popupsFormFileName();
    static QString customRootScreenFileName();
    static QString providerGroupScreenFileName();
    static QString providerCustomGroupScreenFileName();

    // "ru_RU", whatever the system locale is.
    static QString defaultLocale();

    // The default grid place of a standard widget on its screen, (1, 1, 10, 10), z 0, not
    // required for an empty or unknown name. The grid size and the last text do not
    // change the result; the placement carries no widget and no session.
    static WidgetPlacement defaultPosition(int gridRows, int gridCols, const QString& objectName,
                                           const QString& other);
    static WidgetPlacement defaultPosition(const QString& objectName);

private:
    QMap<QString, QStringList> m_standardNames;
    QMap<int, QString> m_keyCodes;
};

PELMARK_END_NAMESPACE
