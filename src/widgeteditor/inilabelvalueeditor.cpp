/*
 * Fills a form with a label's text, the known macros and the project's text files, and gives the
 * edited text back through text() after the dialog is accepted. The buttons insert plain text into
 * the editor, so a macro block is ordinary text once inserted and can be changed by hand. Closing
 * with Ok goes through a bracket count first.
 */
#include "inilabelvalueeditor.h"

#include "formproject.h"
#include "prompt.h"
#include "sessionmanager.h"
#include "ui_inilabelvalueeditor.h"

#include <QMap>

IniLabelValueEditor::IniLabelValueEditor(SessionManager* session, bool hideIfZeroInputSumm,
                                         bool hideIfZeroPayboxCount, bool hideIfNullMinSumm,
                                         const QString& text, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::IniLabelValueEditor)
    , m_session(session)
{
    // Creates the widgets used below and connects the on_<widget>_<signal> slots by name. Renaming
    // a widget in the form or a slot here breaks that link without a compile error.
    ui->setupUi(this);
    ui->textEdit->clear();
    ui->textEdit->setPlainText(text);

    // The flags are carried through, not edited here.
    ui->cbHideZeroInputSumm->setChecked(hideIfZeroInputSumm);
    ui->cbHideIfPayboxZero->setChecked(hideIfZeroPayboxCount);
    ui->cbHideIfMinimumSummIsNull->setChecked(hideIfNullMinSumm);
    ui->cbHideZeroInputSumm->hide();
    ui->cbHideIfPayboxZero->hide();
    ui->cbHideIfMinimumSummIsNull->hide();

    // The user sees the description while the macro itself is the item's data. The entries follow
    // the order of the macro keys, with the date and time entries after them.
    const QMap<QString, QString> macros = SessionManager::macrosDescriptions();
    ui->cbMacros->clear();
    for (auto it = macros.cbegin(); it != macros.cend(); ++it)
        ui->cbMacros->addItem(it.value(), it.key());
    ui->cbMacros->addItem(tr("Current date"), QStringLiteral("currentDate{dd MMMM yyyy}"));
    ui->cbMacros->addItem(tr("Current time"), QStringLiteral("currentDate{hh:mm}"));
    ui->cbMacros->addItem(tr("Current date and time"),
                          QStringLiteral("currentDate{dd MMMM}\ncurrentDate{hh:mm}"));
    if (!macros.isEmpty())
        ui->cbMacros->setCurrentIndex(0);

    ui->cbFileRefs->clear();
    // Without a session or an open project the file list stays empty and the insert button does
    // nothing.
    if (m_session && m_session->currentProject()) {
        ui->cbFileRefs->addItems(m_session->currentProject()->otherTextFiles());
        if (ui->cbFileRefs->count() > 0)
            ui->cbFileRefs->setCurrentIndex(0);
    }
}

IniLabelValueEditor::~IniLabelValueEditor()
{
    delete ui;
}

QString IniLabelValueEditor::text() const
{
    return ui->textEdit->toPlainText();
}

bool IniLabelValueEditor::hideIfZeroInputSumm() const
{
    return ui->cbHideZeroInputSumm->isChecked();
}

bool IniLabelValueEditor::hideIfZeroPayboxCount() const
{
    return ui->cbHideIfPayboxZero->isChecked();
}

bool IniLabelValueEditor::hideIfNullMinSumm() const
{
    return ui->cbHideIfMinimumSummIsNull->isChecked();
}

void IniLabelValueEditor::on_pbAddMacros_clicked()
{
    // Joins description and macro: the entry for the current time gives "[Current time:
    // currentDate{hh:mm}]" when untranslated. Inserting replaces any selected text.
    const QString block
        = QStringLiteral("[%1: %2]").arg(ui->cbMacros->currentText(), ui->cbMacros->currentData().toString());
    ui->textEdit->insertPlainText(block);
}

void IniLabelValueEditor::on_pbInsertFile_clicked()
{
    const QString fileName = ui->cbFileRefs->currentText();
    // Inserting nothing must not delete a selection either.
    if (fileName.isEmpty())
        return;
    ui->textEdit->insertPlainText(fileName);
}

void IniLabelValueEditor::on_pbOk_clicked()
{
    const QString text = ui->textEdit->toPlainText();
    // Compares totals, not nesting: "[a: b" counts 1 against 0, so the warning appears and the
    // dialog stays open with the text kept.
    if (text.count(QLatin1Char('[')) != text.count(QLatin1Char(']'))) {
        Prompt::warning(this, tr("Warning"),
                        tr("Count of open block chars '[' not equal close block char ']' count"));
        return;
    }
    accept();
}
