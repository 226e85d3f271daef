/*
 * Hosts an inner form, decides whether it is shown and turns a press on it into a session signal.
 * Setting the index replaces the inner view, loads the form file and then applies the show rules.
 * The rules are applied again whenever the session's macros or view id change. Presses on the
 * form's placed widgets are caught by the event filter and end in doClick, after an animation if
 * the session has them enabled. The rules are a plain value that converts to and from the map kept
 * in the form file.
 */
#include "popupwidget.h"

#include "embeddedform.h"
#include "formfilekeys.h"
#include "kioskwidgetutils.h"
#include "nativewidgetcontroller.h"
#include "sessionmanager.h"
#include "widgetnames.h"

#include <QDebug>
#include <QEvent>
#include <QFileInfo>
#include <QPropertyAnimation>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

namespace {

// A condition that is not a number is not used.
int conditionFrom(const QVariantMap& map, QLatin1String key)
{
    const QVariant value = map.value(key);
    bool ok = false;
    int condition = 0;
    // Only numbers and text are taken: " 1 " gives 1, while "yes", a boolean or a null leaves ok
    // false and ends in the warning and -1.
    switch (value.userType()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        condition = value.toInt(&ok);
        break;
    case QMetaType::QString:
        condition = value.toString().trimmed().toInt(&ok);
        break;
    default:
        break;
    }
    if (ok)
        return condition;
    qWarning() << "The popup show condition" << QString(key) << value << "is not a number; it is not used";
    return -1;
}

}  // namespace

PopupShowSettings::PopupShowSettings(const QVariantMap& map)
{
    // An absent key keeps its default silently; without this check conditionFrom would log a
    // warning for the missing value.
    if (map.contains(FormFileKeys::kIfOdd))
        m_ifOdd = conditionFrom(map, FormFileKeys::kIfOdd);
    if (map.contains(FormFileKeys::kIfInputSumm))
        m_ifInputSumm = conditionFrom(map, FormFileKeys::kIfInputSumm);
    if (map.contains(FormFileKeys::kIfPayboxPays))
        m_ifPayboxPays = conditionFrom(map, FormFileKeys::kIfPayboxPays);
    if (map.contains(FormFileKeys::kHideOn)) {
        for (const QVariant& viewId : map.value(FormFileKeys::kHideOn).toList())
            m_hideOn.append(viewId.toString());
    }
}

QVariantMap PopupShowSettings::toVariantMap() const
{
    QVariantList hideOn;
    for (const QString& viewId : m_hideOn)
        hideOn.append(viewId);
    // Every key is written, defaults included, so settings built from this map compare equal to
    // these.
    return QVariantMap{{FormFileKeys::kIfOdd, m_ifOdd},
                       {FormFileKeys::kIfInputSumm, m_ifInputSumm},
                       {FormFileKeys::kIfPayboxPays, m_ifPayboxPays},
                       {FormFileKeys::kHideOn, hideOn}};
}

bool PopupShowSettings::isEmpty() const
{
    // Only -1 counts as unused. A condition of 2 never holds, yet it makes the rules non-empty, so
    // in a viewer run it can hide the form.
    return m_ifOdd == -1 && m_ifInputSumm == -1 && m_ifPayboxPays == -1 && m_hideOn.isEmpty();
}

bool PopupShowSettings::operator==(const PopupShowSettings& other) const
{
    return m_ifOdd == other.m_ifOdd && m_ifInputSumm == other.m_ifInputSumm
        && m_ifPayboxPays == other.m_ifPayboxPays && m_hideOn == other.m_hideOn;
}

PopupWidget::PopupWidget(SessionManager* session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    initKioskForm(this, "PopupWidget", 400, 300);
    m_mainLayout = addMainLayout(this);
    if (m_session) {
        connect(m_session, &SessionManager::macrosChanged, this, &PopupWidget::checkVisible);
        connect(m_session, &SessionManager::viewIdChanged, this, &PopupWidget::checkVisible);
    }
}

PopupWidget::~PopupWidget() = default;

void PopupWidget::setWgtIndex(int index)
{
    m_wgtIndex = index;
    reloadPopupForm();
}

