// The designer program: the root object does the whole run, with the designer's services
// installed for it, and opens the main window after the login.

#include "designerroot.h"

int main(int argc, char** argv)
{
    return DesignerRoot::start(argc, argv);
}
