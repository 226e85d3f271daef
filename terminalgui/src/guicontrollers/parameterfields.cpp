/*
 * Readies a line edit for typing under a mask; the mask goes in first because the validator and
 * the inserted value both depend on it.
 */
#include "parameterfields.h"

#include "maskeditvalidator.h"
#include "parameterlineedit.h"
#include "providerparameter.h"

#include <QLineEdit>
#include <QRegExp>

namespace ParameterFields {

MaskEditValidator* prepareFreeText(ParameterLineEdit* field, const ProviderParameter& parameter)
{
    QLineEdit* edit = field->lineEdit();
    const QString inputMask = MaskEditValidator::convertMask(parameter.mask());
    edit->setInputMask(inputMask);
    auto* validator = new MaskEditValidator(inputMask, edit->displayText(), field);
    const QString expression = parameter.regexp().isEmpty() ? QStringLiteral(".*") : parameter.regexp();
    validator->setRegExp(QRegExp(expression, Qt::CaseSensitive, QRegExp::RegExp2));
    edit->setValidator(validator);
    // insert() passes through the mask and validator, so a preset value they reject doesn't become
    // the field's text.
    if (!parameter.value().isEmpty())
        edit->insert(parameter.value());
    return validator;
}

}  // namespace ParameterFields
