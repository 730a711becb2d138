// SPDX-FileCopyrightText: 2026 The statusindicatormenu-alarms developers
// SPDX-License-Identifier: LGPL-2.1-or-later

#include "alarmeditor.h"

#include "alarmtext.h"
#include "flowlayout.h"
#include "soundfile.h"
#include "windowlook.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QStyle>
#include <QTimeEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace ClockWindow {

namespace {

// A form laid out by the row heights of the width it is given. QFormLayout
// keeps one set of row heights, and the question about its size hint's
// width that every hint of the page above it asks replaces them without
// marking them stale: the next layout at the page's own width took them,
// the days one line tall under the title field, "Alarm on" over the
// sound's buttons. Measured at another width first, the form measures the
// width it is given anew. (At its hint's width exactly it keeps that
// width's heights, which are the right ones.)
class SteadyFormLayout : public QFormLayout
{
public:
    void setGeometry(const QRect &rect) override
    {
        // Labels beside their fields while the fields have as much room as
        // the labels; narrower (a handset's 360 px, where "Snooze length in
        // minutes" left the fields 100 px and cut "Alarm on"), they go above
        // them and every field has the whole width. Changed, the policy asks
        // for another pass, which measures the rows wrapped.
        const RowWrapPolicy policy = 2 * labelWidth() + qMax(0, horizontalSpacing()) > rect.width() ? WrapAllRows
                                                                                                   : WrapLongRows;
        if (policy != rowWrapPolicy())
            setRowWrapPolicy(policy);
        if (hasHeightForWidth() && rect.width() != sizeHint().width()) {
            heightForWidth(1);
            heightForWidth(rect.width());
        }
        QFormLayout::setGeometry(rect);
    }

private:
    int labelWidth() const
    {
        int width = 0;
        for (int row = 0; row < rowCount(); ++row) {
            if (const QLayoutItem *label = itemAt(row, LabelRole))
                width = qMax(width, label->sizeHint().width());
        }
        return width;
    }
};

// The daemon takes an event's texts up to a size; a title this long keeps
// every alarm well inside it.
constexpr int maximalTitleLength = 200;
constexpr int defaultSnoozeMinutes = 10;
// As the command line takes it, and as much as the record holds: a length
// set there survives a save on this page.
constexpr int maximalSnoozeMinutes = 255;

QString chooseSoundFile(QWidget *parent)
{
    //% "Choose the alarm sound"
    QFileDialog dialog(parent, qtTrId("qtn_cloc_choose_sound_title"), QDir::homePath(),
                       //% "Sounds (*.wav *.ogg *.oga *.opus *.mp3 *.aac *.m4a *.flac);;All files (*)"
                       qtTrId("qtn_cloc_sound_filter"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFile);
    // Its own size is 630 px wide, past the edge of a handset's screen with
    // Open and Cancel: no larger than the room on the page's screen, less
    // the frame the platform puts around it (known once its window is made,
    // which asking for its id does).
    dialog.winId();
    const QScreen *screen = parent ? parent->screen() : dialog.screen();
    const QSize room = screen->availableGeometry().size() - (dialog.frameGeometry().size() - dialog.size());
    dialog.resize(dialog.size().boundedTo(room));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

} // namespace

AlarmEditor::AlarmEditor(const AlarmText &text, const QString &localeName, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_soundChooser(chooseSoundFile)
{
    setObjectName(QStringLiteral("alarmEditor"));
    m_heading = new QLabel(this);
    m_heading->setObjectName(QStringLiteral("heading"));
    Look::setHeading(m_heading);

    const QLocale locale(localeName);
    m_time = new QTimeEdit(this);
    m_time->setObjectName(QStringLiteral("timeField"));
    m_time->setLocale(locale);
    // Right to left, the field would lay its sections out in reverse
    // ("10:6" for 6:10 in Arabic) and the digits read wrong. Left to right,
    // the text keeps the locale's order and bidi still draws Arabic as the
    // list does; it stands on the page's reading side.
    m_time->setLayoutDirection(Qt::LeftToRight);
    m_time->setAlignment(QStyle::visualAlignment(layoutDirection(), Qt::AlignLeft));
    m_time->setDisplayFormat(locale.timeFormat(QLocale::ShortFormat));
    m_time->setWrapping(true);
    //% "Time"
    m_time->setAccessibleName(qtTrId("qtn_cloc_field_time"));

    auto *daysBox = new QWidget(this);
    daysBox->setObjectName(QStringLiteral("daysField"));
    // Long day names (Arabic's are whole words) go on to a second line.
    auto *daysLayout = new FlowLayout(daysBox);
    daysLayout->setContentsMargins(0, 0, 0, 0);
    for (int day = 0; day < 7; ++day)
        m_days << nullptr;
    for (int day : m_text.week()) {
        auto *box = new FramedCheckBox(m_text.dayName(day, false), daysBox);
        box->setTickColours();
        box->setObjectName(QStringLiteral("day%1").arg(day));
        box->setAccessibleName(m_text.dayName(day, true));
        m_days[day] = box;
        daysLayout->addWidget(box);
    }
    //% "Repeat on"
    daysBox->setAccessibleName(qtTrId("qtn_cloc_field_repeat"));

    m_title = new QLineEdit(this);
    m_title->setObjectName(QStringLiteral("titleField"));
    m_title->setMaxLength(maximalTitleLength);
    //% "Title"
    m_title->setAccessibleName(qtTrId("qtn_cloc_field_title"));
    //% "Alarm"
    m_title->setPlaceholderText(qtTrId("qtn_cloc_title_placeholder"));

    m_snooze = new QSpinBox(this);
    m_snooze->setObjectName(QStringLiteral("snoozeField"));
    m_snooze->setLocale(locale);
    m_snooze->setRange(1, maximalSnoozeMinutes);
    //% " min"
    m_snooze->setSuffix(qtTrId("qtn_cloc_minutes_suffix"));
    //% "Snooze length in minutes"
    m_snooze->setAccessibleName(qtTrId("qtn_cloc_field_snooze"));

    m_soundName = new QLabel(this);
    m_soundName->setObjectName(QStringLiteral("soundName"));
    m_soundName->setTextFormat(Qt::PlainText);
    m_soundName->setWordWrap(true);
    //% "Choose a sound file…"
    m_chooseSound = new QPushButton(qtTrId("qtn_cloc_choose_sound"), this);
    m_chooseSound->setObjectName(QStringLiteral("chooseSound"));
    //% "Default tone"
    m_defaultSound = new QPushButton(qtTrId("qtn_cloc_default_tone"), this);
    m_defaultSound->setObjectName(QStringLiteral("defaultSound"));
    connect(m_chooseSound, &QPushButton::clicked, this, &AlarmEditor::chooseSound);
    connect(m_defaultSound, &QPushButton::clicked, this, [this] { setSound(m_defaultTone); });
    m_soundNote = new NoteLabel(this);
    m_soundNote->setObjectName(QStringLiteral("soundNote"));
    m_soundNote->setWordWrap(true);
    m_soundNote->setTextFormat(Qt::PlainText);
    //% "This file cannot be read as a sound. The alarm will ring with the default tone instead."
    m_soundNote->setText(qtTrId("qtn_cloc_sound_not_playable"));
    m_soundNote->setAccessibleName(m_soundNote->text());
    m_soundNote->hide();
    // Side by side where they fit, one under the other where not.
    auto *soundButtons = new FlowLayout;
    soundButtons->addWidget(m_chooseSound);
    soundButtons->addWidget(m_defaultSound);
    auto *soundBox = new QVBoxLayout;
    soundBox->addWidget(m_soundName);
    soundBox->addWidget(m_soundNote);
    soundBox->addLayout(soundButtons);

    //% "Alarm on"
    auto *enabled = new FramedCheckBox(qtTrId("qtn_cloc_field_enabled"), this);
    enabled->setTickColours();
    m_enabled = enabled;
    m_enabled->setObjectName(QStringLiteral("enabledField"));

    m_ringState = new QLabel(this);
    m_ringState->setObjectName(QStringLiteral("ringState"));
    m_ringState->setWordWrap(true);
    m_ringState->setTextFormat(Qt::PlainText);
    //% "Alarm state"
    m_ringState->setAccessibleName(qtTrId("qtn_cloc_ring_state"));
    m_ringState->hide();
    m_skip = new QPushButton(this);
    m_skip->setObjectName(QStringLiteral("skipNext"));
    m_skip->hide();
    connect(m_skip, &QPushButton::clicked, this, [this] { emit skipRequested(!m_skipPending); });
    //% "Cancel snooze"
    m_cancelSnooze = new QPushButton(qtTrId("qtn_cloc_cancel_snooze"), this);
    m_cancelSnooze->setObjectName(QStringLiteral("cancelSnooze"));
    m_cancelSnooze->hide();
    connect(m_cancelSnooze, &QPushButton::clicked, this, &AlarmEditor::cancelSnoozeRequested);

    m_problem = new NoteLabel(this);
    m_problem->setObjectName(QStringLiteral("problem"));
    m_problem->setWordWrap(true);
    m_problem->setTextFormat(Qt::PlainText);
    //% "Problem"
    m_problem->setAccessibleName(qtTrId("qtn_cloc_problem"));
    m_problem->hide();

    //% "Save"
    m_save = new QPushButton(qtTrId("qtn_cloc_save"), this);
    m_save->setObjectName(QStringLiteral("save"));
    m_save->setDefault(true);
    //% "Cancel"
    m_cancel = new QPushButton(qtTrId("qtn_cloc_cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancel"));
    //% "Delete alarm"
    m_delete = new QPushButton(qtTrId("qtn_cloc_delete"), this);
    m_delete->setObjectName(QStringLiteral("delete"));
    for (QPushButton *button : {m_save, m_cancel, m_delete, m_chooseSound, m_defaultSound, m_skip, m_cancelSnooze}) {
        button->setAutoDefault(true);
        Look::setButton(button, button == m_save     ? Look::Button::Primary
                                : button == m_delete ? Look::Button::Destructive
                                                     : Look::Button::Plain);
    }
    for (QWidget *field : std::initializer_list<QWidget *>{m_time, m_title, m_snooze})
        Look::setField(field);
    connect(m_save, &QPushButton::clicked, this, &AlarmEditor::saveRequested);
    connect(m_cancel, &QPushButton::clicked, this, &AlarmEditor::cancelRequested);
    connect(m_delete, &QPushButton::clicked, this, &AlarmEditor::deleteRequested);
    connect(m_title, &QLineEdit::returnPressed, this, &AlarmEditor::saveRequested);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, &AlarmEditor::cancelRequested);
    auto *saveKey = new QShortcut(QKeySequence::Save, this);
    saveKey->setContext(Qt::WidgetWithChildrenShortcut);
    connect(saveKey, &QShortcut::activated, this, &AlarmEditor::saveRequested);

    auto *form = new SteadyFormLayout;
    form->setRowWrapPolicy(QFormLayout::WrapLongRows);
    form->addRow(qtTrId("qtn_cloc_field_time"), m_time);
    form->addRow(qtTrId("qtn_cloc_field_repeat"), daysBox);
    form->addRow(qtTrId("qtn_cloc_field_title"), m_title);
    form->addRow(qtTrId("qtn_cloc_field_snooze"), m_snooze);
    //% "Sound"
    form->addRow(qtTrId("qtn_cloc_field_sound"), soundBox);
    form->addRow(QString(), m_enabled);

    auto *ringButtons = new FlowLayout;
    ringButtons->addWidget(m_skip);
    ringButtons->addWidget(m_cancelSnooze);
    auto *ringBox = new QVBoxLayout;
    ringBox->addWidget(m_ringState);
    ringBox->addLayout(ringButtons);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_delete);
    buttons->addStretch();
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_save);

