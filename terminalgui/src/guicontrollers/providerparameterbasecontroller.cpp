/*
 * Runs a payment's parameter screen. setUi() binds the widgets; setProvider() copies a provider
 * in, and reloadParameters() lists the parameters to ask for as pointers into that copy. On-screen
 * keys go to the current field, each text change validates the fields again to show or hide the
 * pay and next buttons, and checkField() writes an accepted value back through its pointer. These
 * pointers hold only while activeProvider's lists keep their storage, so copies leave through
 * detachedProvider().
 */
#include "providerparameterbasecontroller.h"

#include "customdigitalkeyboard.h"
#include "customfullkeyboard.h"
#include "filedescriptorscontroller.h"
#include "keyboarddigital.h"
#include "keyboardfull.h"
#include "listwidget.h"
#include "maskeditvalidator.h"
#include "parameterlineedit.h"
#include "parametertree.h"
#include "providersselectmodel.h"
#include "pushbutton.h"
#include "textlabel.h"
#include "toolbutton.h"
#include "widgetscontroller.h"

#include <QCoreApplication>
#include <QDebug>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>

namespace {

// The parameter with this name carries the payment amount; its value is also copied into the
// provider's fixed sum.
const QString kSummToPay = QStringLiteral("SummToPay");
// Joins a parent's and a child's name into one lookup key, so equal child names under different
// parents stay apart.
const QString kChildSeparator = QStringLiteral("->");

// Flag bits of a parameter: asked for only while empty; never asked for.
constexpr int kAskedOnlyIfEmpty = 1;
constexpr int kNeverAsked = 8;

// Flags of 8 or 9 skip the parameter whatever its value; a flag of 1 skips it when the value is
// "5" but asks for it when the value is empty.
bool skipped(const ProviderParameter& parameter)
{
    return (parameter.flags() & kNeverAsked) != 0
        || ((parameter.flags() & kAskedOnlyIfEmpty) != 0 && !parameter.value().isEmpty());
}

// A typed "SummToPay" amount, read exactly with "." or "," as the decimal point.
bool readSumm(const QString& text, FixNumber& summ)
{
    summ = FixNumber(100, qint64(0));
    return summ.fromString(text);
}

// The loop looks idle but does its work through begin(): on a non-const QList that call gives the
// list its own storage if it is shared with another copy. The recursion repeats this for the
// children and ends at empty lists.
void detachParameters(QList<ProviderParameter>& parameters)
{
    for (ProviderParameter& parameter : parameters)
        detachParameters(parameter.items());
}

}  // namespace

ProviderParameterBaseController::ProviderParameterBaseController(SessionManager* sessionManager,
                                                                 QObject* parent)
    : QObject(parent)
    , BaseGuiController(sessionManager)
{ }

ProviderParameterBaseController::~ProviderParameterBaseController() = default;

// Marks a rejected field with a red and yellow background; setting an empty style sheet takes the
// mark off again.
QString ProviderParameterBaseController::errorStyle()
{
    return QStringLiteral(
        "QLineEdit{background-color: qlineargradient(spread:pad, x1:0.488409, y1:0, x2:0.477, y2:1, "
        "stop:0 rgba(255, 0, 0, 255), stop:0.5 rgba(255, 242, 165, 255), stop:0.965909 "
        "\t\trgba(255, 34, 5, 255));}");
}

