// The skin's styles on the edited form, the keyboard-language submenu of a custom full
// keyboard form and the pulsing warning on the standard providers screen.

#include "basetextscalewidget.h"
#include "customdigitalkeyboard.h"
#include "customfullkeyboard.h"
#include "formfilekeys.h"
#include "formprofilesloader.h"
#include "formtester.h"
#include "fullkeyboardbutton.h"
#include "paypacktablewidget.h"
#include "popupwidget.h"
#include "providerquicksearchwidget.h"
#include "providersgroup.h"
#include "providersloader.h"
#include "providerstablewidget.h"
#include "sessionmanager.h"
#include "summline.h"
#include "terminaltheme.h"
#include "widgeteditor.h"
#include "widgetnames.h"

#include <QAction>
#include <QDebug>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QPropertyAnimation>

// Puts the session's current skin and the form's own settings onto the live widgets of the edited
// form. The theme's style sheet goes on first and the refresh by widget type follows, as a sheet
// can change the font that the text scaling works on. The language submenu keeps its actions in a
// map under keys such as "ru_upper"; its slot looks up the sender there and splits the key again.
// The warning is gated by file name and binding, and its colour runs through one animation, which
// the show, hide and direction methods share and which turns round at each end.
void WidgetEditor::reloadStyles()
{
    if (!form_() || !m_session || !m_session->currentTheme())
        return;
    TerminalTheme* theme = m_session->currentTheme();
    const QList<WidgetPlacement> placements = form_()->widgetPlacements();
    for (const WidgetPlacement& placement : placements) {
        QWidget* widget = placement.widget;
        const QString styleSheet = theme->widgetStyleSheet(true, widget);
        // An empty sheet is not applied, so the widget keeps the one it already has.
        if (!styleSheet.isEmpty()) {
            qDebug().noquote() << QStringLiteral("\"%1\"").arg(styleSheet);
            widget->setStyleSheet(styleSheet);
        }
        if (qobject_cast<PayPackTableWidget*>(widget))
            FormTester::fillTestData(m_session, form_());
        if (auto* search = qobject_cast<ProviderQuickSearchWidget*>(widget))
            search->reloadSearchForm();
        if (auto* popup = qobject_cast<PopupWidget*>(widget))
            popup->reloadPopupForm();
        if (auto* keyboard = qobject_cast<CustomDigitalKeyboard*>(widget))
            keyboard->reloadKeyboardForm();
        if (auto* keyboard = qobject_cast<CustomFullKeyboard*>(widget))
            keyboard->reloadKeyboardForm();
        // The base may be a mix-in outside QObject, where qobject_cast does not work. These tests
        // are separate ifs, not a chain, so a widget that matches two types gets both refreshes.
        if (auto* scaled = dynamic_cast<BaseTextScaleWidget*>(widget))
            scaled->scaleText(m_session);
        if (auto* table = qobject_cast<ProvidersTableWidget*>(widget))
            table->scaleItemsText();
        if (auto* line = qobject_cast<SummLine*>(widget))
            line->scaleText();
    }
}

// Rescales the text of the one named widget, and only for the two classes tested here; an empty
// name, a missing form or another class changes nothing.
void WidgetEditor::styleEdited(const QString& wgtName)
{
    if (wgtName.isEmpty() || !form_())
        return;
    if (auto* table = qobject_cast<ProvidersTableWidget*>(form_()->getWidgetByName(wgtName)))
        table->scaleItemsText();
    if (auto* line = qobject_cast<SummLine*>(form_()->getWidgetByName(wgtName)))
        line->scaleText();
}

void WidgetEditor::initCustomFullKeyboardForm()
{
    if (!form_())
        return;
    // setProperties takes a whole map, so the current one is read, extended and written back to
    // keep the other properties. The comma-separated list is what buildKeyboardLanguageMenu
    // splits.
    QVariantMap properties = form_()->properties();
    properties.insert(FormFileKeys::kKeyLanguages, QStringLiteral("ru,en"));
    form_()->setProperties(properties);
    form_()->setViewId(QStringLiteral("customFullKeyboardView"));
}

// Needs a form and m_contextMenu in place before the call. "ru,en" gives four actions, with the
// keys ru_upper, ru_lower, en_upper and en_lower.
void WidgetEditor::buildKeyboardLanguageMenu()
{
    const QVariantMap properties = form_()->properties();
    QStringList languages;
    if (properties.contains(FormFileKeys::kKeyLanguages))
        languages = properties.value(FormFileKeys::kKeyLanguages)
                        .toString()
                        .split(QLatin1Char(','), Qt::KeepEmptyParts);
    // True only when the property is missing: with KeepEmptyParts, split returns at least one part
    // even for an empty text.
    if (languages.isEmpty())
        return;
    m_keyboardLanguageMenu = new QMenu(tr("Select keuboard current language"), this);
    const auto addAction = [this](const QString& title, const QString& key) {
        auto* action = new QAction(title, m_keyboardLanguageMenu.data());
        connect(action, &QAction::triggered, this, &WidgetEditor::updateCustomKeyboardCurrentLanguage);
        m_keyboardLanguageActions.insert(key, action);
        m_keyboardLanguageMenu->addAction(action);
    };
    for (const QString& language : qAsConst(languages)) {
        addAction(tr("Use upper ") + language.toUpper(), language + QStringLiteral("_upper"));
        addAction(tr("Use lower ") + language.toUpper(), language + QStringLiteral("_lower"));
    }
    // addMenu takes no ownership; the submenu stays a child of this editor.
    m_contextMenu->addMenu(m_keyboardLanguageMenu.data());
}