    // The fields scroll where the window is too short for all that can
    // show at once; the buttons stay in view under them. Made a child of
    // the page first, so that moving the fields into it keeps their order
    // for Tab.
    auto *fields = new QWidget(this);
    fields->setObjectName(QStringLiteral("editorFields"));
    auto *fieldsLayout = new QVBoxLayout(fields);
    fieldsLayout->setContentsMargins(16, 12, 16, 0);
    fieldsLayout->addWidget(m_heading);
    fieldsLayout->addLayout(form);
    fieldsLayout->addLayout(ringBox);
    fieldsLayout->addWidget(m_problem);
    fieldsLayout->addStretch();
    auto *scroll = m_scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("editorScroll"));
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // No Tab stop of its own, which a screen reader would read as an unnamed
    // frame: the fields in it take focus, and it scrolls to each.
    scroll->setFocusPolicy(Qt::NoFocus);
    scroll->setWidget(fields);
    buttons->setContentsMargins(16, 8, 16, 12);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(scroll, 1);
    layout->addLayout(buttons);

    setTabOrder(m_time, m_days.value(m_text.week().first()));
    // The buttons were made Save first; Tab goes the way they read.
    setTabOrder(m_cancelSnooze, m_delete);
    setTabOrder(m_delete, m_cancel);
    setTabOrder(m_cancel, m_save);
}