void ProviderParameterBaseController::setUi(WidgetsController* widgets)
{
    // Must come before the test below, which reads the inherited ui.
    BaseGuiController::setUi(widgets);
    if (!ui)
        return;

    using Slot = void (ProviderParameterBaseController::*)();
    const struct
    {
        const char* name;
        PushButton** member;
        Slot slot;
    } buttons[] = {
        {"btnProviderParametersBack", &backButton, &ProviderParameterBaseController::pbBackClicked},
        {"btnProviderParametersComissionInfo", &comissionInfoButton,
         &ProviderParameterBaseController::pbComissionInfoClicked},
        {"btnProviderParametersPrev", &prevButton, &ProviderParameterBaseController::pbPrevClicked},
        {"btnProviderParametersNext", &nextButton, &ProviderParameterBaseController::pbNextClicked},
        {"btnProviderParametersMainPage", &mainPageButton,
         &ProviderParameterBaseController::pbMainPageClicked},
        {"btnProviderParametersToPack", nullptr, nullptr},
        {"btnProviderParametersPay", &payButton, &ProviderParameterBaseController::pbPayClicked},
    };
    for (const auto& entry : buttons) {
        auto* button = qobject_cast<PushButton*>(ui->getWidgetByName(QLatin1String(entry.name)));
        if (!button)
            continue;
        // A row with a null member names a button this screen doesn't offer: it is hidden and gets
        // neither a member nor a connection.
        if (!entry.member) {
            button->hide();
            continue;
        }
        *entry.member = button;
        connect(button, &PushButton::clicked, this, entry.slot);
        registerButton(button);
    }
    if (auto* label
        = qobject_cast<TextLabel*>(ui->getWidgetByName(QStringLiteral("lblProviderParametersProvider"))))
        providerLabel = label;
    if (auto* label
        = qobject_cast<TextLabel*>(ui->getWidgetByName(QStringLiteral("lblProviderParametersParameter"))))
        parameterLabel = label;
    if (auto* keyboard
        = qobject_cast<KeyboardDigital*>(ui->getWidgetByName(QStringLiteral("dkbProviderParameters")))) {
        digitalKeyboard = keyboard;
        connect(keyboard, &BaseKeyboard::newKeyEvent, this,
                &ProviderParameterBaseController::processKeyEvent);
    }
    if (auto* keyboard
        = qobject_cast<KeyboardFull*>(ui->getWidgetByName(QStringLiteral("fkbProviderParameters")))) {
        fullKeyboard = keyboard;
        connect(keyboard, &BaseKeyboard::newKeyEvent, this,
                &ProviderParameterBaseController::processKeyEvent);
    }
    if (auto* button
        = qobject_cast<ToolButton*>(ui->getWidgetByName(QStringLiteral("imageBtnProviderParameters"))))
        imageButton = button;

    // The map is keyed by number and QMap iterates in ascending key order, so with fields 2 and 5
    // on the form, field 2 comes first and becomes the current one.
    const QMap<int, QWidget*> found = ui->widgetsByNamePrefix(QStringLiteral("leProviderParameters"));
    for (auto it = found.cbegin(); it != found.cend(); ++it) {
        auto* field = qobject_cast<ParameterLineEdit*>(it.value());
        if (!field)
            continue;
        if (fields.isEmpty()) {
            currentField = field;
            field->lineEdit()->setFocus(Qt::OtherFocusReason);
            // Until a provider is set no parameter matches the field and this call returns without
            // effect; setProvider() makes it again once the parameters are loaded.
            showKeyboardFor(field);
        }
        fields.insert(it.key(), field);
        // The filter goes on both the line edit and the field around it, so a mouse press on
        // either one reaches eventFilter().
        field->lineEdit()->installEventFilter(this);
        field->installEventFilter(this);
        connect(field->lineEdit(), &QLineEdit::textChanged, this,
                &ProviderParameterBaseController::lineEditTextChanged);
    }

    if (auto* list
        = qobject_cast<ListWidget*>(ui->getWidgetByName(QStringLiteral("listWidgetProviderParameters")))) {
        valuesList = list;
        connect(list, &ListWidget::itemActivated, this,
                &ProviderParameterBaseController::processListValueItemActivation);
        // Stays hidden until showKeyboardFor() meets a parameter that has a list of choices.
        list->hide();
    }

    customDigitalKeyboards = ui->customDigitalKeyboards();
    customFullKeyboards = ui->customFullKeyboards();
    // All keyboards feed the same handler, which sends the key to the current field, so it makes
    // no difference which keyboard was used.
    for (CustomDigitalKeyboard* keyboard : qAsConst(customDigitalKeyboards))
        connect(keyboard, &BaseKeyboard::newKeyEvent, this,
                &ProviderParameterBaseController::processKeyEvent);
    for (CustomFullKeyboard* keyboard : qAsConst(customFullKeyboards))
        connect(keyboard, &BaseKeyboard::newKeyEvent, this,
                &ProviderParameterBaseController::processKeyEvent);

    playScreenSound();
}

