#pragma once

// The picker of the Flash movies of the open project's "swf" folder, one name a row.

#include "mediafilesdialog.h"

namespace Ui {
class SwfFilesDialog;
}

class SwfFilesDialog : public MediaFilesDialog
{
    Q_OBJECT
public:
    SwfFilesDialog(SessionManager* session, QWidget* parent = nullptr);
    ~SwfFilesDialog() override;

protected:
    QString folder() const override;

private:
    Ui::SwfFilesDialog* ui;
};