void AlarmEditor::editNew(const QString &defaultTone)
{
    Clock::ZtAlarmEvent alarm;
    alarm.setAlarmTime(QTime(7, 0));
    alarm.setSnooze(defaultSnoozeMinutes);
    alarm.setSound(defaultTone);
    alarm.setEnabled(true);
    edit(alarm, defaultTone);
    setRingState(QVariantMap(), QString());
    m_isNew = true;
    //% "New alarm"
    m_heading->setText(qtTrId("qtn_cloc_new_alarm"));
    m_delete->hide();
}

void AlarmEditor::edit(const Clock::ZtAlarmEvent &alarm, const QString &defaultTone)
{
    m_alarm = alarm;
    m_isNew = false;
    m_defaultTone = defaultTone;
    //% "Change alarm"
    m_heading->setText(qtTrId("qtn_cloc_change_alarm"));
    m_delete->show();
    m_time->setTime(alarm.getAlarmTime().isValid() ? QTime(alarm.getAlarmTime().hour(), alarm.getAlarmTime().minute())
                                                   : QTime(7, 0));
    const QList<int> days = alarm.getRecurrence();
    for (int day = 0; day < 7; ++day)
        m_days[day]->setChecked(days.contains(day) || (day == 0 && days.contains(7)));
    m_title->setText(AlarmText::title(alarm));
    m_snooze->setValue(alarm.getSnooze() > 0 ? alarm.getSnooze() : defaultSnoozeMinutes);
    setSound(alarm.getSound().isEmpty() ? defaultTone : alarm.getSound());
    m_enabled->setChecked(alarm.isEnabled());
    showProblem(QString());
    // A page opened again starts at its top, the heading over the time that
    // has the focus, not where the last one was scrolled to.
    m_scroll->verticalScrollBar()->setValue(0);
    m_time->setFocus();
}