void ProviderParameterBaseController::setProvider(const Provider& provider,
                                                  const ProviderFormProfileItem& formItem,
                                                  const QVariantMap& details)
{
    // The provider and the form item are stored before reloadParameters(), which reads both of
    // them.
    activeProvider = provider;
    activeFormItem = formItem;
    printDetails = details;
    reloadParameters();
    if (currentField) {
        currentField->lineEdit()->setFocus(Qt::OtherFocusReason);
        showKeyboardFor(currentField);
    }
}

void ProviderParameterBaseController::reloadParameters()
{
    // The old pointers refer to the parameters of the provider held before, so both collections
    // are emptied before anything looks a name up.
    shownParameters.clear();
    childParameters.clear();
    // The tree's nodes point into activeProvider (whose lists the walk detaches first).
    const QList<ParameterNode> nodes = ParameterTree(&activeProvider).nodes();
    for (const ParameterNode& node : nodes) {
        ProviderParameter* parameter = node.parameter();
        // Done before the skip test, so a preset amount reaches the provider even if its parameter
        // is never asked for.
        applySummToPay(parameter);
        const QList<ParameterNode> children = node.children();
        // A parameter with children only groups them: the children are shown in its place, and it
        // isn't shown itself even when all of them are skipped.
        if (!children.isEmpty()) {
            for (const ParameterNode& childNode : children) {
                ProviderParameter* child = childNode.parameter();
                applySummToPay(child);
                if (skipped(*child))
                    continue;
                shownParameters.append(child);
                // A child "street" under "address" is stored as "address->street", the form a
                // field uses to name it.
                childParameters.insert(parameter->name() + kChildSeparator + child->name(), child);
            }
            continue;
        }
        if (!skipped(*parameter))
            shownParameters.append(parameter);
    }

    {
        // The block ends the descriptors' life as soon as the image path is known.
        FileDescriptorsController descriptors;
        imagePath
            = ProvidersSelectModel::getProfileItemImagePath(&descriptors, activeFormItem, activeProvider);
    }
    const QString caption = activeFormItem.title().isEmpty() ? activeProvider.name() : activeFormItem.title();
    if (providerLabel)
        providerLabel->setLocalizedText(caption);
    // A path whose file doesn't exist is passed on as an empty string, which hides the image.
    setProviderImage(QFile::exists(imagePath) ? imagePath : QString());

    if (!fields.isEmpty()) {
        ParameterLineEdit* first = fields.first();
        first->setFocus(Qt::OtherFocusReason);
        currentField = first;
        showKeyboardFor(first);
    }
}

// Tries the name as a "parent->child" key first, then takes the first shown parameter with that
// plain name; children are in that list as well. Skipped parameters are in neither collection, so
// asking for one gives null.
ProviderParameter* ProviderParameterBaseController::getParameterByName(QString name)
{
    if (name.isEmpty())
        return nullptr;
    if (ProviderParameter* child = childParameters.value(name))
        return child;
    for (ProviderParameter* parameter : qAsConst(shownParameters)) {
        qDebug() << "parameter" << parameter->name();
        if (parameter->name() == name)
            return parameter;
    }
    return nullptr;
}

