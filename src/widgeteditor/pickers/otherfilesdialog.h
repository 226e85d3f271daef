#pragma once

// The picker of the open project's other files (its "other" folder), restricted to the
// caller's name patterns, one name a row.

#include "mediafilesdialog.h"

namespace Ui {
class OtherFilesDialog;
}

class OtherFilesDialog : public MediaFilesDialog
{
    Q_OBJECT
public:
    OtherFilesDialog(SessionManager* session, const QStringList& nameFilters, const QString& filterTitle,
                     QWidget* parent = nullptr);
    ~OtherFilesDialog() override;

protected:
    QString folder() const override;

private:
    Ui::OtherFilesDialog* ui;
    QStringList nameFilters;
    QString filterTitle;
};
