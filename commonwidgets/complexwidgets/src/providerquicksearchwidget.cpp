/*
 * Runs the quick search as two states, input and results, on parts looked up by name in a loaded
 * form. Keypad events are replayed into the number field; each edit restarts the inactivity timer,
 * and a complete number starts the search and slides the results in. The search model is made at
 * the first search and kept. Its selectFinished() updates the paging buttons and the "not found"
 * label, while the table is refilled after the search or paging call returns. A choice, the close
 * button or the timer leads back to the input state. A form may lack parts, so they are tested for
 * null before use.
 */
#include "providerquicksearchwidget.h"

#include "commonhooks.h"
#include "embeddedform.h"
#include "iprovidersearchmodel.h"
#include "keyboarddigital.h"
#include "kioskwidgetutils.h"
#include "lineedit.h"
#include "nativewidgetcontroller.h"
#include "provideritemwidget.h"
#include "providerstablewidget.h"
#include "pushbutton.h"
#include "sessionmanager.h"
#include "textlabel.h"
#include "widgetnames.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDebug>
#include <QEasingCurve>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPropertyAnimation>
#include <QVBoxLayout>

PELMARK_BEGIN_NAMESPACE

namespace {

constexpr int kInputTimeoutMs = 30000;
constexpr int kSlideMs = 1000;

// The cast gives null for a widget of another class, so a name on the wrong kind of widget counts
// as a missing part.
template <typename W>
W* part(NativeWidgetController* view, const char* name)
{
    return qobject_cast<W*>(view->getWidgetByName(QString::fromLatin1(name)));
}

}  // namespace