void PopupWidget::reloadPopupForm()
{
    replaceEmbeddedForm(m_view, m_session, this, m_mainLayout);
    // The view stays hidden while the form loads, and checkVisible then decides. It runs even when
    // setDynamicUi returned early without a form.
    m_view->hide();
    setDynamicUi();
    checkVisible();
}

void PopupWidget::setDynamicUi()
{
    const QString path = embeddedFormPath(m_session, WidgetNames::popupWidgetsDirName(),
                                          WidgetNames::popupWidgetFileName(), m_wgtIndex);
    if (path.isEmpty() || !m_view)
        return;
    qDebug() << "Popup form" << path;
    if (!QFileInfo::exists(path) || !m_view->loadFromFile(path))
        return;
    // A press goes to the inner widget under it, so the popup has to filter each placed widget to
    // see it.
    for (const WidgetPlacement& placement : m_view->placements()) {
        if (placement.widget)
            placement.widget->installEventFilter(this);
    }
}

void PopupWidget::checkVisible()
{
    if (!m_view)
        return;
    // Outside a viewer run, or without rules, the form is simply shown and stays shown.
    if (!m_session || !m_session->isFormViewerRun() || m_showSettings.isEmpty()) {
        // isVisibleTo ignores whether the popup or its screen is shown. isVisible would be false
        // on a hidden screen, whatever the state of the view itself.
        if (!m_view->isVisibleTo(this))
            m_view->show();
        return;
    }
    // hideOn comes before the conditions: on a listed screen the form is hidden even if one of
    // them holds.
    if (!m_showSettings.hideOn().isEmpty() && m_showSettings.hideOn().contains(m_session->viewId())) {
        if (m_view->isVisibleTo(this))
            m_view->hide();
        return;
    }
    // Starts true only when no condition is used, that is, when the rules consist of hideOn alone.
    bool visible = m_showSettings.ifOdd() == -1 && m_showSettings.ifInputSumm() == -1
        && m_showSettings.ifPayboxPays() == -1;
    const QMap<QString, QString> macros = m_session->macros();
    // The conditions are alternatives, and one that holds is enough. With ifOdd 1, ifInputSumm 0
    // and neither macro present, the first gives false and the second true, so the form is shown.
    if (m_showSettings.ifOdd() != -1)
        visible = macros.contains(QStringLiteral("pay.currentodd")) ? m_showSettings.ifOdd() == 1
                                                                    : m_showSettings.ifOdd() == 0;
    if (!visible && m_showSettings.ifInputSumm() != -1)
        visible = macros.contains(QStringLiteral("pay.currentsumm")) ? m_showSettings.ifInputSumm() == 1
                                                                     : m_showSettings.ifInputSumm() == 0;
    if (!visible && m_showSettings.ifPayboxPays() != -1)
        visible = macros.contains(QStringLiteral("pay.count")) ? m_showSettings.ifPayboxPays() == 1
                                                               : m_showSettings.ifPayboxPays() == 0;
    if (visible != m_view->isVisibleTo(this))
        m_view->setVisible(visible);
}

bool PopupWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        startClickAnimation();
        // The press stops here and the inner widget never receives it; other events pass through.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void PopupWidget::startClickAnimation()
{
    if (!m_session || !m_session->isAnimationEnabled()) {
        doClick();
        return;
    }
    m_clickAnimation = playPressAnimation(this, m_clickAnimation);
    // If the helper hands back the same animation as before, the unique connection keeps one
    // finish from calling doClick twice.
    if (m_clickAnimation)
        connect(m_clickAnimation, &QPropertyAnimation::finished, this, &PopupWidget::doClick,
                Qt::UniqueConnection);
}

void PopupWidget::doClick()
{
    // A form profile takes precedence: once it is set, screenRef is not looked at, even without a
    // session.
    if (!m_formProfileRef.isEmpty()) {
        if (m_session)
            emit m_session->needProviderSelectScreen(m_formProfileRef);
        return;
    }
    if (m_screenRef == QLatin1String("payPackView") && m_session)
        emit m_session->needPayPackScreen();
}

PELMARK_END_NAMESPACE
