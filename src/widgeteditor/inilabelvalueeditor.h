#pragma once

// The modal editor of a macro label's text template: free text with macro blocks in
// square brackets and names of the project's text files. Two buttons insert a macro block
// or a file name at the cursor; "Ok" refuses a text whose opening and closing brackets
// do not come in equal numbers. The three hiding flags of the label travel through
// unchanged.

#include <QDialog>
#include <QString>

class SessionManager;

namespace Ui {
class IniLabelValueEditor;
}

class IniLabelValueEditor : public QDialog
{
    Q_OBJECT
public:
    IniLabelValueEditor(SessionManager* session, bool hideIfZeroInputSumm, bool hideIfZeroPayboxCount,
                        bool hideIfNullMinSumm, const QString& text, QWidget* parent = nullptr);
    ~IniLabelValueEditor() override;

    QString text() const;
    bool hideIfZeroInputSumm() const;
    bool hideIfZeroPayboxCount() const;
    bool hideIfNullMinSumm() const;

private slots:
    void on_pbAddMacros_clicked();
    void on_pbInsertFile_clicked();
    void on_pbOk_clicked();

private:
    Ui::IniLabelValueEditor* ui;
    SessionManager* m_session;
};
