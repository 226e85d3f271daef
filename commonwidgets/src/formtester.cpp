/*
 * Gives the preview fillers one shared resource path for provider logos.
 */
#include "formtester.h"

PELMARK_BEGIN_NAMESPACE

FormTester::FormTester(QObject* parent)
    : QObject(parent)
{ }

QString FormTester::sampleProviderImage()
{
    return QStringLiteral("://resources/sample-provider-logo.png");
}

PELMARK_END_NAMESPACE
