/*
 * Shows the manager's gradients in a list and runs the actions on them. An action changes the
 * manager first and then calls reload, which rebuilds the list from it and chooses the affected
 * row again by name. The list is thus a view of the manager and holds no gradients apart from
 * their icons. Everything that depends on the user's choice goes through chosenItem, which is null
 * when no row is selected.
 */
#include "gradientviewdialog.h"

#include "gradienteditdialog.h"
#include "gradientmanager.h"
#include "gradientpreview.h"
#include "prompt.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QSize kIconSize(64, 24);

}  // namespace

// The manager is not owned: it must be non-null, since reload uses it at once, and must outlive
// the dialog.
GradientViewDialog::GradientViewDialog(GradientManager* manager, QWidget* parent)
    : QDialog(parent)
    , m_manager(manager)
{
    setObjectName(QStringLiteral("GradientViewDialog"));
    setWindowTitle(tr("Select Gradient"));

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lwGradients"));
    m_list->setIconSize(kIconSize);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_new = new QPushButton(tr("New..."), this);
    m_new->setObjectName(QStringLiteral("pbNew"));
    m_edit = new QPushButton(tr("Edit..."), this);
    m_edit->setObjectName(QStringLiteral("pbEdit"));
    m_rename = new QPushButton(tr("Rename..."), this);
    m_rename->setObjectName(QStringLiteral("pbRename"));
    m_remove = new QPushButton(tr("Remove"), this);
    m_remove->setObjectName(QStringLiteral("pbRemove"));
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_buttons->setObjectName(QStringLiteral("buttonBox"));

    auto* side = new QVBoxLayout;
    side->addWidget(m_new);
    side->addWidget(m_edit);
    side->addWidget(m_rename);
    side->addWidget(m_remove);
    side->addStretch();
    auto* body = new QHBoxLayout;
    body->addWidget(m_list, 1);
    body->addLayout(side);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(body);
    layout->addWidget(m_buttons);
    resize(420, 360);

    connect(m_new, &QPushButton::clicked, this, &GradientViewDialog::newGradient);
    connect(m_edit, &QPushButton::clicked, this, &GradientViewDialog::editGradient);
    connect(m_rename, &QPushButton::clicked, this, &GradientViewDialog::renameGradient);
    connect(m_remove, &QPushButton::clicked, this, &GradientViewDialog::removeGradient);
    // Both signals are needed because chosenItem depends on the current row and on the selection,
    // and either can change without the other.
    connect(m_list, &QListWidget::currentItemChanged, this, &GradientViewDialog::updateButtons);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &GradientViewDialog::updateButtons);
    // Accepts directly instead of going through the Ok button, so the clicked row is made current
    // first for currentName to return it.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
        if (item) {
            m_list->setCurrentItem(item);
            accept();
        }
    });
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    reload(QString());
}

// Rebuilds all rows and makes the one named select current. Items fetched before the call are
// deleted by clear(), so callers keep names, not item pointers.
void GradientViewDialog::reload(const QString& select)
{
    m_list->clear();
    const QMap<QString, QGradient> gradients = m_manager->gradients();
    for (auto it = gradients.cbegin(); it != gradients.cend(); ++it) {
        // Giving the list as parent appends the item and hands it over to the list, so it needs no
        // delete here.
        auto* item
            = new QListWidgetItem(QIcon(GradientPreview::render(it.value(), kIconSize)), it.key(), m_list);
        // The name is also kept as data, and lookups read it from there rather than from the
        // displayed text.
        item->setData(Qt::UserRole, it.key());
        if (it.key() == select)
            m_list->setCurrentItem(item);
    }
    // Called directly because rebuilding may end without a current row and without a signal that
    // would refresh the buttons.
    updateButtons();
}

// The list's focus makes its first row current without selecting it: only a selected
// current row is the user's choice.
QListWidgetItem* GradientViewDialog::chosenItem() const
{
    QListWidgetItem* item = m_list->currentItem();
    return item && item->isSelected() ? item : nullptr;
}

QString GradientViewDialog::currentName() const
{
    const QListWidgetItem* item = chosenItem();
    return item ? item->data(Qt::UserRole).toString() : QString();
}

// Reads from the manager, so an edit made while the dialog is open is included. Without a choice
// the result is a gradient of type NoGradient.
QGradient GradientViewDialog::currentGradient() const
{
    const QString name = currentName();
    return name.isEmpty() ? QGradient() : m_manager->gradient(name);
}

// An unknown name leaves the current row as it was.
void GradientViewDialog::setCurrentName(const QString& name)
{
    for (int row = 0; row < m_list->count(); ++row) {
        if (m_list->item(row)->data(Qt::UserRole).toString() == name) {
            m_list->setCurrentRow(row);
            return;
        }
    }
}

void GradientViewDialog::updateButtons()
{
    const bool has = chosenItem() != nullptr;
    m_edit->setEnabled(has);
    m_rename->setEnabled(has);
    m_remove->setEnabled(has);
    m_buttons->button(QDialogButtonBox::Ok)->setEnabled(has);
}

// Asks for the name first and then opens the editor; the manager is touched after both are
// confirmed. A name of blanks is trimmed to nothing and ends the action like a cancel.
void GradientViewDialog::newGradient()
{
    bool ok = false;
    const QString name
        = Prompt::text(this, tr("New Gradient"), tr("Gradient name:"), QLineEdit::Normal, tr("Gradient"), &ok)
              .trimmed();
    if (!ok || name.isEmpty())
        return;
    GradientEditDialog editor(GradientEditDialog::defaultGradient(), this);
    if (editor.exec() != QDialog::Accepted)
        return;
    // Reloads with the returned name, not the typed one: if "Gradient" is taken, the new row may
    // be "Gradient1".
    reload(m_manager->addGradient(name, editor.gradient()));
}

void GradientViewDialog::editGradient()
{
    const QString name = currentName();
    if (name.isEmpty())
        return;
    // The editor starts from the stored gradient, and its result goes back to the manager on
    // acceptance alone.
    GradientEditDialog editor(m_manager->gradient(name), this);
    if (editor.exec() != QDialog::Accepted)
        return;
    m_manager->changeGradient(name, editor.gradient());
    reload(name);
}

void GradientViewDialog::renameGradient()
{
    const QString name = currentName();
    if (name.isEmpty())
        return;
    bool ok = false;
    const QString newName
        = Prompt::text(this, tr("Rename Gradient"), tr("Gradient name:"), QLineEdit::Normal, name, &ok)
              .trimmed();
    if (!ok || newName.isEmpty() || newName == name)
        return;
    // The final name can differ from newName when that is taken, so the returned one is selected.
    reload(m_manager->renameGradient(name, newName));
}

void GradientViewDialog::removeGradient()
{
    const QString name = currentName();
    if (name.isEmpty())
        return;
    if (Prompt::question(this, tr("Confirm"), tr("Remove the gradient \"%1\"?").arg(name))
        != QMessageBox::Yes)
        return;
    m_manager->removeGradient(name);
    reload(QString());
}

QGradient GradientViewDialog::getGradient(bool* ok, GradientManager* manager, QWidget* parent,
                                          const QString& title)
{
    GradientViewDialog dialog(manager, parent);
    if (!title.isEmpty())
        dialog.setWindowTitle(title);
    // Confirmation alone is not enough: a name must also be chosen, so *ok is never true without
    // one.
    const bool accepted = dialog.exec() == QDialog::Accepted && !dialog.currentName().isEmpty();
    // Callers may pass null when they do not need the flag.
    if (ok)
        *ok = accepted;
    return accepted ? dialog.currentGradient() : QGradient();
}
