/*
 * Runs a screen for entering a sum in whole and minor units. setUi() finds the widgets by name and
 * wires them, and setProvider() has to follow it, as it writes to what was found. A key from an
 * on-screen keyboard passes through processKeyEvent() into the focused field, whose edit signal
 * makes lineEditTextEdited() rebuild the sum. summ, summUnits and summCents hold the same amount
 * and must change together; updateTexts() brings the widgets in line with them.
 */
#include "inputsummwidgetcontroller.h"

#include "basekeyboard.h"
#include "parameterlineedit.h"
#include "pushbutton.h"
#include "sessionmanager.h"
#include "textlabel.h"
#include "toolbutton.h"
#include "widgetscontroller.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMap>

namespace {

// The currency of the preview: roubles and kopecks.
const QString kSymbol = QStringLiteral("\u0440\u0443\u0431");
const QString kSymbolExt = QStringLiteral("\u043a\u043e\u043f");

// Used for both the number and its symbol, so that a sum without minor units shows neither.
QString centsText(int cents, const QString& text)
{
    return cents < 1 ? QString() : text;
}

}  // namespace

InputSummWidgetController::InputSummWidgetController(SessionManager* sessionManager, QObject* parent)
    : QObject(parent)
    , BaseGuiController(sessionManager)
{ }

InputSummWidgetController::~InputSummWidgetController() = default;

// Call order sets the order of selection: whole units first, then minor units. textEdited fires
// for typed input but not for setText(), so updateTexts() can write to the field without coming
// back here through the slot.
void InputSummWidgetController::setupField(ParameterLineEdit* field, const QString& inputMask)
{
    QLineEdit* edit = field->lineEdit();
    edit->installEventFilter(this);
    connect(edit, &QLineEdit::textEdited, this, &InputSummWidgetController::lineEditTextEdited);
    selectableFields.append(field);
    edit->setInputMask(inputMask);
    // Read-only keeps out keys that reach the edit directly; processKeyEvent() lifts this for one
    // key at a time.
    edit->setReadOnly(true);
}

