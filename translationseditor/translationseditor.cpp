#include "translationseditor.h"

#include "activelocalesdialog.h"
#include "basetextwidget.h"
#include "formproject.h"
#include "nativewidgetcontroller.h"
#include "prompt.h"
#include "sessionmanager.h"
#include "widgetnames.h"

#include "ui_translationseditor.h"

#include <QDebug>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QHash>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVector>

namespace {

// The table's delegate: it sizes the cells as the standard one does, but while the columns
// are fitted to their contents it measures each text of a column once. The rows of one form
// all show its file path, and many texts repeat from screen to screen; laying out a text is
// most of the cost of the fit. The cells carry nothing else that changes their size.
class FittingDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // Fits the view's columns to their contents, as QTableView::resizeColumnsToContents.
    void fitColumns(QTableView* view)
    {
        m_fitting = true;
        view->resizeColumnsToContents();
        m_fitting = false;
        m_sizes.clear();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!m_fitting)
            return QStyledItemDelegate::sizeHint(option, index);
        const QPair<int, QString> key(index.column(), index.data(Qt::DisplayRole).toString());
        const auto known = m_sizes.constFind(key);
        if (known != m_sizes.constEnd())
            return *known;
        const QSize size = QStyledItemDelegate::sizeHint(option, index);
        m_sizes.insert(key, size);
        return size;
    }

private:
    bool m_fitting = false;
    mutable QHash<QPair<int, QString>, QSize> m_sizes;
};

// Gives the view the model and deletes the selection models left over: for every model the
// view and each of its headers make one, the headers' give way to the view's at once, and the
// old ones stay behind, listening to their models.
void setViewModel(QTableView* view, QAbstractItemModel* model)
{
    view->setModel(model);
    const QItemSelectionModel* current = view->selectionModel();
    for (QObject* owner : {static_cast<QObject*>(view), static_cast<QObject*>(view->horizontalHeader()),
                           static_cast<QObject*>(view->verticalHeader())}) {
        const auto selections
            = owner->findChildren<QItemSelectionModel*>(QString(), Qt::FindDirectChildrenOnly);
        for (QItemSelectionModel* selection : selections) {
            if (selection != current)
                delete selection;
        }
    }
}

}  // namespace

TranslationsEditor::TranslationsEditor(SessionManager* session, QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::TranslationsEditor)
    , m_session(session)
{
    setUp();
}

TranslationsEditor::TranslationsEditor(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::TranslationsEditor)
{
    setUp();
}

TranslationsEditor::~TranslationsEditor()
{
    delete ui;
}

void TranslationsEditor::setUp()
{
    ui->setupUi(this);
    m_model = new QStandardItemModel(this);
    setViewModel(ui->tvTranslations, m_model);
    ui->tvTranslations->setItemDelegate(new FittingDelegate(ui->tvTranslations));
    ui->tvTranslations->hide();
    ui->wgtActiveLocalesBox->hide();
    ui->tvTranslations->viewport()->installEventFilter(this);
    connect(m_model, &QStandardItemModel::itemChanged, this, &TranslationsEditor::fitEditedText);
}

bool TranslationsEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->tvTranslations->viewport() && event->type() == QEvent::Resize)
        fitLocaleColumns();
    return QWidget::eventFilter(watched, event);
}

void TranslationsEditor::fitLocaleColumns()
{
    QTableView* view = ui->tvTranslations;
    const int columns = m_model->columnCount();
    if (columns <= LocaleColumn)
        return;
    const int locales = columns - LocaleColumn;
    int rest = view->viewport()->width();
    for (int column = 0; column < LocaleColumn; ++column)
        rest -= view->columnWidth(column);
    const int share = qMax(0, rest / locales);
    while (m_localeContentWidths.size() < locales)
        m_localeContentWidths << -1;
    for (int column = LocaleColumn; column < columns; ++column) {
        // A column's contents are measured once after each fill or edit, not at every resize.
        int& content = m_localeContentWidths[column - LocaleColumn];
        if (content < 0)
            content = qMax(view->horizontalHeader()->sectionSizeHint(column),
                           static_cast<QAbstractItemView*>(view)->sizeHintForColumn(column));
        view->setColumnWidth(column, qMax(content, share));
    }
}

