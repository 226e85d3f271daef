#pragma once

// A popup on a kiosk screen: it shows a small form of its own, the project's
// "popupWidgets/popupWidget_<index>.pmf", decides by its show rules when that form is
// visible, and on a press opens the provider selection screen of a form profile or the pay
// pack screen through the session's signals.

#include "nativewidgetcontroller.h"
#include "pelmarknamespace.h"

#include <QPointer>
#include <QPropertyAnimation>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QWidget>

class QVBoxLayout;

PELMARK_BEGIN_NAMESPACE

class SessionManager;

// The show rules of a popup. Each of the three conditions is -1 (not used), 0 (holds while
// the session has no such value: its macro is absent) or 1 (holds while the value is
// there); any other value never holds. hideOn lists the view ids of the screens on which the
// popup stays hidden. Map form: "ifOdd", "ifInputSumm", "ifPayboxPays", "hideOn".
class PopupShowSettings
{
public:
    PopupShowSettings() = default;
    // Starts from the defaults and takes each of the four keys that the map holds; a
    // condition that is not a number counts as not used (-1), with a log line.
    explicit PopupShowSettings(const QVariantMap& map);

    QVariantMap toVariantMap() const;
    // True when all three conditions are -1 and hideOn is empty.
    bool isEmpty() const;

    int ifOdd() const { return m_ifOdd; }
    void setIfOdd(int value) { m_ifOdd = value; }
    int ifInputSumm() const { return m_ifInputSumm; }
    void setIfInputSumm(int value) { m_ifInputSumm = value; }
    int ifPayboxPays() const { return m_ifPayboxPays; }
    void setIfPayboxPays(int value) { m_ifPayboxPays = value; }
    QStringList hideOn() const { return m_hideOn; }
    void setHideOn(const QStringList& viewIds) { m_hideOn = viewIds; }

    bool operator==(const PopupShowSettings& other) const;
    bool operator!=(const PopupShowSettings& other) const { return !(*this == other); }

private:
    int m_ifOdd = -1;
    int m_ifInputSumm = -1;
    int m_ifPayboxPays = -1;
    QStringList m_hideOn;
};

class PopupWidget : public QWidget
{
    Q_OBJECT
public:
    explicit PopupWidget(SessionManager* session, QWidget* parent = nullptr);
    ~PopupWidget() override;

    QVBoxLayout* mainLayout() const { return m_mainLayout; }

    // Form key "formProfileRef": the form profile whose provider selection a press opens.
    QString formProfileRef() const { return m_formProfileRef; }
    void setFormProfileRef(const QString& ref) { m_formProfileRef = ref; }
    // Form key "screenRef": the screen a press opens without a form profile; only
    // "payPackView" has an effect.
    QString screenRef() const { return m_screenRef; }
    void setScreenRef(const QString& ref) { m_screenRef = ref; }
    // Form key "showSettings"; replacing the rules does not check them at once.
    PopupShowSettings showSettings() const { return m_showSettings; }
    void setShowSettings(const PopupShowSettings& settings) { m_showSettings = settings; }
    // Form key "wgtIndex" (0 until set); setting it reloads the inner form.
    int wgtIndex() const { return m_wgtIndex; }
    void setWgtIndex(int index);

    // Replaces the inner form view (deleting the old one at once) and loads the form.
    void reloadPopupForm();
    // Loads the popup form into the current inner view.
    void setDynamicUi();
    NativeWidgetController* view() const { return m_view.data(); }
    QPropertyAnimation* clickAnimation() const { return m_clickAnimation.data(); }

    bool eventFilter(QObject* watched, QEvent* event) override;

public slots:
    // Applies the show rules to the inner view.
    void checkVisible();
    // Acts on a press: the form profile's provider selection, else the pay pack screen.
    void doClick();

private:
    void startClickAnimation();

    QVBoxLayout* m_mainLayout = nullptr;
    QString m_formProfileRef;
    QString m_screenRef;
    PopupShowSettings m_showSettings;
    SessionManager* m_session;  // not owned
    int m_wgtIndex = 0;
    QPointer<NativeWidgetController> m_view;
    QPointer<QPropertyAnimation> m_clickAnimation;
};

PELMARK_END_NAMESPACE