Clock::ZtAlarmEvent AlarmEditor::alarm() const
{
    Clock::ZtAlarmEvent alarm = m_alarm;
    alarm.setApplicationID(QStringLiteral("clock"));
    alarm.setAlarmTime(m_time->time());
    QList<int> days;
    for (int day : m_text.week()) {
        if (m_days.at(day)->isChecked())
            days << day;
    }
    std::sort(days.begin(), days.end());
    alarm.setRecurrence(days);
    alarm.setTitle(m_title->text().trimmed());
    alarm.setSnooze(static_cast<unsigned char>(m_snooze->value()));
    alarm.setSound(m_sound);
    alarm.setEnabled(m_enabled->isChecked());
    return alarm;
}

void AlarmEditor::showProblem(const QString &text)
{
    m_problem->say(text);
    if (text.isEmpty() || !isVisible())
        return;
    // The reason is said where it is read: the page laid out at once, with
    // the fields as tall as they now need, and scrolled to it.
    QEvent relayout(QEvent::LayoutRequest);
    QCoreApplication::sendEvent(m_scroll->widget(), &relayout);
    QCoreApplication::sendEvent(m_scroll, &relayout);
    m_scroll->ensureWidgetVisible(m_problem);
}

void AlarmEditor::setRingState(const QVariantMap &state, const QString &text)
{
    m_ringState->setText(text);
    m_ringState->setVisible(!text.isEmpty());
    m_ringState->setAccessibleDescription(text);
    const QString name = state.value(QStringLiteral("state")).toString();
    m_skipPending = state.value(QStringLiteral("skip")).toLongLong() > 0;
    // Only the stored alarm's own days count: a skip is of its next ring,
    // not of what is being typed.
    const bool repeats = !m_alarm.getRecurrence().isEmpty();
    if (m_skipPending) {
        //: Takes back the skip of the alarm's next ring
        //% "Ring next time"
        m_skip->setText(qtTrId("qtn_cloc_cancel_skip"));
    } else {
        //% "Skip next ring"
        m_skip->setText(qtTrId("qtn_cloc_skip_next"));
    }
    // A one-time alarm that rang out (or was dismissed ahead) has no next
    // ring: the store has it off now. A page opened before follows, so that
    // saving what was typed does not set it ringing again tomorrow; the
    // person can still switch it on before saving.
    if (!repeats && m_alarm.isEnabled()
        && (name == QLatin1String("dismissed") || name == QLatin1String("missed"))) {
        m_alarm.setEnabled(false);
        m_enabled->setChecked(false);
    }
    m_skip->setVisible(!state.isEmpty() && repeats && (m_skipPending || m_alarm.isEnabled()));
    m_cancelSnooze->setVisible(name == QLatin1String("snoozed"));
}

