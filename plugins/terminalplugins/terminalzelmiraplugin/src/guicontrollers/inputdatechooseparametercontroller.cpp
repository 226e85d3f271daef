/*
 * Runs a date entry form: three line edits are read as numbers, joined into one text and parsed,
 * so that parsing alone decides whether the date exists. setUi has to find the editors before
 * setParameter can fill them. Any text change takes back the look showError gave the form. The
 * event filter holds the focus on m_chosenEditor, which moves only when another line edit is
 * pressed.
 */
#include "inputdatechooseparametercontroller.h"

#include "lineedit.h"

#include <QEvent>
#include <QLineEdit>

PELMARK_BEGIN_NAMESPACE

namespace {

const QString kDateFormat = QStringLiteral("d.M.yyyy");

// Day 5, month 3, year 2024 becomes "5.3.2024", which fits the format without leading zeros. 31,
// 2, 2024 gives an invalid QDateTime, as February has no such day.
QDateTime readDate(int day, int month, int year)
{
    return QDateTime::fromString(QStringLiteral("%1.%2.%3").arg(day).arg(month).arg(year), kDateFormat);
}

}  // namespace

InputDateChooseParameterController::InputDateChooseParameterController(QObject* parent)
    : InputParameterControllerBase(parent)
{ }

InputDateChooseParameterController::~InputDateChooseParameterController() = default;

void InputDateChooseParameterController::setUi(WidgetsController* ui)
{
    // The former form's editors are let go before the new form is bound. Their QPointers are null
    // if that form is already destroyed.
    for (const QPointer<LineEdit>& editor : qAsConst(m_editors)) {
        if (!editor)
            continue;
        disconnect(editor->lineEdit(), nullptr, this, nullptr);
        editor->lineEdit()->removeEventFilter(this);
        editor->removeEventFilter(this);
    }
    m_editors.clear();
    m_dayEditor.clear();
    m_monthEditor.clear();
    m_yearEditor.clear();
    m_chosenEditor.clear();
    bindForm(ui);
    if (!ui)
        return;
    bindButtons(QStringLiteral("btnZelmiraPluginInputDateChooseParameterNext"),
                QStringLiteral("btnZelmiraPluginInputDateChooseParameterPrevious"));
    bindTitleLabel(QStringLiteral("zelMiraPluginInputDateChooseParameterLabel"));
    m_dayEditor = findWidget<LineEdit>(QStringLiteral("zelMiraPluginInputDateChooseParameterDayEditor"));
    if (m_dayEditor) {
        m_chosenEditor = m_dayEditor;
        m_dayEditor->lineEdit()->setFocus(Qt::OtherFocusReason);
        bindEditor(QStringLiteral("zelMiraPluginInputDateChooseParameterDayEditor"));
    }
    m_monthEditor = bindEditor(QStringLiteral("zelMiraPluginInputDateChooseParameterMonthEditor"));
    m_yearEditor = bindEditor(QStringLiteral("zelMiraPluginInputDateChooseParameterYearEditor"));
}

// Adds the editor to m_editors, the list that the error display, its reset and the focus handling
// walk through. An editor the form lacks is left out and comes back as null.
LineEdit* InputDateChooseParameterController::bindEditor(const QString& name)
{
    auto* editor = findWidget<LineEdit>(name);
    if (!editor)
        return nullptr;
    editor->lineEdit()->installEventFilter(this);
    editor->installEventFilter(this);
    m_editors.append(editor);
    connect(editor->lineEdit(), &QLineEdit::textChanged, this,
            &InputDateChooseParameterController::lineEditTextChanged);
    return editor;
}

