// The designer program: the update entries cross threads by queued signals, so their
// meta-type is registered before anything else; the root object does the whole run and
// opens the main window after the login.

#include "designerroot.h"
#include "mainwindow.h"
#include "updateinfo.h"

int main(int argc, char** argv)
{
    UpdateInfo::registerMetaType();
    DesignerRoot::setMainWindowFactory(&makeDesignerMainWindow);
    return DesignerRoot::start(argc, argv);
}