void TranslationsEditor::fitEditedText(QStandardItem* item)
{
    if (!item || item->column() < LocaleColumn || ui->tvTranslations->model() != m_model)
        return;
    // The column's contents changed: the next fit measures them again.
    if (item->column() - LocaleColumn < m_localeContentWidths.size())
        m_localeContentWidths[item->column() - LocaleColumn] = -1;
    QTableView* view = ui->tvTranslations;
    const int needed = view->sizeHintForIndex(item->index()).width();
    if (needed > view->columnWidth(item->column()))
        view->setColumnWidth(item->column(), needed);
}

QStringList TranslationsEditor::formFiles() const
{
    const FormProject* project = m_session->currentProject();
    const QString folder = project->projectDir();
    QStringList files;
    for (const StandardScreen& screen : project->standardScreens())
        files << QDir::fromNativeSeparators(folder + QDir::separator() + screen.fileName());
    const QString providerForms = WidgetNames::providerFormsDirName();
    for (auto it = project->customProviderForms.constBegin(); it != project->customProviderForms.constEnd();
         ++it) {
        for (const QString& name : project->customForms(it.key()))
            files << QDir::fromNativeSeparators(folder + QDir::separator() + providerForms + QDir::separator()
                                                + name);
    }
    return files;
}

void TranslationsEditor::reloadTranslationsTable()
{
    if (!ui->tvTranslations->isVisible()) {
        ui->tvTranslations->show();
        ui->wgtActiveLocalesBox->show();
    }
    qDeleteAll(m_loadedForms);
    m_loadedForms.clear();
    m_writable.clear();
    m_model->clear();

    if (!m_session || !m_session->currentProject())
        return;
    if (m_session->currentProject()->activeTranslationLocales().isEmpty())
        return;
    for (const QString& path : formFiles()) {
        auto* form = new NativeWidgetController(m_session, this);
        form->hide();
        const bool loaded = form->loadFromFile(path);
        m_loadedForms.append(form);
        // A file there that could not be read, or loaded empty because it does not parse
        // (the reason stays with the form), is kept as it is.
        m_writable.append(loaded ? form->errorString().isEmpty() : !QFileInfo::exists(path));
        if (!loaded)
            qInfo().noquote() << "The form" << QDir::toNativeSeparators(path)
                              << "gives no texts:" << form->errorString();
    }
    fillTable();
}

void TranslationsEditor::fillTable()
{
    m_model->clear();
    m_localeContentWidths.clear();
    const QStringList locales = m_session->currentProject()->activeTranslationLocales();
    if (locales.isEmpty())
        return;
    ui->lbActiveLocales->setText(locales.join(QStringLiteral(", ")));
    m_model->setHorizontalHeaderLabels(QStringList{tr("File"), tr("Object")} + locales);
    // The view follows once the rows are in, instead of row by row.
    setViewModel(ui->tvTranslations, nullptr);
    // Files are named from the project folder on; the whole path is the tool tip.
    const QDir projectDir(m_session->currentProject()->projectDir());

    // The cells of a row are copies of one item per column that holds what all rows share.
    QStandardItem object;
    object.setEditable(false);
    QVector<QStandardItem*> localeTexts;
    for (const QString& locale : locales) {
        auto* text = new QStandardItem;
        text->setData(locale, LocaleRole);
        localeTexts << text;
    }
    for (int formIndex = 0; formIndex < m_loadedForms.size(); ++formIndex) {
        const NativeWidgetController* form = m_loadedForms.at(formIndex);
        const QList<WidgetPlacement> placements = form->widgetPlacements();
        QStandardItem file(QDir::toNativeSeparators(projectDir.relativeFilePath(form->fileName())));
        file.setToolTip(QDir::toNativeSeparators(form->fileName()));
        file.setData(formIndex, FormIndexRole);
        file.setEditable(false);
        for (int w = 0; w < placements.size(); ++w) {
            auto* textWidget = dynamic_cast<BaseTextWidget*>(placements.at(w).widget);
            if (!textWidget)
                continue;
            QList<QStandardItem*> row;
            row.reserve(LocaleColumn + locales.size());
            QStandardItem* fileCell = file.clone();
            fileCell->setData(w, WidgetIndexRole);
            row << fileCell;
            QStandardItem* objectCell = object.clone();
            objectCell->setText(placements.at(w).widget->objectName());
            row << objectCell;
            const QVariantMap texts = textWidget->localeText();
            for (int l = 0; l < locales.size(); ++l) {
                QStandardItem* text = localeTexts.at(l)->clone();
                text->setText(texts.value(locales.at(l)).toString());
                row << text;
            }
            m_model->appendRow(row);
        }
    }
    qDeleteAll(localeTexts);
    setViewModel(ui->tvTranslations, m_model);
    // The view's delegate is the fitting one that setUp gave it.
    static_cast<FittingDelegate*>(ui->tvTranslations->itemDelegate())->fitColumns(ui->tvTranslations);
    // The fit has just measured the locale columns: their widths are their contents'.
    m_localeContentWidths.clear();
    for (int column = LocaleColumn; column < m_model->columnCount(); ++column)
        m_localeContentWidths << ui->tvTranslations->columnWidth(column);
    fitLocaleColumns();
}