void InputDateChooseParameterController::setParameter(const QString& title, const QDateTime& date)
{
    // m_title has to be set before the editors are filled: setText emits textChanged on a changed
    // text, and that slot writes m_title back into the label.
    m_title = title;
    setTitleText(title);
    const bool known = !date.isNull() && date.isValid();
    const QString texts[] = {known ? date.toString(QStringLiteral("d")) : QString(),
                             known ? date.toString(QStringLiteral("M")) : QString(),
                             known ? date.toString(QStringLiteral("yyyy")) : QString()};
    const QPointer<LineEdit> editors[] = {m_dayEditor, m_monthEditor, m_yearEditor};
    for (int i = 0; i < 3; ++i) {
        if (editors[i])
            editors[i]->lineEdit()->setText(texts[i]);
    }
}

int InputDateChooseParameterController::editorNumber(const LineEdit* editor)
{
    // A missing editor, an empty text and a text that is no number all count as 0. With day 5 and
    // year 2024, an empty month makes "5.0.2024", which is no valid date.
    return editor ? editor->lineEdit()->text().toInt(nullptr, 10) : 0;
}

QVariant InputDateChooseParameterController::value() const
{
    if (!m_dayEditor || !m_monthEditor || !m_yearEditor)
        return QVariant();
    return QVariant(
        readDate(editorNumber(m_dayEditor), editorNumber(m_monthEditor), editorNumber(m_yearEditor)));
}

bool InputDateChooseParameterController::isValid() const
{
    // Needs no check for missing editors: they read as 0, and a date with day or month 0 is
    // invalid.
    return isValidDate(editorNumber(m_dayEditor), editorNumber(m_monthEditor), editorNumber(m_yearEditor));
}

bool InputDateChooseParameterController::isValidDate(int day, int month, int year)
{
    const QDateTime date = readDate(day, month, year);
    return !date.isNull() && date.isValid();
}

void InputDateChooseParameterController::showError()
{
    setTitleStyle(errorLabelStyle());
    // Only the label gets the error text. m_title keeps the plain title, from which
    // lineEditTextChanged restores it.
    setTitleText(tr("Input field %1 error").arg(m_title));
    for (const QPointer<LineEdit>& editor : qAsConst(m_editors)) {
        if (editor)
            editor->lineEdit()->setStyleSheet(errorLineEditStyle());
    }
}

// Connected to textChanged, not textEdited, so texts set by setParameter reset the error display
// as well as typed ones.
void InputDateChooseParameterController::lineEditTextChanged(const QString& text)
{
    Q_UNUSED(text)
    setTitleStyle(QString());
    setTitleText(m_title);
    for (const QPointer<LineEdit>& editor : qAsConst(m_editors)) {
        if (editor)
            editor->lineEdit()->setStyleSheet(QString());
    }
}

bool InputDateChooseParameterController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        for (const QPointer<LineEdit>& editor : qAsConst(m_editors)) {
            if (editor && editor->lineEdit() == watched) {
                // The choice changes before any focus moves. The FocusOut branch below defends
                // only the chosen editor, so the former one can now lose its focus. A press on
                // another watched object leaves the choice as it was.
                m_chosenEditor = editor;
                break;
            }
        }
        if (m_chosenEditor) {
            // Every other editor loses its focus for good; the chosen one keeps it.
            for (const QPointer<LineEdit>& editor : qAsConst(m_editors)) {
                if (!editor || editor == m_chosenEditor)
                    continue;
                editor->lineEdit()->setFocus(Qt::OtherFocusReason);
                m_chosenEditor->setFocus(Qt::OtherFocusReason);
                editor->lineEdit()->clearFocus();
            }
            m_chosenEditor->lineEdit()->setFocus(Qt::OtherFocusReason);
        }
        return InputParameterControllerBase::eventFilter(watched, event);
    }
    // Takes the focus straight back and returns true, so the line edit never handles the loss.
    // FocusOut of the other editors goes on to the base class.
    if (event->type() == QEvent::FocusOut && m_chosenEditor && watched == m_chosenEditor->lineEdit()) {
        m_chosenEditor->lineEdit()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return InputParameterControllerBase::eventFilter(watched, event);
}

PELMARK_END_NAMESPACE