void InputSummWidgetController::setUi(WidgetsController* widgets)
{
    BaseGuiController::setUi(widgets);
    focusedField = nullptr;
    // The currency has to be complete before the fields are set up, because their masks end in its
    // symbols, and before the closing setSumm(), which divides by the multiplier.
    currency = Currency();
    currency.setSymbol(kSymbol);
    currency.setSymbolExt(kSymbolExt);
    currency.setMultiplier(100);

    if (ui) {
        using Slot = void (InputSummWidgetController::*)();
        const struct
        {
            const char* name;
            PushButton** member;
            Slot slot;
        } buttons[] = {
            {"inputSummButtonCancel", &cancelButton, &InputSummWidgetController::btnCancelClicked},
            {"inputSummButtonOk", &okButton, &InputSummWidgetController::btnOkClicked},
            {"inputSummAdd50", &add50Button, &InputSummWidgetController::btnAdd50Clicked},
            {"inputSummAdd100", &add100Button, &InputSummWidgetController::btnAdd100Clicked},
            {"inputSummAdd500", &add500Button, &InputSummWidgetController::btnAdd500Clicked},
            {"inputSummAdd1000", &add1000Button, &InputSummWidgetController::btnAdd1000Clicked},
        };
        for (const auto& entry : buttons) {
            auto* button = qobject_cast<PushButton*>(ui->getWidgetByName(QLatin1String(entry.name)));
            // A button that the form lacks is skipped and its pointer stays as it was, which is
            // why the buttons are tested before use elsewhere.
            if (!button)
                continue;
            *entry.member = button;
            connect(button, &PushButton::clicked, this, entry.slot);
        }
        if (auto* image
            = qobject_cast<ToolButton*>(ui->getWidgetByName(QStringLiteral("inputSummProviderImage"))))
            providerImage = image;

        const QString unitsName = QStringLiteral("inputSummLineEdit");
        const QString centsName = QStringLiteral("inputExtSummLineEdit");
        // Five digit places limit a typed sum to 99999 whole units. A '9' in a Qt mask is
        // optional, so shorter numbers fit.
        if (auto* field = qobject_cast<ParameterLineEdit*>(ui->getWidgetByName(unitsName))) {
            summEdit = field;
            setupField(field, QStringLiteral("99999 ") + currency.symbol());
        }
        // The whole-units field alone shares its place with a new minor-units field.
        QWidget* unitsWidget = ui->getWidgetByName(unitsName);
        // The place is halved by columns: from 2 to 9 the middle is 5, so whole units keep 2 to 5
        // and minor units get 6 to 9. The new field must be added before placement.x1 is narrowed,
        // since it takes its right edge from there.
        if (unitsWidget && !ui->getWidgetByName(centsName)) {
            WidgetPlacement placement = ui->widgetPlacement(unitsWidget);
            const int middle = (placement.x + placement.x1) / 2;
            auto* cents = new ParameterLineEdit(session, centsName);
            cents->setObjectName(centsName);
            ui->addWidget(middle + 1, placement.y, placement.x1, placement.y1, placement.z, cents, true);
            placement.x1 = middle;
            ui->replaceWidgetPlacement(placement, unitsWidget);
        }
        // Looked up again by name, so a field from the form and one just added take the same path.
        if (auto* field = qobject_cast<ParameterLineEdit*>(ui->getWidgetByName(centsName))) {
            extSummEdit = field;
            // A field with a negative column is dropped from the controller, and the later tests
            // of extSummEdit then treat the form as having whole units only.
            if (ui->widgetPlacement(field).x < 0)
                extSummEdit.clear();
            else
                setupField(field, QStringLiteral("99 ") + currency.symbolExt());
        }
        if (auto* label
            = qobject_cast<TextLabel*>(ui->getWidgetByName(QStringLiteral("inputSummCommissionLabel"))))
            commissionLabel = label;
        if (auto* label
            = qobject_cast<TextLabel*>(ui->getWidgetByName(QStringLiteral("inputSummHeaderLabel1"))))
            headerLabel = label;
        for (const WidgetPlacement& placement : ui->widgetPlacements()) {
            if (auto* keyboard = qobject_cast<BaseKeyboard*>(placement.widget))
                connect(keyboard, &BaseKeyboard::newKeyEvent, this,
                        &InputSummWidgetController::processKeyEvent);
        }
        // Whole units start out selected, because processKeyEvent() discards keys while no field
        // has the focus.
        clearSelection();
        if (summEdit)
            select(summEdit);
        playScreenSound();
    }
    setSumm(FixNumber(currency.multiplier(), qint64(0)));
}

void InputSummWidgetController::setProvider(const Provider& paid, const QString& image, bool lastPay,
                                            int index)
{
    provider = paid;
    accountText.clear();
    QMap<int, ProviderParameter> byPosition;
    // When two parameters share a position the later one replaces the earlier; the value at
    // position 0 becomes the account text.
    for (const ProviderParameter& parameter : provider.params())
        byPosition.insert(parameter.pos(), parameter);
    if (byPosition.contains(0))
        accountText = byPosition.value(0).value();
    reloadLabels();
    // A new provider starts from a zero sum, so an amount meant to be kept has to be set after
    // this call.
    setSumm(FixNumber(currency.multiplier(), qint64(0)));
    isLastPay = lastPay;
    payIndex = index;
    imagePath = image;
    // If the file does not exist, the image shown before stays.
    if (providerImage && QFile::exists(imagePath))
        providerImage->setImagePath(imagePath);

    // Built on each call, so that it holds the button pointers as setUi() left them.
    const struct
    {
        int amount;
        PushButton* button;
    } adds[] = {{50, add50Button}, {100, add100Button}, {500, add500Button}, {1000, add1000Button}};
    for (const auto& add : adds) {
        if (!add.button)
            continue;
        QString text = toAmount ? tr("Amount summ") : tr("Input summ");
        text += QStringLiteral(" %1 %2\n").arg(add.amount).arg(currency.symbol());
        // The sum is passed in minor units: 50 becomes 50 * 100 = 5000. The cast makes the product
        // 64-bit.
        const FixNumber commissionOfAdd
            = commission(FixNumber(currency.multiplier(), qint64(add.amount) * currency.multiplier()));
        // A negative commission is the sign that the amount cannot be paid; updateTexts() reads it
        // the same way.
        if (commissionOfAdd.value() < 0)
            text += tr("Not available");
        else
            text += tr("comission %1 %2").arg(commissionOfAdd.toString(), currency.symbol());
        add.button->setLocalizedText(text);
    }
}