bool TranslationsEditor::saveProject()
{
    m_errorString.clear();
    if (!m_session || !m_session->currentProject())
        return true;
    // The placements of each form, taken once.
    QVector<QList<WidgetPlacement>> placementsOfForm(m_loadedForms.size());
    QVector<bool> taken(m_loadedForms.size(), false);
    for (int row = 0; row < m_model->rowCount(); ++row) {
        const QStandardItem* file = m_model->item(row, 0);
        if (!file)
            continue;
        const int formIndex = file->data(FormIndexRole).toInt();
        const int widgetIndex = file->data(WidgetIndexRole).toInt();
        if (formIndex < 0 || formIndex >= m_loadedForms.size())
            continue;
        if (!taken.at(formIndex)) {
            placementsOfForm[formIndex] = m_loadedForms.at(formIndex)->widgetPlacements();
            taken[formIndex] = true;
        }
        const QList<WidgetPlacement>& placements = placementsOfForm.at(formIndex);
        if (widgetIndex < 0 || widgetIndex >= placements.size())
            continue;
        auto* textWidget = dynamic_cast<BaseTextWidget*>(placements.at(widgetIndex).widget);
        if (!textWidget)
            continue;
        QVariantMap texts = textWidget->localeText();
        bool changed = false;
        for (int column = 0; column < m_model->columnCount(); ++column) {
            const QStandardItem* cell = m_model->item(row, column);
            if (!cell || !cell->data(LocaleRole).isValid())
                continue;
            const QString locale = cell->data(LocaleRole).toString();
            if (texts.contains(locale) && texts.value(locale).toString() == cell->text())
                continue;
            texts.insert(locale, cell->text());
            changed = true;
        }
        // A widget whose texts stay as they are is not refreshed for nothing.
        if (changed)
            textWidget->setLocaleText(texts);
    }

    // Every file is written whole or not at all; one that fails does not keep the others
    // from taking their texts, and each failure is named.
    QStringList failures;
    for (int i = 0; i < m_loadedForms.size(); ++i) {
        NativeWidgetController* form = m_loadedForms.at(i);
        if (!m_writable.value(i)) {
            // It gave no rows, so it holds nothing typed here; it stays as it is.
            qWarning().noquote() << "The form" << QDir::toNativeSeparators(form->fileName())
                                 << "could not be read and is not written over";
            continue;
        }
        if (!form->save()) {
            qWarning().noquote() << "The form" << QDir::toNativeSeparators(form->fileName())
                                 << "is not saved:" << form->errorString();
            failures << form->errorString();
            continue;
        }
        m_savedFiles = true;
    }
    FormProject* project = m_session->currentProject();
    if (!project->save()) {
        qWarning().noquote() << "The project is not saved:" << project->errorString();
        failures << project->errorString();
    } else {
        m_savedFiles = true;
    }
    m_errorString = failures.join(QLatin1Char('\n'));
    if (!failures.isEmpty())
        return false;
    // The table follows the files as they are now, with the forms and locales that were
    // added to the project since it was built.
    reloadTranslationsTable();
    return true;
}

bool TranslationsEditor::saveProjectOrWarn()
{
    if (saveProject())
        return true;
    Prompt::warning(this, tr("Warning"), tr("The translations were not saved:\n%1").arg(m_errorString));
    return false;
}

void TranslationsEditor::on_pbChangeActiveLocales_clicked()
{
    if (!m_session || !m_session->currentProject())
        return;
    if (!saveProjectOrWarn())
        return;
    ActiveLocalesDialog dialog(m_session, nullptr);
    if (dialog.exec() == QDialog::Accepted)
        reloadTranslationsTable();
}