// Moves a field's input into its parameter, by one of two ways: typed text is judged by the line
// edit's validator, a list choice only has to be non-empty. An amount must also be readable as a
// number. On failure the field is marked and the parameter keeps its former value.
bool ProviderParameterBaseController::checkField(ParameterLineEdit* field, ProviderParameter* parameter)
{
    if (!field || !parameter)
        return false;
    QLineEdit* edit = field->lineEdit();
    const bool isSumm = parameter->name() == kSummToPay;
    FixNumber summ;

    if (parameter->values().isEmpty()) {
        // The text as the line edit holds it, blanks of the mask included, as its validator
        // sees it while the user types.
        QString text = edit->displayText();
        const QValidator* validator = edit->validator();
        bool acceptable = true;
        if (validator) {
            int position = 0;
            // validate() takes its text by reference and may change it, so it works on the local
            // copy and the line edit stays as it is.
            acceptable = validator->validate(text, position) == QValidator::Acceptable;
        }
        QString value = edit->text();
        // With a mask validator the value is taken from the display text through rawValue();
        // otherwise the line edit's own text is used.
        if (const auto* mask = qobject_cast<const MaskEditValidator*>(validator))
            value = mask->rawValue(edit->displayText());
        if (acceptable && (!isSumm || readSumm(value, summ))) {
            parameter->setValue(value);
            if (isSumm)
                applySummToPay(parameter);
            return true;
        }
        edit->setStyleSheet(errorStyle());
        if (parameterLabel)
            parameterLabel->setLocalizedText(tr("Input error. ") + parameter->label());
        return false;
    }

    // The line edit of a list field shows the caption of the choice, so the data to store comes
    // from the field's value() instead.
    const QString value = field->value();
    if (value.isEmpty() || (isSumm && !readSumm(value, summ))) {
        edit->setStyleSheet(errorStyle());
        return false;
    }
    edit->setStyleSheet(QString());
    parameter->setValue(value);
    if (isSumm)
        applySummToPay(parameter);
    return true;
}

// Serves the line edits of all fields; sender() tells which one changed, so only that one loses
// its error mark, while the buttons depend on all fields.
void ProviderParameterBaseController::lineEditTextChanged(QString text)
{
    Q_UNUSED(text)
    if (auto* edit = qobject_cast<QLineEdit*>(sender()))
        edit->setStyleSheet(QString());
    checkFields();
}

void ProviderParameterBaseController::checkFields()
{
    bool acceptable = true;
    const QMap<int, ParameterLineEdit*> all = fields;
    for (ParameterLineEdit* field : all) {
        // A field without a validator can't block the page, so it counts as acceptable.
        if (!field || !field->lineEdit() || !field->lineEdit()->validator())
            continue;
        QString text = field->lineEdit()->displayText();
        int position = 0;
        if (field->lineEdit()->validator()->validate(text, position) != QValidator::Acceptable) {
            acceptable = false;
            break;
        }
    }
    // Each button needs both conditions: with one incomplete field both disappear, and with all
    // fields acceptable a button still appears only if its own flag allows it.
    if (payButton)
        payButton->setVisible(acceptable && payAllowed);
    if (nextButton)
        nextButton->setVisible(acceptable && nextAllowed);
}

void ProviderParameterBaseController::fillValueList(ProviderParameter* parameter)
{
    if (valuesList && parameter)
        valuesList->setItems(parameter->values());
}

void ProviderParameterBaseController::setDigitalKeyboardsVisible(bool visible)
{
    if (digitalKeyboard)
        digitalKeyboard->setVisible(visible);
    for (CustomDigitalKeyboard* keyboard : qAsConst(customDigitalKeyboards))
        keyboard->setVisible(visible);
}

void ProviderParameterBaseController::hideFullKeyboards()
{
    if (fullKeyboard)
        fullKeyboard->hide();
    for (CustomFullKeyboard* keyboard : qAsConst(customFullKeyboards))
        keyboard->hide();
}

void ProviderParameterBaseController::showFullKeyboards(const QString& language)
{
    if (fullKeyboard) {
        // Only "en" selects the other layout; any other language, an empty one included, gives the
        // Russian keys. The flag is set before updateKeys() so that the refresh finds the new
        // value.
        fullKeyboard->russianLanguage = language != QLatin1String("en");
        fullKeyboard->updateKeys();
        fullKeyboard->show();
    }
    for (CustomFullKeyboard* keyboard : qAsConst(customFullKeyboards)) {
        keyboard->show();
        keyboard->setCurrentLanguage(language);
    }
}

