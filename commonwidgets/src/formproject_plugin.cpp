// The plug-in build's project only reads and writes project files: it has no screen editor
// and no plug-in loader, so loading sweeps no leftovers from its host's project folder
// (it only puts back a folder that a cut-off replacement left aside, as both builds do),
// builds no screen and asks no payment plug-in, and its project files carry no designer
// version.

#include "formproject.h"

PELMARK_BEGIN_NAMESPACE

void FormProject::sweepLeftovers(const QString& path)
{
    Q_UNUSED(path)
}

void FormProject::buildMissingStandardScreens()
{ }

void FormProject::ensureProviderQuickSearchScreen()
{ }

void FormProject::registerPluginScreens()
{ }

void FormProject::writeDesignerVersion(QVariantMap& map) const
{
    Q_UNUSED(map)
}

PELMARK_END_NAMESPACE
