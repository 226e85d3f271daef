#pragma once

// The context of a kiosk session, created once by the application root and handed to
// every kiosk widget and screen controller: the current skin and form project (not owned),
// the screen being shown, the preview state, the session's macro values with the sum,
// change and pay pack figures kept in them, the sound output and the shared SWF
// controller. It also expands the macros of kiosk texts while a preview runs.
//
// Used from the GUI thread only.

#include "buildlayout.h"
#include "fixnumber.h"
#include "pelmarknamespace.h"
#include "soundcontroller.h"

#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>

PELMARK_BEGIN_NAMESPACE

class FormProject;
class SwfController;
class TerminalTheme;
class PayPack;

class SessionManager : public QObject
{
    Q_OBJECT
    PELMARK_LAYOUT_ACCESS
public:
    explicit SessionManager(QObject* parent = nullptr);
    ~SessionManager() override;

    TerminalTheme* currentTheme() const { return m_currentTheme; }
    void setCurrentTheme(TerminalTheme* theme) { m_currentTheme = theme; }
    FormProject* currentProject() const { return m_currentProject; }
    void setCurrentProject(FormProject* project) { m_currentProject = project; }
    SwfController* swfController() const { return m_swfController; }
    void setSwfController(SwfController* controller) { m_swfController = controller; }

    bool isFormViewerRun() const { return m_formViewerRun; }
    // Emits formViewerStateChanged() on every call.
    void setIsFormViewerRun(bool running);
    bool designerMode() const { return m_designerMode; }
    void setDesignerMode(bool on) { m_designerMode = on; }

    QMap<QString, QString> macros() const { return m_macros; }
    // Replaces the whole map; emits nothing.
    void setMacros(const QMap<QString, QString>& macros);
    // Sets one entry, inserting it when missing, and emits macrosChanged().
    void setMacroValue(const QString& key, const QString& value);

    QString currency() const { return m_currency; }
    void setCurrency(const QString& currency) { m_currency = currency; }

    FixNumber currentInputSumm() const { return m_currentInputSumm; }
    // Keeps "pay.currentsumm" ("%1 %2": the sum and the currency; removed for a zero sum)
    // and emits currentInputSummChanged().
    void setCurrentInputSumm(const FixNumber& summ);
    // Keeps "pay.currentodd" likewise; emits macrosChanged() when the macro map changed.
    void setCurrentOdd(const FixNumber& odd);

    SoundController* soundController() { return &m_soundController; }

    // True only while a form viewer runs and click animations are on.
    bool isAnimationEnabled() const { return m_formViewerRun && m_animationEnabled; }
    void setAnimationEnabled(bool enabled) { m_animationEnabled = enabled; }

    QString auxiliaryText() const { return m_auxiliaryText; }
    void setAuxiliaryText(const QString& text) { m_auxiliaryText = text; }

    QString viewId() const { return m_viewId; }
    // Emits viewIdChanged() on every call.
    void setViewId(const QString& viewId);

    QStringList servicePhones() const { return m_servicePhones; }
    void setServicePhones(const QStringList& phones) { m_servicePhones = phones; }
    // Keys expanded after the standard macros, in list order.
    QStringList extraMacroKeys() const { return m_extraMacroKeys; }
    void setExtraMacroKeys(const QStringList& keys) { m_extraMacroKeys = keys; }

    // Emits acceptorStatusChange() with the text; nothing is stored.
    void setAcceptorStatus(const QString& status);

    // The customer's pay pack, not owned: whoever sets it keeps it alive while it is set.
    // Setting it updates no macro. Only the plug-in's build has a pay pack
    // (sessionmanager_plugin.cpp); in the designer's build a call fails to link.
    PayPack* payPack() const;
    void setPayPack(PayPack* pack);
    // Recomputes the paybox macros from the pay pack: "paybox.inputsumm" (its total with
    // the commissions), "paybox.input-current" (that total less the current input sum, "0"
    // when the sum is above it) and "paybox.commission", each as the number's text, a blank
    // and the currency text. Nothing without a pay pack; all three go when the pack's sums
    // fail. Emits nothing; setMacros, setCurrentInputSumm, setCurrentOdd and a non-empty
    // processPayPackChanged call it. The designer's build has no pay pack: there it does
    // nothing (sessionmanager_designer.cpp).
    void updatePayboxMacros();

    // The standard macro keys with their descriptions, translated at the call in the
    // context "SessionManager".
    static QMap<QString, QString> macrosDescriptions();
    // The text with its macros expanded: date macros, then the macro values with their
    // optional parts in square brackets, then the project's text files by name. In the
    // designer's build the text comes back unchanged while no form viewer runs (the editor
    // shows the macro keys); the plug-in's screens always expand.
    QString replaceMacros(const QString& text) const;

    // The expanded text never grows beyond this many characters: past it the expansion
    // stops with a log line and returns the text as far as it got.
    static constexpr int MaxExpandedTextLength = 1024 * 1024;

signals:
    void currentInputSummChanged(const FixNumber& summ);
    void payPackChanged(int count);
    void userAction();
    void macrosChanged();
    void lastNote(int note);
    void acceptorStatusChange(const QString& status);
    void needProviderSelectScreen(const QString& localUid);
    void needPayPackScreen();
    void viewIdChanged();
    void formViewerStateChanged();
    void needServiceMenu(bool servicePhoneAccepted);
    void newInetConnectionState(int connState, const QString& conStr, int signalLevel);
    void uiAction(const QString& action);

public slots:
    // Announces the number of payments in the pay pack: keeps "pay.count" (removing it and
    // "paybox.inputsumm" for an empty pack, while "paybox.input-current" and
    // "paybox.commission" keep their last texts), then emits macrosChanged() and
    // payPackChanged().
    void processPayPackChanged(int count);

private:
    // Replaces the project's text file names in the text by their contents.
    bool includeOtherFiles(QString& text) const;
    // Whether replaceMacros expands now: in the designer's build while a form viewer runs,
    // in the plug-in's build always (sessionmanager_designer.cpp, sessionmanager_plugin.cpp).
    bool expandsMacros() const;

    TerminalTheme* m_currentTheme = nullptr;
    FormProject* m_currentProject = nullptr;
    SwfController* m_swfController = nullptr;
    bool m_formViewerRun = false;
    bool m_designerMode = false;
    QMap<QString, QString> m_macros;
    QString m_currency;
    FixNumber m_currentInputSumm;
    FixNumber m_currentOdd;
    SoundController m_soundController;
    bool m_animationEnabled = false;
    QString m_auxiliaryText;
    QString m_viewId;
    QStringList m_servicePhones;
    QStringList m_extraMacroKeys;
#ifdef TERMINAL_PLUGIN_BUILD
    // The one place where the builds' layouts differ: the plug-in's build has this member
    // more, last, so that every member before it lies where the designer's build has it
    // (the plug-in reads the session that its host made).
    PayPack* m_payPack = nullptr;
#endif
};

PELMARK_END_NAMESPACE