// Chooses the input means for a field in a fixed order: the "number" type gives the digits even if
// the parameter has choices, then choices give the list, and what remains gets the full keyboard.
// A field whose parameter isn't shown leaves the screen unchanged.
void ProviderParameterBaseController::showKeyboardFor(ParameterLineEdit* field)
{
    if (!field)
        return;
    ProviderParameter* parameter = getParameterByName(field->providerParameter());
    if (!parameter)
        return;
    if (parameter->keyboardType() == QLatin1String("number")) {
        setDigitalKeyboardsVisible(true);
        hideFullKeyboards();
        if (valuesList)
            valuesList->hide();
        return;
    }
    if (!parameter->values().isEmpty()) {
        if (fullKeyboard)
            fullKeyboard->hide();
        if (digitalKeyboard)
            digitalKeyboard->hide();
        // The list is shared by the fields: it shows the choices of this field's parameter.
        fillValueList(parameter);
        if (valuesList)
            valuesList->show();
        showListValue(parameter, field);
        return;
    }
    setDigitalKeyboardsVisible(false);
    if (valuesList)
        valuesList->hide();
    showFullKeyboards(parameter->keyboardLanguage());
}

// Works backwards from stored data to caption: the map's keys are captions and its values the
// data. With "Monthly" mapped to "1" and a stored "1", the field's value becomes "1" and the line
// shows "Monthly". If two captions share the data, the first in key order wins; without a match
// the field is left alone.
void ProviderParameterBaseController::showListValue(ProviderParameter* parameter, ParameterLineEdit* field)
{
    if (!parameter || !field || parameter->values().isEmpty() || parameter->value().isEmpty())
        return;
    const QVariantMap values = parameter->values();
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        if (it.value().toString() == parameter->value()) {
            field->setValue(parameter->value());
            field->lineEdit()->setText(it.key());
            return;
        }
    }
}

void ProviderParameterBaseController::processListValueItemActivation(QVariantMap selected)
{
    if (!currentField)
        return;
    currentField->lineEdit()->setText(selected.value(QStringLiteral("text")).toString());
    currentField->setValue(selected.value(QStringLiteral("data")).toString());
    // Choosing an item also moves the payment on as if a button had been pressed: to the next page
    // where allowed, otherwise to paying.
    if (nextAllowed)
        pbNextClicked();
    else
        pbPayClicked();
}

void ProviderParameterBaseController::processKeyEvent(QKeyEvent* event)
{
    if (!currentField || !event)
        return;
    QLineEdit* edit = currentField->lineEdit();
    // The line edit ignores typing while read-only, so the lock is lifted just for this event.
    // sendEvent() returns after the event is handled, so the lock is back before any other input
    // arrives.
    edit->setReadOnly(false);
    QCoreApplication::sendEvent(edit, event);
    edit->setReadOnly(true);
}

bool ProviderParameterBaseController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    for (ParameterLineEdit* field : qAsConst(fields)) {
        if (field && field->lineEdit() == watched) {
            currentField = field;
            break;
        }
    }
    // A press on something other than a known line edit keeps the current field and only brings
    // its keyboard back.
    showKeyboardFor(currentField);
    // The press is consumed, so the line edit doesn't handle it and its cursor stays put.
    return true;
}

// Copies the amount from its parameter into the provider's fixed sum. The result is false for
// other parameters and for text that can't be read, and the fixed sum then keeps its earlier
// value.
bool ProviderParameterBaseController::applySummToPay(ProviderParameter* parameter)
{
    if (!parameter || parameter->name() != kSummToPay)
        return false;
    FixNumber summ;
    if (!readSumm(parameter->value(), summ))
        return false;
    activeProvider.setFixedSumm(summ);
    return true;
}

QString ProviderParameterBaseController::convertMask(const QString& mask)
{
    return MaskEditValidator::convertMask(mask);
}

void ProviderParameterBaseController::setProviderImage(const QString& path)
{
    if (!imageButton)
        return;
    if (path.isEmpty()) {
        imageButton->hide();
        return;
    }
    imageButton->setImagePath(path);
    imageButton->show();
}

