// The plug-in build's language button leaves its host's project locale as it is.

#include "languagebutton.h"

PELMARK_BEGIN_NAMESPACE

void LanguageButton::on_tbLanguageButton_clicked()
{ }

PELMARK_END_NAMESPACE
