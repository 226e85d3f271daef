/*
 * Implements a payment plug-in with fixed answers that records its own life in a marker file. A
 * static object writes "loaded" when the library is loaded, and the constructor and destructor
 * write "created" and "destroyed", so a test can read the order of these events. The ids and the
 * name are build macros, so one source yields several distinguishable libraries.
 */
#include "testpayplugin.h"

#include <QFile>

namespace {

// Marks that the library's code ran: the file named by TEST_PLUGIN_MARKER gets a line.
void markLoaded(const char* what)
{
    const QString path = qEnvironmentVariable("TEST_PLUGIN_MARKER");
    if (path.isEmpty())
        return;
    QFile file(path);
    // Append keeps the earlier lines, so one file holds the marks of several libraries in order.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(QByteArray(TEST_PLUGIN_NAME) + ' ' + what + '\n');
}

struct LoadMarker
{
    LoadMarker() { markLoaded("loaded"); }
};
// Initialised while the library is being loaded, before Qt can ask for the root object, so
// "loaded" comes before "created".
const LoadMarker loadMarker;

}  // namespace

TestPayPlugin::TestPayPlugin()
{
    markLoaded("created");
}

TestPayPlugin::~TestPayPlugin()
{
    markLoaded("destroyed");
}

QString TestPayPlugin::version()
{
    return QStringLiteral(TEST_PLUGIN_NAME);
}

QString TestPayPlugin::buildDateTime()
{
    return QStringLiteral("2016-04-15T16:46:19");
}

QSet<qint64> TestPayPlugin::providerIds()
{
    // The macro expands to a bare list inside the braces: 7, 9 gives a set of two ids.
    return QSet<qint64>{TEST_PLUGIN_IDS};
}

bool TestPayPlugin::setIncomingMessageSource(QObject*, const char*)
{
    return false;
}

bool TestPayPlugin::setOutgoingMessageReceiver(QObject*, const char*)
{
    return false;
}

void TestPayPlugin::setBoxInfo(const PELMARK_PREPEND_NAMESPACE(BoxInfo) &)
{ }

IPayWidget* TestPayPlugin::widget(PELMARK_PREPEND_NAMESPACE(Provider) *,
                                  const PELMARK_PREPEND_NAMESPACE(Currency) &,
                                  PELMARK_PREPEND_NAMESPACE(SessionManager) *)
{
    return nullptr;
}

void TestPayPlugin::releaseWidget()
{ }

void TestPayPlugin::showStartScreen()
{ }

QString TestPayPlugin::title()
{
    return QStringLiteral("Test plugin " TEST_PLUGIN_NAME);
}

QVariantMap TestPayPlugin::editableScreens()
{
    return QVariantMap();
}

int TestPayPlugin::pluginNumber()
{
    return 100;
}

QVariantList TestPayPlugin::replyChannel()
{
    return QVariantList();
}
