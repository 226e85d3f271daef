#include "inputparametercontroller.h"

#include "keyboardfull.h"
#include "lineedit.h"
#include "maskeditvalidator.h"

#include <QEvent>
#include <QLineEdit>
#include <QRegExp>

PELMARK_BEGIN_NAMESPACE

namespace {

// The entry as the validator compares it with the mask's empty form: place by place, with
// the blanks of unfilled places. A masked line edit's text() drops those blanks, so its
// characters would no longer line up with the mask's.
QString maskedText(const QLineEdit* edit)
{
    return edit->inputMask().isEmpty() ? edit->text() : edit->displayText();
}

}  // namespace

InputParameterController::InputParameterController(QObject* parent)
    : InputParameterControllerBase(parent)
{ }

InputParameterController::~InputParameterController() = default;

void InputParameterController::setUi(WidgetsController* ui)
{
    if (m_lineEdit) {
        disconnect(m_lineEdit->lineEdit(), nullptr, this, nullptr);
        m_lineEdit->lineEdit()->removeEventFilter(this);
    }
    m_lineEdit.clear();
    bindForm(ui);
    if (!ui)
        return;
    m_lineEdit = findWidget<LineEdit>(QStringLiteral("ZelmiraPluginInputParameterLineEdit"));
    if (m_lineEdit) {
        QLineEdit* edit = m_lineEdit->lineEdit();
        connect(edit, &QLineEdit::textEdited, this, &InputParameterController::lineEditTextEdited);
        edit->installEventFilter(this);
        edit->setFocus(Qt::OtherFocusReason);
    }
    bindButtons(QStringLiteral("btnZelmiraPluginInputParameterNext"),
                QStringLiteral("btnZelmiraPluginInputParameterPrevious"));
    bindTitleLabel(QStringLiteral("ZelmiraPluginInputParameterLabel"));
    if (auto* keyboard = findWidget<KeyboardFull>(QStringLiteral("fkbZelmiraPluginInputParameter"))) {
        keyboard->russianLanguage = true;
        keyboard->updateKeys();
    }
}

void InputParameterController::setParameter(const QString& title, const QString& value, const QString& mask,
                                            const QString& regExp)
{
    m_title = title;
    setTitleText(title);
    if (!m_lineEdit)
        return;
    QLineEdit* edit = m_lineEdit->lineEdit();
    // Dropping a mask empties the entry as well: the text is emptied on its own only without
    // one, so that a masked entry is not laid out once more just before it goes.
    if (edit->inputMask().isEmpty())
        edit->setText(QString());
    else
        edit->setInputMask(QString());
    // The validator of the parameter before is this controller's own.
    const QValidator* old = edit->validator();
    edit->setValidator(nullptr);
    if (old && old->parent() == edit && qobject_cast<const MaskEditValidator*>(old))
        delete old;
    if (!mask.isEmpty())
        edit->setInputMask(mask);
    if (!regExp.isEmpty()) {
        auto* validator = new MaskEditValidator(mask, edit->displayText(), edit);
        validator->setRegExp(QRegExp(regExp, Qt::CaseSensitive, QRegExp::RegExp));
        edit->setValidator(validator);
    }
    // An empty value is no edit: an error display stays until the customer types.
    if (!value.isEmpty())
        edit->insert(value);
}

QVariant InputParameterController::value() const
{
    if (!m_lineEdit)
        return QVariant();
    const QLineEdit* edit = m_lineEdit->lineEdit();
    QString text = edit->text();
    if (const auto* validator = qobject_cast<const MaskEditValidator*>(edit->validator()))
        text = validator->rawValue(maskedText(edit));
    return text.isEmpty() ? QVariant() : QVariant(text);
}

bool InputParameterController::isValid() const
{
    if (!m_lineEdit)
        return false;
    const QLineEdit* edit = m_lineEdit->lineEdit();
    const QValidator* validator = edit->validator();
    if (!validator)
        return true;
    QString text = qobject_cast<const MaskEditValidator*>(validator) ? maskedText(edit) : edit->text();
    int pos = 0;
    return validator->validate(text, pos) == QValidator::Acceptable;
}

void InputParameterController::showError()
{
    setTitleStyle(errorLabelStyle());
    setTitleText(tr("Input field %1").arg(m_title));
    if (m_lineEdit)
        m_lineEdit->lineEdit()->setStyleSheet(errorLineEditStyle());
}

void InputParameterController::lineEditTextEdited(const QString& text)
{
    Q_UNUSED(text)
    setTitleStyle(QString());
    setTitleText(m_title);
    if (m_lineEdit)
        m_lineEdit->lineEdit()->setStyleSheet(QString());
}

bool InputParameterController::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusOut && m_lineEdit && watched == m_lineEdit->lineEdit()) {
        m_lineEdit->lineEdit()->setFocus(Qt::OtherFocusReason);
        return true;
    }
    return InputParameterControllerBase::eventFilter(watched, event);
}

PELMARK_END_NAMESPACE
