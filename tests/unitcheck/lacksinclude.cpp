#include "stringfirst.h"

// QFile comes only with the precompiled QtCore.
QString fixtureFileName()
{
    return QFile(QStringLiteral("fixture")).fileName();
}