// A plain copy would share its lists with activeProvider. The next non-const access to
// activeProvider's list would then move it to new storage, and the pointers in shownParameters
// would go on writing into the copy's parameters. Detaching the copy at once leaves the original
// storage to activeProvider.
Provider ProviderParameterBaseController::detachedProvider() const
{
    Provider copy = activeProvider;
    detachParameters(copy.params());
    return copy;
}

Provider ProviderParameterBaseController::provider()
{
    return detachedProvider();
}

// Gives the provider's name, then one line for each top-level parameter: the label "Phone" with
// the value "555" gives "Phone 555". Without a label the check label is used, and without both a
// space.
QString ProviderParameterBaseController::parametersText()
{
    QString text = activeProvider.name() + QLatin1Char('\n');
    for (const ProviderParameter& parameter : activeProvider.params()) {
        QString caption = parameter.label();
        if (caption.isEmpty())
            caption = parameter.checkLabel();
        if (caption.isEmpty())
            caption = QStringLiteral(" ");
        text += caption + QLatin1Char(' ') + parameter.value() + QLatin1Char('\n');
    }
    return text;
}

// Searches the parameters and their direct children in list order and returns the first match. An
// empty result means either that the name is absent or that its value is empty. Reading through
// qAsConst keeps the copy from detaching its list.
QString ProviderParameterBaseController::parameterValue(Provider provider, const QString& name)
{
    for (const ProviderParameter& parameter : qAsConst(provider).params()) {
        if (parameter.name() == name)
            return parameter.value();
        for (const ProviderParameter& child : parameter.items()) {
            if (child.name() == name)
                return child.value();
        }
    }
    return QString();
}

void ProviderParameterBaseController::copyParameterValues(const Provider& source, Provider& target)
{
    for (ProviderParameter& parameter : target.params()) {
        const QString value = parameterValue(source, parameter.name());
        // An empty result never overwrites, so the target keeps its own value where the source has
        // none.
        if (!value.isEmpty())
            parameter.setValue(value);
        for (ProviderParameter& child : parameter.items()) {
            const QString childValue = parameterValue(source, child.name());
            if (!childValue.isEmpty())
                child.setValue(childValue);
        }
    }
}

void ProviderParameterBaseController::pbBackClicked()
{
    emit cancelPay();
}

void ProviderParameterBaseController::pbPrevClicked()
{
    // The result is ignored on purpose of navigation: going back must work even with incomplete
    // input.
    checkPageInput();
    showPrevPage();
}

void ProviderParameterBaseController::pbNextClicked()
{
    if (checkPageInput())
        showNextPage();
}

void ProviderParameterBaseController::pbMainPageClicked()
{
    emit showMainPage();
}

void ProviderParameterBaseController::pbPayClicked()
{
    // The receiver gets its own detached copy, so later edits on this screen don't reach it.
    if (checkPageInput())
        emit finished(detachedProvider(), printDetails, false);
}

void ProviderParameterBaseController::pbComissionInfoClicked()
{ }

void ProviderParameterBaseController::paySumEntered(FixNumber summ, FixNumber commission, bool isLastPay)
{
    Q_UNUSED(summ)
    Q_UNUSED(commission)
    Q_UNUSED(isLastPay)
}

void ProviderParameterBaseController::showThisFromStack()
{
    emit showMeFromStack(QStringLiteral("providerParametersView"));
}

void ProviderParameterBaseController::showPayPackHandler()
{
    emit showPayPack(false, false);
}

void ProviderParameterBaseController::processFocusChanged(QWidget* old, QWidget* now)
{
    // Either widget may be null when focus enters or leaves the application, and is then logged as
    // " 0 ".
    qDebug().noquote() << QStringLiteral("FOCUS OLD") + (old ? old->objectName() : QStringLiteral(" 0 "))
            + QStringLiteral(" FOCUS NEW ") + (now ? now->objectName() : QStringLiteral(" 0 "));
}