QString AlarmEditor::ringStateText() const
{
    return m_ringState->text();
}

QString AlarmEditor::soundNote() const
{
    return m_soundNote->isHidden() ? QString() : m_soundNote->text();
}

QString AlarmEditor::problem() const
{
    return m_problem->text();
}

void AlarmEditor::setSoundChooser(std::function<QString(QWidget *)> chooser)
{
    m_soundChooser = std::move(chooser);
}

void AlarmEditor::setSound(const QString &sound)
{
    m_sound = sound;
    QString shown;
    if (sound == m_defaultTone) {
        //% "Default tone (%1)"
        shown = qtTrId("qtn_cloc_default_tone_named").arg(QFileInfo(sound).completeBaseName());
    } else {
        shown = QFileInfo(sound).fileName();
    }
    m_soundName->setText(shown);
    //% "Sound: %1"
    m_soundName->setAccessibleName(qtTrId("qtn_cloc_sound_named").arg(shown));
    m_defaultSound->setEnabled(sound != m_defaultTone);
    // Said, not refused: the person may still keep the file (a sound card
    // or a disk that comes later), and the alarm rings all the same.
    m_soundNote->setVisible(sound != m_defaultTone && !ClockApp::isPlayableSound(sound));
}

void AlarmEditor::chooseSound()
{
    const QString file = m_soundChooser ? m_soundChooser(this) : QString();
    if (!file.isEmpty())
        setSound(QDir::cleanPath(QFileInfo(file).absoluteFilePath()));
}

} // namespace ClockWindow