// Builds only an empty shell with its layouts; the form is loaded by setWidgetIndex() or
// reloadSearchForm().
ProviderQuickSearchWidget::ProviderQuickSearchWidget(SessionManager* session, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
{
    initKioskForm(this, "ProviderQuickSearchWidget", 400, 475);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout_2"));
    layout->setSpacing(0);
    layout->setContentsMargins(0, 0, 0, 0);
    m_mainLayout = new QVBoxLayout();
    m_mainLayout->setObjectName(QStringLiteral("mainLayout"));
    layout->addLayout(m_mainLayout);
    // The timer belongs to this widget, not to the form, so it is connected once here. The
    // connections to the parts are made in setDynamicUi() for each loaded form.
    connect(&m_inputTimer, &SeamTimer::timeout, this, &ProviderQuickSearchWidget::clearInput);
}

ProviderQuickSearchWidget::~ProviderQuickSearchWidget() = default;

void ProviderQuickSearchWidget::setWidgetIndex(int index)
{
    m_widgetIndex = index;
    reloadSearchForm();
}

// Has to run while the old parts still exist: m_slides is keyed by plain pointers, which would
// dangle once the form is deleted.
void ProviderQuickSearchWidget::resetParts()
{
    for (auto it = m_slides.begin(); it != m_slides.end(); ++it) {
        if (it.value())
            it.value()->stop();
    }
    m_slides.clear();
    m_lineEdit = nullptr;
    m_keyboard = nullptr;
    m_nextButton = nullptr;
    m_prevButton = nullptr;
    m_closeButton = nullptr;
    m_resultTable = nullptr;
    m_headerLabel = nullptr;
    m_notFoundLabel = nullptr;
}

void ProviderQuickSearchWidget::reloadSearchForm()
{
    resetParts();
    replaceEmbeddedForm(m_view, m_session, this, m_mainLayout);
    setDynamicUi();
}

// Loads the screen and binds its parts. After reloadSearchForm() has reset them, an empty path, a
// missing file or a failed load leaves them all null, and the widget stays inactive without an
// error.
void ProviderQuickSearchWidget::setDynamicUi()
{
    const QString path = embeddedFormPath(m_session, WidgetNames::providerQuickSearchDirName(),
                                          WidgetNames::providerQuickSearchFileName(), m_widgetIndex);
    if (path.isEmpty() || !m_view)
        return;
    qDebug() << "Quick search form" << path;
    if (!QFileInfo::exists(path) || !m_view->loadFromFile(path))
        return;
    NativeWidgetController* view = m_view.data();
    m_keyboard = part<KeyboardDigital>(view, "dkbProviderQuickSearch");
    if (m_keyboard)
        connect(m_keyboard, &KeyboardDigital::newKeyEvent, this, &ProviderQuickSearchWidget::processKeyEvent);
    m_lineEdit = part<LineEdit>(view, "leProviderQuickSearch");
    if (m_lineEdit) {
        QLineEdit* edit = m_lineEdit->lineEdit();
        edit->setInputMask(QStringLiteral("8-(999)-999-9999"));
        // The field takes text only from the form's keypad, through processKeyEvent: a key
        // that also reached the field as the focus widget would be typed twice.
        edit->setReadOnly(true);
        // textEdited is emitted for typed changes but not for clear(), so emptying the field in
        // code neither restarts the timer nor starts a search.
        connect(edit, &QLineEdit::textEdited, this, &ProviderQuickSearchWidget::lineEditTextEdited);
    }
    m_nextButton = part<PushButton>(view, "providerQuickSearchViewButtonNext");
    if (m_nextButton)
        connect(m_nextButton, &PushButton::clicked, this, &ProviderQuickSearchWidget::btnNextClicked);
    m_prevButton = part<PushButton>(view, "providerQuickSearchViewButtonPrev");
    if (m_prevButton)
        connect(m_prevButton, &PushButton::clicked, this, &ProviderQuickSearchWidget::btnPrevClicked);
    m_closeButton = part<PushButton>(view, "providerQuickSearchViewButtonClose");
    if (m_closeButton)
        connect(m_closeButton, &PushButton::clicked, this, &ProviderQuickSearchWidget::hideResult);
    m_notFoundLabel = part<TextLabel>(view, "providerQuickSearchViewNotfoundLabel");
    m_headerLabel = part<TextLabel>(view, "providerQuickSearchViewHeaderLabel");
    m_resultTable = part<ProvidersTableWidget>(view, "providerQuickSearchViewResultTable");
    // The form viewer shows the input state, so the parts of the results are hidden.
    if (m_session->isFormViewerRun()) {
        for (QWidget* hidden :
             QList<QWidget*>{m_nextButton, m_prevButton, m_closeButton, m_notFoundLabel, m_resultTable}) {
            if (hidden)
                hidden->hide();
        }
    }
}

// A read-only field ignores typed characters, so the lock is lifted for this one event.
// sendEvent() delivers at once and leaves the event with its owner; a last digit therefore runs
// the whole search and starts the slides before this method returns.
void ProviderQuickSearchWidget::processKeyEvent(QKeyEvent* event)
{
    if (!m_lineEdit || !event)
        return;
    QLineEdit* edit = m_lineEdit->lineEdit();
    edit->setReadOnly(false);
    QCoreApplication::sendEvent(edit, event);
    edit->setReadOnly(true);
}

// Edits are ignored while results are shown, so m_phoneNumber stays the number that was searched
// for.
void ProviderQuickSearchWidget::lineEditTextEdited(const QString& text)
{
    if (m_resultShown)
        return;
    m_inputTimer.stop();
    m_inputTimer.start(kInputTimeoutMs);
    // Unfilled places of the mask are left out of the text, so its length tells whether the number
    // is complete. "8-(123)-456-7890" becomes "81234567890", and the search gets "1234567890"
    // without the leading 8.
    QString digits = text;
    digits.remove(QLatin1Char('(')).remove(QLatin1Char(')')).remove(QLatin1Char('-'));
    if (digits.size() == 11 && digits.at(0) == QLatin1Char('8')) {
        m_phoneNumber = digits.mid(1);
        // The search comes first: selectFinished() arrives during it and sets which result parts
        // are visible before they slide in.
        searchProvider(m_phoneNumber);
        showResult();
    }
}

// The place comes from the form's placements because the part's own geometry is off its place
// during and after a slide. A part without a placement falls back to its current geometry.
QRect ProviderQuickSearchWidget::homeGeometry(QWidget* part) const
{
    if (!m_view)
        return part->geometry();
    const QList<WidgetPlacement>& placements = m_view->placements();
    for (int i = 0; i < placements.size(); ++i) {
        if (placements.at(i).widget == part)
            return m_view->placementGeometry(i);
    }
    return part->geometry();
}

void ProviderQuickSearchWidget::slide(QWidget* part, int direction, bool away)
{
    if (!part)
        return;
    // Two animations on one part would both write its geometry, so the earlier one is stopped
    // before the new one takes its entry.
    QPointer<QPropertyAnimation>& running = m_slides[part];
    if (running)
        running->stop();
    const QRect home = homeGeometry(part);
    // With a height of 475 and direction -1, a part at y 100 moves to -375, out of sight above the
    // widget.
    const QRect shifted = home.translated(0, direction * height());
    auto* animation = new QPropertyAnimation(part, QByteArrayLiteral("geometry"), part);
    animation->setDuration(kSlideMs);
    animation->setEasingCurve(QEasingCurve::OutBounce);
    animation->setStartValue(away ? home : shifted);
    animation->setEndValue(away ? shifted : home);
    running = animation;
    // The animation deletes itself when it stops, and the QPointer in m_slides then becomes null.
    // As a child of the part it also goes when the part does.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// value() adds no entry for a part that never slid.
QPropertyAnimation* ProviderQuickSearchWidget::slideOf(QWidget* part) const
{
    return m_slides.value(part).data();
}

// The input parts leave upwards while the result parts come in from below. Only the close button
// is shown here; the table is shown by reloadProvidersTable(), and the label and paging buttons
// are set by the slots of selectFinished().
void ProviderQuickSearchWidget::showResult()
{
    m_resultShown = true;
    slide(m_keyboard, -1, true);
    slide(m_headerLabel, -1, true);
    slide(m_lineEdit, -1, true);
    if (m_closeButton) {
        m_closeButton->show();
        slide(m_closeButton, +1, false);
    }
    slide(m_resultTable, +1, false);
    slide(m_notFoundLabel, +1, false);
    slide(m_nextButton, +1, false);
    slide(m_prevButton, +1, false);
}

// Brings the input parts back from above, with an empty field. m_phoneNumber is kept.
void ProviderQuickSearchWidget::hideResult()
{
    m_inputTimer.stop();
    m_resultShown = false;
    slide(m_keyboard, -1, false);
    slide(m_headerLabel, -1, false);
    if (m_lineEdit) {
        m_lineEdit->lineEdit()->clear();
        slide(m_lineEdit, -1, false);
    }
    for (QWidget* hidden :
         QList<QWidget*>{m_closeButton, m_resultTable, m_notFoundLabel, m_nextButton, m_prevButton}) {
        if (!hidden)
            continue;
        // A slide still running would go on moving the part after it has been put back in its
        // place.
        if (QPropertyAnimation* running = slideOf(hidden))
            running->stop();
        hidden->setGeometry(homeGeometry(hidden));
        hidden->hide();
    }
}

// Makes the model on first use. If the hook gives none, a warning is logged and the next search
// asks again.
void ProviderQuickSearchWidget::searchProvider(QString like)
{
    if (!m_resultTable)
        return;
    if (!m_model) {
        // One page fills the table: 3 rows of 4 columns ask for 12 providers.
        const int pageSize = m_resultTable->rowCount() * m_resultTable->colCount();
        m_model = CommonHooks::hooks()->createProviderSearchModel(pageSize, 0, this);
        if (!m_model) {
            qWarning() << "No provider search is available here; the quick search finds nothing";
            return;
        }
        // Connected only when the model is made; doing it at each search would call the slots
        // several times per result.
        connect(m_model, &IProviderSearchModel::selectFinished, this,
                &ProviderQuickSearchWidget::resetControlButtons);
        connect(m_model, &IProviderSearchModel::selectFinished, this,
                &ProviderQuickSearchWidget::processResult);
    }
    m_model->selectByFilter(like, QString());
    reloadProvidersTable();
}

void ProviderQuickSearchWidget::reloadProvidersTable()
{
    if (!m_model || !m_resultTable)
        return;
    m_resultTable->show();
    QAbstractItemModel* model = m_model->model();
    // The providers are the columns of row 0, so a model without rows counts as empty whatever its
    // column count.
    const int found = model && model->rowCount() > 0 ? model->columnCount() : 0;
    const int rows = m_resultTable->rowCount();
    const int columns = m_resultTable->colCount();
    m_resultTable->resetTable(rows, columns);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Cells are filled row by row: with 4 columns, row 1 and column 2 show provider 6.
            // Cells past the last provider stay empty.
            const int i = row * columns + column;
            if (i >= found)
                continue;
            const QModelIndex index = model->index(0, i);
            // An entry marked as not existing leaves its cell empty; the later ones do not move
            // up.
            if (!index.data(Qt::UserRole + 5).toBool())
                continue;
            const QString caption = tr("Payment\n") + index.data(Qt::DisplayRole).toString();
            ProviderItemWidget* item = m_resultTable->setItem(
                row, column, index, index.data(Qt::UserRole + 10).toString(), caption);
            if (item)
                connect(item, &ProviderItemWidget::activate, this, &ProviderQuickSearchWidget::onActivate);
        }
    }
    m_resultTable->updateItemsGeometry();
}

