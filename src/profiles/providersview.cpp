/*
 * Joins a search line to a providers tree, with the model doing the filtering. Edits of the line
 * go through startFilter(), which picks the grouped tree or a search. Moving through the tree
 * emits providerSelected(), and activating a row emits providerActivated() with the search text
 * attached. Keyboard focus travels both ways: typing in the tree leads to the line, and finishing
 * the line leads back to the tree.
 */
#include "providersview.h"

#include "providerstreemodel.h"
#include "ui_providersview.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeView>

namespace {

// Header sections are sized from at most this many rows, so that a large list does not
// measure every row.
constexpr int kHeaderSizingRows = 200;

}  // namespace

ProvidersView::ProvidersView(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::ProvidersView)
{
    // The name is registered so that the signals carrying a Provider can also be delivered through
    // queued connections.
    qRegisterMetaType<Provider>("Provider");
    ui->setupUi(this);
    m_model = new ProvidersTreeModel(this);
    groupMode = false;

    // textEdited reports the user's typing alone; an owner that sets the text by code has to call
    // reload() to filter by it.
    connect(ui->leSearch, &QLineEdit::textEdited, this, &ProvidersView::startFilter);
    ui->providersView->installEventFilter(this);
    connect(ui->providersView, &QTreeView::activated, this, &ProvidersView::onDoubleClicked);

    ui->providersView->setModel(m_model);
    // Lets the view take one row's height for all rows instead of measuring each, which matters
    // for long lists.
    ui->providersView->setUniformRowHeights(true);
    QHeaderView* header = ui->providersView->header();
    header->setSectionResizeMode(QHeaderView::ResizeToContents);
    header->setResizeContentsPrecision(kHeaderSizingRows);
    header->setMinimumSectionSize(0);
    ui->providersView->reset();

    // Must come after setModel(), which gives the view a new selection model; a connection made
    // earlier would hang on the old one. currentChanged also covers movement with the arrow keys.
    connect(ui->providersView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) { onActivate(current); });
    connect(ui->leSearch, &QLineEdit::editingFinished, this, &ProvidersView::filterEdited);
}

ProvidersView::~ProvidersView()
{
    delete ui;
}

QLineEdit* ProvidersView::searchLine() const
{
    return ui->leSearch;
}

QTreeView* ProvidersView::treeView() const
{
    return ui->providersView;
}

ProvidersTreeModel* ProvidersView::model() const
{
    return m_model.data();
}

void ProvidersView::setDragEnabled()
{
    ui->providersView->setDragEnabled(true);
}

void ProvidersView::setGroupMode(bool on)
{
    groupMode = on;
    ui->leSearch->setVisible(!on);
    if (m_model)
        m_model->setGroupMode(on);
}

Provider ProvidersView::selectedProvider() const
{
    const QModelIndexList selected = ui->providersView->selectionModel()
        ? ui->providersView->selectionModel()->selectedIndexes()
        : QModelIndexList();
    // The row kind is tested first because the tree holds groups as well as providers; a selected
    // group gives the default provider.
    if (!selected.isEmpty() && m_model && ProvidersTreeModel::isProviderIndex(selected.first()))
        return m_model->provider(selected.first());
    return Provider();
}

qint64 ProvidersView::selectedGroupId() const
{
    const QModelIndexList selected = ui->providersView->selectionModel()
        ? ui->providersView->selectionModel()->selectedIndexes()
        : QModelIndexList();
    if (!selected.isEmpty() && ProvidersTreeModel::isGroupIndex(selected.first()))
        return selected.first().data(ProvidersTreeModel::GroupIdRole).toLongLong();
    return -1;
}

Provider ProvidersView::providerById(qint64 id) const
{
    return m_model ? m_model->providerById(id) : Provider();
}

void ProvidersView::reload()
{
    // Goes through the filter, so refreshing keeps the search the user has typed.
    startFilter(ui->leSearch->text());
}

void ProvidersView::startFilter(QString text)
{
    if (!m_model)
        return;
    if (text.isEmpty())
        m_model->selectAll();
    else
        m_model->searchProviders(ui->leSearch->text());
}

// Connected to activated, so it also runs for the keyboard's activation key and not just for a
// mouse click. Rows outside column 0 and providers without a name are ignored.
void ProvidersView::onDoubleClicked(QModelIndex index)
{
    if (!index.isValid() || index.column() != 0 || !m_model)
        return;
    Provider provider = m_model->provider(index);
    // The search text travels along as the barcode: with "4601" in the line, the emitted provider
    // carries the barcode "4601".
    provider.setBarcode(ui->leSearch->text());
    if (!provider.name().isEmpty())
        emit providerActivated(provider);
}

void ProvidersView::onActivate(QModelIndex index)
{
    if (index.isValid() && m_model)
        emit providerSelected(m_model->provider(index));
}

void ProvidersView::onSelectionChanged(QModelIndex current, QModelIndex)
{
    if (m_model)
        emit providerSelected(m_model->provider(current));
}

// editingFinished comes on Return and also when the line loses focus, so either one moves the
// focus to the tree and selects its first top-level row.
void ProvidersView::filterEdited()
{
    ui->providersView->setFocus(Qt::OtherFocusReason);
    if (m_model && ui->providersView->selectionModel())
        ui->providersView->selectionModel()->select(m_model->index(0, 0), QItemSelectionModel::Select);
}

bool ProvidersView::eventFilter(QObject* watched, QEvent* event)
{
    if (!event || (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease))
        return QWidget::eventFilter(watched, event);
    auto* keyEvent = static_cast<QKeyEvent*>(event);
    // Key codes from Space to Z cover the digits, the letters in either case and the punctuation
    // between them. Arrows, Return and function keys have higher codes and go on to the tree.
    if (keyEvent->key() < Qt::Key_Space || keyEvent->key() > Qt::Key_Z)
        return false;
    // A printable key typed in the tree moves the focus to the search line; the key itself
    // is consumed, so the next key is the first typed into the line.
    ui->leSearch->setFocus(Qt::OtherFocusReason);
    return true;
}