// The value counts minor units: 12345 with a multiplier of 100 gives 123 and 45. A multiplier of
// zero or less would break the division, so the whole value then counts as units. The units must
// fit an int.
void InputSummWidgetController::setSumm(const FixNumber& value)
{
    summ = value;
    // Exact: whole units by integer division, minor units as the remainder.
    const qint64 multiplier = currency.multiplier();
    if (multiplier > 0) {
        summUnits = int(summ.value() / multiplier);
        summCents = int(summ.value() % multiplier);
    } else {
        summUnits = int(summ.value());
        summCents = 0;
    }
    updateTexts(true);
}

// updateFields is false when the change comes from typing: rewriting the text then would move the
// cursor away from where the user is entering digits.
void InputSummWidgetController::updateTexts(bool updateFields)
{
    if (updateFields) {
        if (summEdit) {
            summEdit->lineEdit()->setText(QStringLiteral("%1 %2").arg(summUnits).arg(currency.symbol()));
            // setText() leaves the cursor at the end, behind the symbol; at 0 the next digit goes
            // into the first place.
            summEdit->lineEdit()->setCursorPosition(0);
        }
        if (extSummEdit) {
            extSummEdit->lineEdit()->setText(
                QStringLiteral("%1 %2").arg(centsText(summCents, QString::number(summCents)),
                                            centsText(summCents, currency.symbolExt())));
            extSummEdit->lineEdit()->setCursorPosition(0);
        }
    }
    // Made with the sum's own multiplier, so that both sides of the comparison have the same
    // scale.
    const FixNumber zero(summ.multiplier(), qint64(0));
    if (summ > zero) {
        if (commissionLabel) {
            commissionLabel->show();
            const FixNumber fee = commission(summ);
            if (fee.value() < 0)
                commissionLabel->setLocalizedText(tr("Not available"));
            else
                commissionLabel->setLocalizedText(
                    tr("comission") + QStringLiteral("( %1 %2)").arg(fee.toString(), currency.symbol()));
        }
    } else if (commissionLabel) {
        commissionLabel->hide();
    }
    if (okButton) {
        const QString text = toAmount ? tr("To ammount") : tr("Input summ");
        okButton->setLocalizedText(text
                                   + QStringLiteral("\n%1 %2 %3 %4")
                                         .arg(QString::number(summUnits), currency.symbol(),
                                              centsText(summCents, QString::number(summCents)),
                                              centsText(summCents, currency.symbolExt())));
        // Needs at least one whole unit: at 0 units and 50 minor units the commission is shown but
        // this button is hidden.
        okButton->setVisible(summUnits > 0);
    }
}

FixNumber InputSummWidgetController::commission(FixNumber value)
{
    Q_UNUSED(value)
    return FixNumber(100, qint64(500));
}

// setProvider() writes the standard header through reloadLabels(), so a text of one's own has to
// be set after it.
void InputSummWidgetController::setHeaderText(const QString& text)
{
    if (headerLabel)
        headerLabel->setLocalizedText(text);
}

// Acts on the field that is known at the time, so it has to be called after setUi().
void InputSummWidgetController::setHideExtSumm(bool hide)
{
    hideExtSumm = hide;
    if (hideExtSumm && extSummEdit)
        extSummEdit->hide();
}

void InputSummWidgetController::reloadLabels()
{
    if (headerLabel)
        headerLabel->setLocalizedText(toAmount ? tr("Input summ to amount") : tr("Input summ to pay"));
}

