/*
 * Edits a local list of animation references through four combo boxes, one per event. setWidget
 * takes the list from the current theme and reload shows it with signals blocked. A change in a
 * box runs through its slot to valueChanged, which rebuilds the list from all four boxes and hands
 * it to the theme if session, widget and theme are there. The Event numbers tie each box to its
 * references through box().
 */
#include "animationreferenceitemeditor.h"

#include "sessionmanager.h"
#include "terminaltheme.h"
#include "ui_animationreferenceitemeditor.h"
#include "widgettransformator.h"

#include <QEvent>
#include <QSignalBlocker>

AnimationReferenceItemEditor::AnimationReferenceItemEditor(QWidget* parent)
    : QWidget(parent)
    , ui(new Ui::AnimationReferenceItemEditor)
{
    ui->setupUi(this);

    const QList<AnimationDescription> choices = WidgetTransformator::animations(-1);
    // Filling a box changes its current index and so calls its slot while the other boxes may
    // still be unfilled; m_initialized is false until the end of the constructor to keep
    // valueChanged out. Each box starts on the entry with id -1, if the choices hold one.
    for (QComboBox* combo : {ui->cbOnClick, ui->cbOnShow, ui->cbOnHide, ui->cbOnTimer}) {
        combo->clear();
        for (const AnimationDescription& choice : choices)
            combo->addItem(choice.title(), choice.animationId());
        combo->setCurrentIndex(combo->findData(-1, Qt::UserRole, Qt::MatchExactly));
    }

    // Only the show animations exist so far.
    ui->cbOnClick->setEnabled(false);
    ui->cbOnHide->setEnabled(false);
    ui->cbOnTimer->setEnabled(false);

    ui->teTimerInterval->installEventFilter(this);
    m_initialized = true;
}

AnimationReferenceItemEditor::~AnimationReferenceItemEditor()
{
    delete ui;
}

void AnimationReferenceItemEditor::setWidget(SessionManager* session, QObject* widget)
{
    m_session = session;
    m_widget = widget;
    if (m_session) {
        TerminalTheme* theme = m_session->currentTheme();
        m_references = theme ? theme->animationReferences().widgetAnimations(widget) : QList<AnimationRef>();
    }
    reload();
}

// Returns null for a number outside the Event values, which reload uses to skip references of
// unknown type.
QComboBox* AnimationReferenceItemEditor::box(int event) const
{
    switch (event) {
    case OnShow:
        return ui->cbOnShow;
    case OnHide:
        return ui->cbOnHide;
    case OnClick:
        return ui->cbOnClick;
    case OnTimer:
        return ui->cbOnTimer;
    default:
        return nullptr;
    }
}

void AnimationReferenceItemEditor::reload()
{
    const QList<AnimationRef> references = m_references;
    for (const AnimationRef& reference : references) {
        QComboBox* combo = box(reference.animationType());
        if (!combo)
            continue;
        // Showing what is stored must not store it again.
        const QSignalBlocker blocker(combo);
        // An id missing from the choices makes findData return -1 and leaves the box blank. If 7
        // is stored for OnShow but not offered, a later change in another box finds the blank one
        // and writes 7 back through storedAnimation.
        combo->setCurrentIndex(combo->findData(reference.animationId(), Qt::UserRole, Qt::MatchExactly));
    }
}

// The scan does not stop at the first match: with ids 7 and then 9 stored for one event the result
// is 9, the same one that reload leaves showing.
int AnimationReferenceItemEditor::storedAnimation(int event) const
{
    int id = -1;
    for (const AnimationRef& reference : m_references) {
        if (reference.animationType() == event)
            id = reference.animationId();
    }
    return id;
}

void AnimationReferenceItemEditor::valueChanged()
{
    if (!m_initialized)
        return;
    // The new list holds exactly one reference per event, with id -1 included, so repeated
    // references for an event shrink to one. m_references must keep its old content until the loop
    // ends, because storedAnimation reads it.
    QList<AnimationRef> references;
    for (int event : {OnShow, OnHide, OnClick, OnTimer}) {
        QComboBox* combo = box(event);
        // A box without a current item shows an id that is not among the choices: that
        // stored reference stays as it is.
        const int id = combo->currentIndex() < 0 ? storedAnimation(event) : combo->currentData().toInt();
        references << AnimationRef(id, event);
    }
    m_references = references;
    if (!m_session || !m_widget)
        return;
    TerminalTheme* theme = m_session->currentTheme();
    if (!theme)
        return;
    theme->animationReferences().setWidgetAnimations(m_widget, m_references);
}

bool AnimationReferenceItemEditor::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == ui->teTimerInterval && event->type() == QEvent::FocusOut) {
        valueChanged();
        // Returning false lets the time edit handle the focus loss itself as well.
        return false;
    }
    return QWidget::eventFilter(watched, event);
}

void AnimationReferenceItemEditor::on_cbOnShow_currentIndexChanged(int)
{
    valueChanged();
}

void AnimationReferenceItemEditor::on_cbOnHide_currentIndexChanged(int)
{
    valueChanged();
}

void AnimationReferenceItemEditor::on_cbOnClick_currentIndexChanged(int)
{
    valueChanged();
}

void AnimationReferenceItemEditor::on_cbOnTimer_currentIndexChanged(int)
{
    valueChanged();
}
