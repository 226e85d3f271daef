/*
 * Fills a three-column table with the theme's styles for one widget's class, then hands the picked
 * style back through two strings. The constructor calls fill() at most once; each row gets a
 * screen, a description and, for the classes that have a sample, a live widget. A pick goes
 * through take(), which copies name and class out of the row's item data before accept() closes
 * the dialog.
 */
#include "existsstyledialogdialog.h"

#include "kioskwidgetutils.h"
#include "lineedit.h"
#include "prompt.h"
#include "pushbutton.h"
#include "sessionmanager.h"
#include "terminaltheme.h"
#include "textlabel.h"
#include "ui_existsstyledialogdialog.h"
#include "widgetnames.h"
#include "widgetstyle.h"

#include <QItemSelectionModel>
#include <QLineEdit>
#include <QStandardItem>

ExistsStyleDialogDialog::ExistsStyleDialogDialog(SessionManager* session, QWidget* widget, QWidget* parent)
    : QDialog(parent)
    , ui(new Ui::ExistsStyleDialogDialog)
    , m_session(session)
    , m_widget(widget)
{
    m_model = new QStandardItemModel(this);
    ui->setupUi(this);
    ui->tableView->setModel(m_model);
    // fill() relies on all three being non-null; without them the table stays empty and there is
    // no style to pick.
    if (session && session->currentTheme() && widget)
        fill();
}

ExistsStyleDialogDialog::~ExistsStyleDialogDialog()
{
    delete ui;
}

void ExistsStyleDialogDialog::fill()
{
    TerminalTheme* theme = m_session->currentTheme();
    const QMap<QString, WidgetStyle> styles = theme->existingStyles(kioskClassName(m_widget));
    const WidgetNames names;
    const bool running = m_session->isFormViewerRun();
    int row = 0;
    for (auto it = styles.cbegin(); it != styles.cend(); ++it, ++row) {
        const QString name = it.key();
        const QString className = it.value().objectClassName();
        QString screen = tr("Unknown");
        const QString description = names.description(name, screen);
        QList<QStandardItem*> items{new QStandardItem(screen), new QStandardItem(description),
                                    new QStandardItem()};
        // Every cell of the row carries both strings, including the third one that has no text, so
        // they move with the row when it is sorted.
        for (QStandardItem* item : items) {
            item->setData(name, StyleNameRole);
            item->setData(className, StyleClassRole);
        }
        m_model->appendRow(items);

        // The samples keep the named style's sheet: fitting their text would replace it
        // with the skin's own style of the class, so they are not fitted.
        QWidget* sample = nullptr;
        // Several classes share a sample: a LinkButton style is shown on a PushButton, with the
        // sheet asked for as PushButton. For a class with no branch here sample stays null and the
        // third cell is left blank.
        if (className == QLatin1String("PushButton") || className == QLatin1String("LinkButton")
            || className == QLatin1String("ProviderSearchButton")) {
            auto* button = new PushButton(m_session, name);
            button->setAutoSizeText(false);
            button->setStyleSheet(theme->styleSheetByName(running, name, QStringLiteral("PushButton")));
            button->setLocalizedText(tr("Test"));
            sample = button;
        } else if (className == QLatin1String("TextLabel")) {
            auto* label = new TextLabel(m_session, name);
            label->setAutoSizeText(false);
            label->setStyleSheet(theme->styleSheetByName(running, name, QStringLiteral("TextLabel")));
            label->setLocalizedText(tr("Test caption"));
            sample = label;
        } else if (className == QLatin1String("LineEdit")
                   || className == QLatin1String("ParameterLineEdit")) {
            auto* edit = new LineEdit(m_session, name);
            edit->setAutoSizeText(false);
            edit->setStyleSheet(theme->styleSheetByName(running, name, QStringLiteral("LineEdit")));
            edit->lineEdit()->setText(tr("Test caption"));
            sample = edit;
        }
        if (sample) {
            sample->setObjectName(name);
            // The view takes ownership of the sample. The row counter still matches the model
            // because nothing is sorted until the loop is done.
            ui->tableView->setIndexWidget(m_model->index(row, 2), sample);
        }
    }
    // A QStandardItemModel refuses a header for a column it does not have, and the columns appear
    // with the first row, so the titles are set after the loop.
    m_model->setHeaderData(0, Qt::Horizontal, tr("Screen name"), Qt::EditRole);
    m_model->setHeaderData(1, Qt::Horizontal, tr("Object name"), Qt::EditRole);
    m_model->setHeaderData(2, Qt::Horizontal, tr("Style example"), Qt::EditRole);
    // The samples follow their rows, as the view ties them to persistent indexes.
    ui->tableView->sortByColumn(0, Qt::AscendingOrder);
}

void ExistsStyleDialogDialog::take(const QModelIndex& index)
{
    const QModelIndex first = index.sibling(index.row(), 0);
    m_styleName = first.data(StyleNameRole).toString();
    m_styleClass = first.data(StyleClassRole).toString();
}

void ExistsStyleDialogDialog::on_pbOk_clicked()
{
    const QModelIndexList selected = ui->tableView->selectionModel()->selectedIndexes();
    if (selected.isEmpty()) {
        Prompt::warning(this, tr("Warning"), tr("No selected styles"), QMessageBox::Ok);
        return;
    }
    take(selected.first());
    accept();
}

void ExistsStyleDialogDialog::on_tableView_doubleClicked(const QModelIndex& index)
{
    if (index.isValid())
        take(index);
    accept();
}
