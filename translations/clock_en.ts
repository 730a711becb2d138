<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name></name>
    <message id="qtn_cloc_status_menu_alarms">
        <source>Alarms</source>
        <translation>Alarms</translation>
    </message>
    <message id="qtn_cloc_status_menu_next">
        <source>Next alarm %1</source>
        <translation>Next alarm %1</translation>
    </message>
    <message id="qtn_cloc_statusm_noalarms">
        <source>No alarms set</source>
        <translation>No alarms set</translation>
    </message>
    <message id="qtn_cloc_time_left_alarm">
        <source>Alarm in %1</source>
        <translation>Alarm in %1</translation>
    </message>
    <message id="qtn_cloc_about_days" numerus="yes">
        <source>about %n day(s)</source>
        <translation>
            <numerusform>about %n day</numerusform>
            <numerusform>about %n days</numerusform>
        </translation>
    </message>
    <message id="qtn_comm_icon_alarm">
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message id="qtn_comm_icon_alarm_mute">
        <source>Alarm off</source>
        <translation>Alarm off</translation>
    </message>
    <message id="qtn_cloc_choose_sound_title">
        <source>Choose the alarm sound</source>
        <translation>Choose the alarm sound</translation>
    </message>
    <message id="qtn_cloc_sound_filter">
        <source>Sounds (*.wav *.ogg *.oga *.opus *.mp3 *.aac *.m4a *.flac);;All files (*)</source>
        <translation>Sounds (*.wav *.ogg *.oga *.opus *.mp3 *.aac *.m4a *.flac);;All files (*)</translation>
    </message>
    <message id="qtn_cloc_field_time">
        <source>Time</source>
        <translation>Time</translation>
    </message>
    <message id="qtn_cloc_field_repeat">
        <source>Repeat on</source>
        <translation>Repeat on</translation>
    </message>
    <message id="qtn_cloc_field_title">
        <source>Title</source>
        <translation>Title</translation>
    </message>
    <message id="qtn_cloc_title_placeholder">
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message id="qtn_cloc_minutes_suffix">
        <source> min</source>
        <translation> min</translation>
    </message>
    <message id="qtn_cloc_field_snooze">
        <source>Snooze length in minutes</source>
        <translation>Snooze length in minutes</translation>
    </message>
    <message id="qtn_cloc_choose_sound">
        <source>Choose a sound file…</source>
        <translation>Choose a sound file…</translation>
    </message>
    <message id="qtn_cloc_default_tone">
        <source>Default tone</source>
        <translation>Default tone</translation>
    </message>
    <message id="qtn_cloc_field_enabled">
        <source>Alarm on</source>
        <translation>Alarm on</translation>
    </message>
    <message id="qtn_cloc_problem">
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message id="qtn_cloc_save">
        <source>Save</source>
        <translation>Save</translation>
    </message>
    <message id="qtn_cloc_cancel">
        <source>Cancel</source>
        <translation>Cancel</translation>
    </message>
    <message id="qtn_cloc_delete">
        <source>Delete alarm</source>
        <translation>Delete alarm</translation>
    </message>
    <message id="qtn_cloc_field_sound">
        <source>Sound</source>
        <translation>Sound</translation>
    </message>
    <message id="qtn_cloc_new_alarm">
        <source>New alarm</source>
        <translation>New alarm</translation>
    </message>
    <message id="qtn_cloc_change_alarm">
        <source>Change alarm</source>
        <translation>Change alarm</translation>
    </message>
    <message id="qtn_cloc_default_tone_named">
        <source>Default tone (%1)</source>
        <translation>Default tone (%1)</translation>
    </message>
    <message id="qtn_cloc_sound_named">
        <source>Sound: %1</source>
        <translation>Sound: %1</translation>
    </message>
    <message id="qtn_cloc_list_separator">
        <source>, </source>
        <translation>, </translation>
    </message>
    <message id="qtn_cloc_row_description">
        <source>Opens the alarm for changes</source>
        <translation>Opens the alarm for changes</translation>
    </message>
    <message id="qtn_cloc_switch_alarm">
        <source>Alarm %1 on</source>
        <translation>Alarm %1 on</translation>
    </message>
    <message id="qtn_cloc_repeat_once">
        <source>Once</source>
        <translation>Once</translation>
    </message>
    <message id="qtn_cloc_repeat_every_day">
        <source>Every day</source>
        <translation>Every day</translation>
    </message>
    <message id="qtn_cloc_alarm_off">
        <source>Off</source>
        <translation>Off</translation>
    </message>
    <message id="qtn_cloc_window_title">
        <source>Clock</source>
        <translation>Clock</translation>
    </message>
    <message id="qtn_cloc_add_alarm">
        <source>Add alarm</source>
        <translation>Add alarm</translation>
    </message>
    <message id="qtn_cloc_no_alarms_yet">
        <source>No alarms yet.</source>
        <translation>No alarms yet.</translation>
    </message>
    <message id="qtn_cloc_add_first_alarm">
        <source>Add an alarm</source>
        <translation>Add an alarm</translation>
    </message>
    <message id="qtn_cloc_try_again">
        <source>Try again</source>
        <translation>Try again</translation>
    </message>
    <message id="qtn_cloc_err_not_saved">
        <source>The alarm was not saved.</source>
        <translation>The alarm was not saved.</translation>
    </message>
    <message id="qtn_cloc_err_not_deleted">
        <source>The alarm was not deleted.</source>
        <translation>The alarm was not deleted.</translation>
    </message>
    <message id="qtn_cloc_err_not_switched">
        <source>The alarm was not switched.</source>
        <translation>The alarm was not switched.</translation>
    </message>
    <message id="qtn_cloc_err_daemon_absent">
        <source>The alarm service is not running. Try again in a moment.</source>
        <translation>The alarm service is not running. Try again in a moment.</translation>
    </message>
    <message id="qtn_cloc_err_state_not_saved">
        <source>The alarm service could not write its store. The disk may be full or read-only.</source>
        <translation>The alarm service could not write its store. The disk may be full or read-only.</translation>
    </message>
    <message id="qtn_cloc_err_too_many_events">
        <source>There are too many alarms and events stored. Delete some and try again.</source>
        <translation>There are too many alarms and events stored. Delete some and try again.</translation>
    </message>
    <message id="qtn_cloc_err_event_too_large">
        <source>The alarm is too large to store. Shorten its title.</source>
        <translation>The alarm is too large to store. Shorten its title.</translation>
    </message>
    <message id="qtn_cloc_err_alarm_gone">
        <source>This alarm no longer exists. It was changed or deleted elsewhere.</source>
        <translation>This alarm no longer exists. It was changed or deleted elsewhere.</translation>
    </message>
    <message id="qtn_cloc_err_cookies_exhausted">
        <source>The alarm service cannot take any new alarms.</source>
        <translation>The alarm service cannot take any new alarms.</translation>
    </message>
    <message id="qtn_cloc_err_invalid_alarm">
        <source>The alarm service did not accept these alarm settings.</source>
        <translation>The alarm service did not accept these alarm settings.</translation>
    </message>
    <message id="qtn_cloc_err_access_denied">
        <source>The alarm service refused to take changes from the clock.</source>
        <translation>The alarm service refused to take changes from the clock.</translation>
    </message>
    <message id="qtn_cloc_err_refused">
        <source>The alarm service refused the change.</source>
        <translation>The alarm service refused the change.</translation>
    </message>
    <message id="qtn_cloc_err_list_unavailable">
        <source>The alarm service is not running, so the alarms cannot be shown.</source>
        <translation>The alarm service is not running, so the alarms cannot be shown.</translation>
    </message>
    <message id="qtn_cloc_cli_no_alarms">
        <source>no alarms</source>
        <translation>no alarms</translation>
    </message>
    <message id="qtn_cloc_cli_once">
        <source>once</source>
        <translation>once</translation>
    </message>
    <message id="qtn_cloc_cli_on">
        <source>on</source>
        <translation>on</translation>
    </message>
    <message id="qtn_cloc_cli_off">
        <source>off</source>
        <translation>off</translation>
    </message>
    <message id="qtn_cloc_ring_state_ringing">
        <source>ringing</source>
        <translation>ringing</translation>
    </message>
    <message id="qtn_cloc_ring_state_snoozed">
        <source>snoozed until %1</source>
        <translation>snoozed until %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_missed">
        <source>missed at %1</source>
        <translation>missed at %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_skips">
        <source>skips %1</source>
        <translation>skips %1</translation>
    </message>
    <message id="qtn_cloc_ring_not_saved">
        <source>The alarm service could not save your answer. Please try again.</source>
        <translation>The alarm service could not save your answer. Please try again.</translation>
    </message>
    <message id="qtn_cloc_ring_no_service">
        <source>The alarm service does not answer. Please try again.</source>
        <translation>The alarm service does not answer. Please try again.</translation>
    </message>
    <message id="qtn_cloc_ring_alarm">
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message id="qtn_cloc_ring_window">
        <source>Alarm ringing: %1, %2</source>
        <extracomment>Accessible name of the ringing window: the alarm&apos;s time and title</extracomment>
        <translation>Alarm ringing: %1, %2</translation>
    </message>
    <message id="qtn_cloc_ring_snooze">
        <source>Snooze</source>
        <translation>Snooze</translation>
    </message>
    <message id="qtn_cloc_ring_dismiss">
        <source>Dismiss</source>
        <translation>Dismiss</translation>
    </message>
    <message id="qtn_cloc_ring_snooze_for">
        <source>Snooze for</source>
        <translation>Snooze for</translation>
    </message>
    <message id="qtn_cloc_ring_minutes">
        <source>%1 min</source>
        <extracomment>A snooze length in minutes, short</extracomment>
        <translation>%1 min</translation>
    </message>
    <message id="qtn_cloc_ring_snooze_description">
        <source>Rings again after the chosen minutes</source>
        <translation>Rings again after the chosen minutes</translation>
    </message>
    <message id="qtn_cloc_ring_dismiss_description">
        <source>Ends this alarm; a repeating alarm rings again on its next day</source>
        <translation>Ends this alarm; a repeating alarm rings again on its next day</translation>
    </message>
    <message id="qtn_cloc_ring_state">
        <source>Alarm state</source>
        <translation>Alarm state</translation>
    </message>
    <message id="qtn_cloc_cancel_snooze">
        <source>Cancel snooze</source>
        <translation>Cancel snooze</translation>
    </message>
    <message id="qtn_cloc_cancel_skip">
        <source>Ring next time</source>
        <extracomment>Takes back the skip of the alarm&apos;s next ring</extracomment>
        <translation>Ring next time</translation>
    </message>
    <message id="qtn_cloc_skip_next">
        <source>Skip next ring</source>
        <translation>Skip next ring</translation>
    </message>
    <message id="qtn_cloc_err_not_skipped">
        <source>The next ring was not skipped.</source>
        <translation>The next ring was not skipped.</translation>
    </message>
    <message id="qtn_cloc_err_skip_not_cancelled">
        <source>The skip was not taken back.</source>
        <translation>The skip was not taken back.</translation>
    </message>
    <message id="qtn_cloc_err_snooze_not_cancelled">
        <source>The snooze was not cancelled.</source>
        <translation>The snooze was not cancelled.</translation>
    </message>
    <message id="qtn_cloc_err_not_repeating">
        <source>Only an alarm that repeats can skip a ring.</source>
        <translation>Only an alarm that repeats can skip a ring.</translation>
    </message>
    <message id="qtn_cloc_err_list_out_of_date">
        <source>The alarm service is not running: these alarms are as last read, and changes cannot be saved now.</source>
        <translation>The alarm service is not running: these alarms are as last read, and changes cannot be saved now.</translation>
    </message>
    <message id="qtn_cloc_sound_not_playable">
        <source>This file cannot be read as a sound. The alarm will ring with the default tone instead.</source>
        <translation>This file cannot be read as a sound. The alarm will ring with the default tone instead.</translation>
    </message>
    <message id="qtn_cloc_ring_state_rings_on">
        <source>rings %1</source>
        <translation>rings %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_rings_at">
        <source>rings at %1</source>
        <translation>rings at %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_unsnoozed">
        <source>no longer snoozed</source>
        <translation>no longer snoozed</translation>
    </message>
    <message id="qtn_cloc_cli_lost_snooze">
        <source>the time daemon ended before it answered: alarm %1 may have been snoozed; see clock-alarm list</source>
        <translation>the time daemon ended before it answered: alarm %1 may have been snoozed; see clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_dismiss">
        <source>the time daemon ended before it answered: alarm %1 may have been dismissed; see clock-alarm list</source>
        <translation>the time daemon ended before it answered: alarm %1 may have been dismissed; see clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_skip">
        <source>the time daemon ended before it answered: the next ring of alarm %1 may have been skipped; see clock-alarm list</source>
        <translation>the time daemon ended before it answered: the next ring of alarm %1 may have been skipped; see clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_unskip">
        <source>the time daemon ended before it answered: the skip of alarm %1 may have been taken back; see clock-alarm list</source>
        <translation>the time daemon ended before it answered: the skip of alarm %1 may have been taken back; see clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_unsnooze">
        <source>the time daemon ended before it answered: the snooze of alarm %1 may have been taken back; see clock-alarm list</source>
        <translation>the time daemon ended before it answered: the snooze of alarm %1 may have been taken back; see clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_ring_state_snoozed_date">
        <source>snoozed until %1</source>
        <extracomment>%1 is a date with its time</extracomment>
        <translation>snoozed until %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_missed_date">
        <source>missed at %1</source>
        <extracomment>%1 is a date with its time</extracomment>
        <translation>missed at %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_rings_at_date">
        <source>rings at %1</source>
        <extracomment>%1 is a date with its time</extracomment>
        <translation>rings at %1</translation>
    </message>
    <message id="qtn_cloc_err_not_ringing">
        <source>This alarm is not ringing or snoozed any more.</source>
        <translation>This alarm is not ringing or snoozed any more.</translation>
    </message>
</context>
</TS>
