#pragma once

// The preparation of a parameter field for free-text entry that both parameter screens
// share: the parameter's mask, a mask validator owned by the field, its preset value.

class ParameterLineEdit;
class ProviderParameter;
class MaskEditValidator;

namespace ParameterFields {

// Sets the converted mask on the field's line edit, installs a new validator with the
// parameter's regular expression (".*" when it has none) and inserts the preset value;
// returns the validator, which the field owns.
MaskEditValidator* prepareFreeText(ParameterLineEdit* field, const ProviderParameter& parameter);

}  // namespace ParameterFields