// Called through selectFinished(), so the buttons follow the page that the model has just loaded.
void ProviderQuickSearchWidget::resetControlButtons()
{
    if (!m_model)
        return;
    if (m_nextButton)
        m_nextButton->setVisible(m_model->hasNextPage());
    if (m_prevButton)
        m_prevButton->setVisible(m_model->hasPrevPage());
}

void ProviderQuickSearchWidget::processResult()
{
    if (!m_model || !m_notFoundLabel)
        return;
    QAbstractItemModel* model = m_model->model();
    m_notFoundLabel->setVisible(!model || model->columnCount() == 0);
}

// The timer's end: results are closed, which also empties the field, while an unfinished number is
// just cleared.
void ProviderQuickSearchWidget::clearInput()
{
    m_inputTimer.stop();
    if (m_resultShown)
        hideResult();
    else if (m_lineEdit)
        m_lineEdit->lineEdit()->clear();
}

// The model keeps the search text, so paging needs no number. The table is refilled here because
// the slots of selectFinished() do not touch it.
void ProviderQuickSearchWidget::btnNextClicked()
{
    if (!m_model)
        return;
    m_model->nextFilterPage();
    reloadProvidersTable();
}

void ProviderQuickSearchWidget::btnPrevClicked()
{
    if (!m_model)
        return;
    m_model->prevFilterPage();
    reloadProvidersTable();
}

// Passes the chosen provider on and closes the results, also when the index holds no provider. An
// index without a model or position is ignored and leaves the results open.
void ProviderQuickSearchWidget::onActivate(QModelIndex idx)
{
    if (idx.row() < 0 || idx.column() < 0 || !idx.model())
        return;
    if (m_model && m_model->isProviderIndex(idx)) {
        Provider provider = m_model->providerForIndex(idx);
        bool isNumber = false;
        m_phoneNumber.toLongLong(&isNumber, 10);
        // The typed number is filled in only for a provider of group 12 with exactly one
        // parameter, where there is no doubt which one it belongs to. An empty number fails the
        // conversion and fills in nothing.
        if (provider.groupId() == 12 && isNumber && provider.params().size() == 1) {
            // This is a copy of the parameter, so it has to be put back with setParams() to reach
            // the emitted provider.
            ProviderParameter parameter = provider.params().first();
            parameter.setValue(m_phoneNumber);
            provider.setParams(QList<ProviderParameter>{parameter});
        }
        const ProviderFormProfileItem formItem = m_model->getFormItem(idx);
        emit providerSelected(provider, formItem);
    }
    if (m_resultShown)
        hideResult();
}

PELMARK_END_NAMESPACE