// The argument does not tell which field changed, so the edit is taken from sender() and matched
// by its parent. This relies on the edit being a direct child of its ParameterLineEdit.
void InputSummWidgetController::lineEditTextEdited(QString text)
{
    Q_UNUSED(text)
    auto* edit = qobject_cast<QLineEdit*>(sender());
    if (!edit)
        return;
    QObject* field = edit->parent();
    // What is left after the symbol is a number with spaces, which toInt() ignores; an emptied
    // field reads as 0. In the minor field a lone "5" means 5 minor units, not 50.
    if (summEdit && field == summEdit)
        summUnits = edit->text().remove(currency.symbol(), Qt::CaseSensitive).toInt();
    else if (extSummEdit && field == extSummEdit.data())
        summCents = edit->text().remove(currency.symbolExt(), Qt::CaseSensitive).toInt();
    // Exact: units times the multiplier plus the minor units.
    const qint64 multiplier = currency.multiplier();
    // 12 units and 5 minor units make 12 * 100 + 5 = 1205.
    summ = FixNumber(currency.multiplier(),
                     multiplier > 0 ? qint64(summUnits) * multiplier + summCents : qint64(summUnits));
    updateTexts(false);
}

void InputSummWidgetController::processKeyEvent(QKeyEvent* event)
{
    if (!focusedField || !event)
        return;
    // The decimal point is never typed; it moves on to the other field, as if the sum were written
    // in one piece.
    if (event->text() == QLatin1String(".")) {
        selectNextField();
        return;
    }
    BaseSelectFrameWidget* cents = extSummEdit.data();
    // Backspace in a minor field that is already empty goes back to whole units, since the
    // selection wraps round from the last field.
    if (event->key() == Qt::Key_Backspace && cents && focusedField == cents) {
        QLineEdit* edit = extSummEdit->lineEdit();
        // The mask without its blank, every digit place taken out: its literals.
        const QString literals = edit->inputMask().section(QLatin1Char(';'), 0, 0).remove(QLatin1Char('9'));
        // The mask "99 x" leaves " x" as its literals. The text "5 x" minus these is "5", so the
        // key goes to the edit; a bare " x" leaves nothing and the selection moves.
        if (edit->text().remove(literals).isEmpty()) {
            selectNextField();
            return;
        }
    }
    // focusedField is of the base type, so the field that owns a line edit is found by comparing
    // pointers.
    ParameterLineEdit* field = nullptr;
    if (summEdit && focusedField == summEdit)
        field = summEdit;
    else if (cents && focusedField == cents)
        field = extSummEdit.data();
    if (!field)
        return;
    QLineEdit* edit = field->lineEdit();
    // sendEvent() returns only after the edit has handled the key, lineEditTextEdited() included,
    // so the edit is writable for just this one event. A posted event would arrive when it is
    // read-only again. The event still belongs to the caller.
    edit->setReadOnly(false);
    QCoreApplication::sendEvent(edit, event);
    edit->setReadOnly(true);
}

// Clears only the marks; focusedField stays, so keys would still go to that field.
void InputSummWidgetController::clearSelection()
{
    for (BaseSelectFrameWidget* field : qAsConst(selectableFields))
        field->setSelected(false);
}

// The field must not be null. Clearing first leaves one field marked, the same one that receives
// the keys.
void InputSummWidgetController::select(BaseSelectFrameWidget* field)
{
    clearSelection();
    field->setSelected(true);
    focusedField = field;
}

void InputSummWidgetController::selectNextField()
{
    if (selectableFields.isEmpty())
        return;
    // With nothing focused indexOf() gives -1 and the first field is taken. With two fields the
    // selection goes 0, 1, 0.
    const int at = selectableFields.indexOf(focusedField);
    const int next = (at < 0 || at + 1 >= selectableFields.size()) ? 0 : at + 1;
    select(selectableFields.at(next));
}

// Watches the inner line edits, as they and not the surrounding fields receive the press.
// Returning true keeps the press from the edit, so touching a field selects it without moving its
// cursor.
bool InputSummWidgetController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (BaseSelectFrameWidget* field : qAsConst(selectableFields)) {
            auto* edit = dynamic_cast<ParameterLineEdit*>(field);
            if (edit && edit->lineEdit() == watched) {
                select(field);
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}

void InputSummWidgetController::btnCancelClicked()
{ }

void InputSummWidgetController::btnOkClicked()
{ }

void InputSummWidgetController::btnAdd50Clicked()
{ }

void InputSummWidgetController::btnAdd100Clicked()
{ }

void InputSummWidgetController::btnAdd500Clicked()
{ }

void InputSummWidgetController::btnAdd1000Clicked()
{ }