void WidgetEditor::updateCustomKeyboardCurrentLanguage()
{
    QString key;
    for (auto it = m_keyboardLanguageActions.constBegin(); it != m_keyboardLanguageActions.constEnd(); ++it) {
        if (it.value() == sender()) {
            key = it.key();
            break;
        }
    }
    // The case follows the last "_", so that a language may hold one itself.
    const int split = key.lastIndexOf(QLatin1Char('_'));
    // With no matching action the key stays empty and lastIndexOf gives -1, so nothing is changed.
    // A key "zh_tw_upper" would give "zh_tw" and "upper".
    if (split < 0 || !form_())
        return;
    const QString language = key.left(split);
    const QString letterCase = key.mid(split + 1);
    for (const WidgetPlacement& placement : form_()->placements()) {
        if (auto* button = qobject_cast<FullKeyboardButton*>(placement.widget)) {
            button->setCurrentLanguage(language);
            button->setCurrentCase(letterCase);
        }
    }
}

void WidgetEditor::showStandardScreenWarning()
{
    if (QFileInfo(m_fileName).fileName() != WidgetNames::providersFormFileName())
        return;
    // A profile counts as bound from id 1, a group already from id 0. When both are set, the
    // profile supplies the name.
    const bool profileBound = m_formProfileId > 0;
    if (!profileBound && m_customGroupId < 0)
        return;

    QString name;
    if (profileBound) {
        FormProfilesLoader loader(nullptr);
        loader.loadProfiles(false);
        name = loader.getProfile(m_formProfileId).name();
    } else {
        ProvidersLoader loader(nullptr);
        QMap<qint64, ProvidersGroup> groups;
        // The condition is built from the number alone.
        const QString filter = QStringLiteral("id=%1").arg(QString::number(m_customGroupId));
        // The name is taken only from a single match; otherwise it stays empty and the warning
        // appears with empty quotes.
        if (loader.providerGroupssByFilter(groups, filter) && groups.size() == 1)
            name = groups.first().name();
    }

    // The text holds an image tag and is shown as rich text, so the name is escaped to keep a "<"
    // in it from being read as markup.
    ui->lbInfoMessage->setText(tr("WARNING!!! You edit standrd providers select screen. For use non default "
                                  "screen for group \"%1\" make "
                                  "custom screen fo it. Custom screens in structure tree label by img <img "
                                  "source='://resources/images/check-1-icon.png'> in type column")
                                   .arg(name.toHtmlEscaped()));
    ui->lbInfoMessage->show();
    ui->lbInfoMessage->installEventFilter(this);

    // Removes the animation of an earlier call, so that two never drive the colour at once.
    if (m_colorAnimation) {
        m_colorAnimation->stop();
        delete m_colorAnimation;
    }
    m_colorAnimation = new QPropertyAnimation(this, "inputLabelColor", this);
    m_colorAnimation->setStartValue(0);
    m_colorAnimation->setEndValue(255);
    m_colorAnimation->setDuration(1000);
    m_colorAnimation->start();
    connect(m_colorAnimation, &QPropertyAnimation::finished, this,
            &WidgetEditor::changeInputMessageColorDirection);
}

// Stopping in mid-run emits no finished signal, so changeInputMessageColorDirection does not start
// the pulse again.
void WidgetEditor::hideInfoMessage()
{
    ui->lbInfoMessage->hide();
    if (m_colorAnimation)
        m_colorAnimation->stop();
}

void WidgetEditor::setInputLabelColor(int value)
{
    m_inputLabelColor = qint16(value);
    inputMessageColorChange(m_inputLabelColor);
}

void WidgetEditor::inputMessageColorChange(short value)
{
    // Only red varies: 0 is black and 255 is full red.
    ui->lbInfoMessage->setStyleSheet(QStringLiteral("color: rgb(%1, 0, 0);").arg(value));
}

void WidgetEditor::changeInputMessageColorDirection()
{
    if (!m_colorAnimation)
        return;
    // start() on a stopped backward animation begins at its end value, so the colour runs 0 to 255
    // and back without a jump, two seconds a cycle.
    m_colorAnimation->setDirection(m_colorAnimation->direction() == QAbstractAnimation::Forward
                                       ? QAbstractAnimation::Backward
                                       : QAbstractAnimation::Forward);
    m_colorAnimation->start();
}
