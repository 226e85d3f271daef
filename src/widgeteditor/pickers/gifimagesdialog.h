#pragma once

// The picker of the GIF animations of the open project's "gif" folder, four icons a row.

#include "mediafilesdialog.h"

namespace Ui {
class GifImagesDialog;
}

class GifImagesDialog : public MediaFilesDialog
{
    Q_OBJECT
public:
    GifImagesDialog(SessionManager* session, QWidget* parent = nullptr);
    ~GifImagesDialog() override;

protected:
    QString folder() const override;

private:
    Ui::GifImagesDialog* ui;
};
