// The designer program: the update entries cross threads by queued signals, so their
// meta-type is registered before anything else; the root object does the whole run.

#include "designerroot.h"
#include "updateinfo.h"

int main(int argc, char** argv)
{
    UpdateInfo::registerMetaType();
    return DesignerRoot::start(argc, argv);
}
