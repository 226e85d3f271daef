/*
 * Turns five check boxes into alignment flags and back. Each click slot goes through
 * notifyChanged(), which reads all the boxes afresh, so the signal carries the full set and not
 * the one change. setAlignment() stays silent because the slots listen to clicked, which
 * setChecked() does not emit.
 */
#include "qssaligneditor.h"

#include "ui_qssaligneditor.h"

QssAlignEditor::QssAlignEditor(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::QssAlignEditor)
{
    // The signal's argument travels through queued connections and signal spies.
    qRegisterMetaType<Qt::Alignment>("Qt::Alignment");
    ui->setupUi(this);
}

QssAlignEditor::~QssAlignEditor()
{
    delete ui;
}

void QssAlignEditor::setAlignment(Qt::Alignment alignment)
{
    ui->cbAlignLeft->setChecked(alignment.testFlag(Qt::AlignLeft));
    ui->cbAlignRight->setChecked(alignment.testFlag(Qt::AlignRight));
    ui->cbAlignTop->setChecked(alignment.testFlag(Qt::AlignTop));
    ui->cbAlignBottom->setChecked(alignment.testFlag(Qt::AlignBottom));
    // Qt::AlignCenter is both centre flags together, so AlignVCenter alone leaves the box
    // unchecked.
    ui->cbAlignVCenter->setChecked(alignment.testFlag(Qt::AlignHCenter)
                                   && alignment.testFlag(Qt::AlignVCenter));
}

Qt::Alignment QssAlignEditor::alignment() const
{
    // With no box checked the result is the empty set of flags, not a default alignment.
    Qt::Alignment flags;
    if (ui->cbAlignLeft->isChecked())
        flags |= Qt::AlignLeft;
    if (ui->cbAlignRight->isChecked())
        flags |= Qt::AlignRight;
    if (ui->cbAlignTop->isChecked())
        flags |= Qt::AlignTop;
    if (ui->cbAlignBottom->isChecked())
        flags |= Qt::AlignBottom;
    if (ui->cbAlignVCenter->isChecked())
        flags |= Qt::AlignCenter;
    return flags;
}

void QssAlignEditor::notifyChanged()
{
    emit changed(alignment());
}

void QssAlignEditor::on_cbAlignLeft_clicked()
{
    notifyChanged();
}

void QssAlignEditor::on_cbAlignRight_clicked()
{
    notifyChanged();
}

void QssAlignEditor::on_cbAlignTop_clicked()
{
    notifyChanged();
}

void QssAlignEditor::on_cbAlignBottom_clicked()
{
    notifyChanged();
}

void QssAlignEditor::on_cbAlignVCenter_clicked()
{
    notifyChanged();
}
