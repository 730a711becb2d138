<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="qtn_cloc_status_menu_alarms">
        <source>Alarms</source>
        <translation>Wecker</translation>
    </message>
    <message id="qtn_cloc_status_menu_next">
        <source>Next alarm %1</source>
        <translation>Nächster Wecker %1</translation>
    </message>
    <message id="qtn_cloc_statusm_noalarms">
        <source>No alarms set</source>
        <translation>Keine Wecker gestellt</translation>
    </message>
    <message id="qtn_cloc_time_left_alarm">
        <source>Alarm in %1</source>
        <translation>Wecker in %1</translation>
    </message>
    <message id="qtn_cloc_about_days" numerus="yes">
        <source>about %n day(s)</source>
        <translation>
            <numerusform>etwa %n Tag</numerusform>
            <numerusform>etwa %n Tagen</numerusform>
        </translation>
    </message>
    <message id="qtn_comm_icon_alarm">
        <source>Alarm</source>
        <translation>Wecker</translation>
    </message>
    <message id="qtn_comm_icon_alarm_mute">
        <source>Alarm off</source>
        <translation>Wecker aus</translation>
    </message>
    <message id="qtn_cloc_choose_sound_title">
        <source>Choose the alarm sound</source>
        <translation>Weckton auswählen</translation>
    </message>
    <message id="qtn_cloc_sound_filter">
        <source>Sounds (*.wav *.ogg *.oga *.opus *.mp3 *.aac *.m4a *.flac);;All files (*)</source>
        <translation>Töne (*.wav *.ogg *.oga *.opus *.mp3 *.aac *.m4a *.flac);;Alle Dateien (*)</translation>
    </message>
    <message id="qtn_cloc_field_time">
        <source>Time</source>
        <translation>Uhrzeit</translation>
    </message>
    <message id="qtn_cloc_field_repeat">
        <source>Repeat on</source>
        <translation>Wiederholen am</translation>
    </message>
    <message id="qtn_cloc_field_title">
        <source>Title</source>
        <translation>Titel</translation>
    </message>
    <message id="qtn_cloc_title_placeholder">
        <source>Alarm</source>
        <translation>Wecker</translation>
    </message>
    <message id="qtn_cloc_minutes_suffix">
        <source> min</source>
        <translation> Min.</translation>
    </message>
    <message id="qtn_cloc_field_snooze">
        <source>Snooze length in minutes</source>
        <translation>Schlummerdauer in Minuten</translation>
    </message>
    <message id="qtn_cloc_choose_sound">
        <source>Choose a sound file…</source>
        <translation>Tondatei auswählen…</translation>
    </message>
    <message id="qtn_cloc_default_tone">
        <source>Default tone</source>
        <translation>Standardton</translation>
    </message>
    <message id="qtn_cloc_field_enabled">
        <source>Alarm on</source>
        <translation>Wecker an</translation>
    </message>
    <message id="qtn_cloc_problem">
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message id="qtn_cloc_save">
        <source>Save</source>
        <translation>Speichern</translation>
    </message>
    <message id="qtn_cloc_cancel">
        <source>Cancel</source>
        <translation>Abbrechen</translation>
    </message>
    <message id="qtn_cloc_delete">
        <source>Delete alarm</source>
        <translation>Wecker löschen</translation>
    </message>
    <message id="qtn_cloc_field_sound">
        <source>Sound</source>
        <translation>Ton</translation>
    </message>
    <message id="qtn_cloc_new_alarm">
        <source>New alarm</source>
        <translation>Neuer Wecker</translation>
    </message>
    <message id="qtn_cloc_change_alarm">
        <source>Change alarm</source>
        <translation>Wecker ändern</translation>
    </message>
    <message id="qtn_cloc_default_tone_named">
        <source>Default tone (%1)</source>
        <translation>Standardton (%1)</translation>
    </message>
    <message id="qtn_cloc_sound_named">
        <source>Sound: %1</source>
        <translation>Ton: %1</translation>
    </message>
    <message id="qtn_cloc_list_separator">
        <source>, </source>
        <translation>, </translation>
    </message>
    <message id="qtn_cloc_row_description">
        <source>Opens the alarm for changes</source>
        <translation>Öffnet den Wecker zum Ändern</translation>
    </message>
    <message id="qtn_cloc_switch_alarm">
        <source>Alarm %1 on</source>
        <translation>Wecker %1 an</translation>
    </message>
    <message id="qtn_cloc_repeat_once">
        <source>Once</source>
        <translation>Einmal</translation>
    </message>
    <message id="qtn_cloc_repeat_every_day">
        <source>Every day</source>
        <translation>Jeden Tag</translation>
    </message>
    <message id="qtn_cloc_alarm_off">
        <source>Off</source>
        <translation>Aus</translation>
    </message>
    <message id="qtn_cloc_window_title">
        <source>Clock</source>
        <translation>Uhr</translation>
    </message>
    <message id="qtn_cloc_add_alarm">
        <source>Add alarm</source>
        <translation>Wecker hinzufügen</translation>
    </message>
    <message id="qtn_cloc_no_alarms_yet">
        <source>No alarms yet.</source>
        <translation>Noch keine Wecker.</translation>
    </message>
    <message id="qtn_cloc_add_first_alarm">
        <source>Add an alarm</source>
        <translation>Einen Wecker hinzufügen</translation>
    </message>
    <message id="qtn_cloc_try_again">
        <source>Try again</source>
        <translation>Erneut versuchen</translation>
    </message>
    <message id="qtn_cloc_err_not_saved">
        <source>The alarm was not saved.</source>
        <translation>Der Wecker wurde nicht gespeichert.</translation>
    </message>
    <message id="qtn_cloc_err_not_deleted">
        <source>The alarm was not deleted.</source>
        <translation>Der Wecker wurde nicht gelöscht.</translation>
    </message>
    <message id="qtn_cloc_err_not_switched">
        <source>The alarm was not switched.</source>
        <translation>Der Wecker wurde nicht umgeschaltet.</translation>
    </message>
    <message id="qtn_cloc_err_daemon_absent">
        <source>The alarm service is not running. Try again in a moment.</source>
        <translation>Der Weckdienst läuft nicht. Versuchen Sie es gleich noch einmal.</translation>
    </message>
    <message id="qtn_cloc_err_state_not_saved">
        <source>The alarm service could not write its store. The disk may be full or read-only.</source>
        <translation>Der Weckdienst konnte seinen Speicher nicht schreiben. Der Datenträger ist vielleicht voll oder schreibgeschützt.</translation>
    </message>
    <message id="qtn_cloc_err_too_many_events">
        <source>There are too many alarms and events stored. Delete some and try again.</source>
        <translation>Es sind zu viele Wecker und Termine gespeichert. Löschen Sie einige und versuchen Sie es erneut.</translation>
    </message>
    <message id="qtn_cloc_err_event_too_large">
        <source>The alarm is too large to store. Shorten its title.</source>
        <translation>Der Wecker ist zu groß zum Speichern. Kürzen Sie seinen Titel.</translation>
    </message>
    <message id="qtn_cloc_err_alarm_gone">
        <source>This alarm no longer exists. It was changed or deleted elsewhere.</source>
        <translation>Diesen Wecker gibt es nicht mehr. Er wurde anderswo geändert oder gelöscht.</translation>
    </message>
    <message id="qtn_cloc_err_cookies_exhausted">
        <source>The alarm service cannot take any new alarms.</source>
        <translation>Der Weckdienst kann keine neuen Wecker mehr annehmen.</translation>
    </message>
    <message id="qtn_cloc_err_invalid_alarm">
        <source>The alarm service did not accept these alarm settings.</source>
        <translation>Der Weckdienst hat diese Weckereinstellungen nicht angenommen.</translation>
    </message>
    <message id="qtn_cloc_err_access_denied">
        <source>The alarm service refused to take changes from the clock.</source>
        <translation>Der Weckdienst hat Änderungen der Uhr abgelehnt.</translation>
    </message>
    <message id="qtn_cloc_err_refused">
        <source>The alarm service refused the change.</source>
        <translation>Der Weckdienst hat die Änderung abgelehnt.</translation>
    </message>
    <message id="qtn_cloc_err_list_unavailable">
        <source>The alarm service is not running, so the alarms cannot be shown.</source>
        <translation>Der Weckdienst läuft nicht, daher können die Wecker nicht angezeigt werden.</translation>
    </message>
    <message id="qtn_cloc_cli_no_alarms">
        <source>no alarms</source>
        <translation>keine Wecker</translation>
    </message>
    <message id="qtn_cloc_cli_once">
        <source>once</source>
        <translation>einmal</translation>
    </message>
    <message id="qtn_cloc_cli_on">
        <source>on</source>
        <translation>an</translation>
    </message>
    <message id="qtn_cloc_cli_off">
        <source>off</source>
        <translation>aus</translation>
    </message>
    <message id="qtn_cloc_ring_state_ringing">
        <source>ringing</source>
        <translation>klingelt</translation>
    </message>
    <message id="qtn_cloc_ring_state_snoozed">
        <source>snoozed until %1</source>
        <translation>schlummert bis %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_missed">
        <source>missed at %1</source>
        <translation>verpasst um %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_skips">
        <source>skips %1</source>
        <translation>überspringt %1</translation>
    </message>
    <message id="qtn_cloc_ring_not_saved">
        <source>The alarm service could not save your answer. Please try again.</source>
        <translation>Der Weckdienst konnte Ihre Antwort nicht speichern. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message id="qtn_cloc_ring_no_service">
        <source>The alarm service does not answer. Please try again.</source>
        <translation>Der Weckdienst antwortet nicht. Bitte versuchen Sie es erneut.</translation>
    </message>
    <message id="qtn_cloc_ring_alarm">
        <source>Alarm</source>
        <translation>Wecker</translation>
    </message>
    <message id="qtn_cloc_ring_window">
        <source>Alarm ringing: %1, %2</source>
        <extracomment>Accessible name of the ringing window: the alarm&apos;s time and title</extracomment>
        <translation>Wecker klingelt: %1, %2</translation>
    </message>
    <message id="qtn_cloc_ring_snooze">
        <source>Snooze</source>
        <translation>Schlummern</translation>
    </message>
    <message id="qtn_cloc_ring_dismiss">
        <source>Dismiss</source>
        <translation>Beenden</translation>
    </message>
    <message id="qtn_cloc_ring_snooze_for">
        <source>Snooze for</source>
        <translation>Schlummern für</translation>
    </message>
    <message id="qtn_cloc_ring_minutes">
        <source>%1 min</source>
        <extracomment>A snooze length in minutes, short</extracomment>
        <translation>%1 Min.</translation>
    </message>
    <message id="qtn_cloc_ring_snooze_description">
        <source>Rings again after the chosen minutes</source>
        <translation>Klingelt nach den gewählten Minuten erneut</translation>
    </message>
    <message id="qtn_cloc_ring_dismiss_description">
        <source>Ends this alarm; a repeating alarm rings again on its next day</source>
        <translation>Beendet diesen Wecker; ein wiederkehrender Wecker klingelt an seinem nächsten Tag wieder</translation>
    </message>
    <message id="qtn_cloc_ring_state">
        <source>Alarm state</source>
        <translation>Weckerstatus</translation>
    </message>
    <message id="qtn_cloc_cancel_snooze">
        <source>Cancel snooze</source>
        <translation>Schlummern beenden</translation>
    </message>
    <message id="qtn_cloc_cancel_skip">
        <source>Ring next time</source>
        <extracomment>Takes back the skip of the alarm&apos;s next ring</extracomment>
        <translation>Nächstes Mal klingeln</translation>
    </message>
    <message id="qtn_cloc_skip_next">
        <source>Skip next ring</source>
        <translation>Nächstes Klingeln auslassen</translation>
    </message>
    <message id="qtn_cloc_err_not_skipped">
        <source>The next ring was not skipped.</source>
        <translation>Das nächste Klingeln wurde nicht ausgelassen.</translation>
    </message>
    <message id="qtn_cloc_err_skip_not_cancelled">
        <source>The skip was not taken back.</source>
        <translation>Das Auslassen wurde nicht zurückgenommen.</translation>
    </message>
    <message id="qtn_cloc_err_snooze_not_cancelled">
        <source>The snooze was not cancelled.</source>
        <translation>Das Schlummern wurde nicht beendet.</translation>
    </message>
    <message id="qtn_cloc_err_not_repeating">
        <source>Only an alarm that repeats can skip a ring.</source>
        <translation>Nur ein sich wiederholender Wecker kann ein Klingeln auslassen.</translation>
    </message>
    <message id="qtn_cloc_err_list_out_of_date">
        <source>The alarm service is not running: these alarms are as last read, and changes cannot be saved now.</source>
        <translation>Der Weckdienst läuft nicht: Die Wecker sind auf dem Stand des letzten Lesens, und Änderungen können jetzt nicht gespeichert werden.</translation>
    </message>
    <message id="qtn_cloc_sound_not_playable">
        <source>This file cannot be read as a sound. The alarm will ring with the default tone instead.</source>
        <translation>Diese Datei lässt sich nicht als Ton lesen. Der Wecker klingelt stattdessen mit dem Standardton.</translation>
    </message>
    <message id="qtn_cloc_ring_state_rings_on">
        <source>rings %1</source>
        <translation>klingelt am %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_rings_at">
        <source>rings at %1</source>
        <translation>klingelt um %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_unsnoozed">
        <source>no longer snoozed</source>
        <translation>schlummert nicht mehr</translation>
    </message>
    <message id="qtn_cloc_cli_lost_snooze">
        <source>the time daemon ended before it answered: alarm %1 may have been snoozed; see clock-alarm list</source>
        <translation>der Zeitdienst hat sich beendet, bevor er antwortete: Wecker %1 schlummert möglicherweise; siehe clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_dismiss">
        <source>the time daemon ended before it answered: alarm %1 may have been dismissed; see clock-alarm list</source>
        <translation>der Zeitdienst hat sich beendet, bevor er antwortete: Wecker %1 wurde möglicherweise ausgeschaltet; siehe clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_skip">
        <source>the time daemon ended before it answered: the next ring of alarm %1 may have been skipped; see clock-alarm list</source>
        <translation>der Zeitdienst hat sich beendet, bevor er antwortete: das nächste Klingeln von Wecker %1 wird möglicherweise übersprungen; siehe clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_unskip">
        <source>the time daemon ended before it answered: the skip of alarm %1 may have been taken back; see clock-alarm list</source>
        <translation>der Zeitdienst hat sich beendet, bevor er antwortete: das Überspringen von Wecker %1 wurde möglicherweise zurückgenommen; siehe clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_unsnooze">
        <source>the time daemon ended before it answered: the snooze of alarm %1 may have been taken back; see clock-alarm list</source>
        <translation>der Zeitdienst hat sich beendet, bevor er antwortete: das Schlummern von Wecker %1 wurde möglicherweise zurückgenommen; siehe clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_ring_state_snoozed_date">
        <source>snoozed until %1</source>
        <extracomment>%1 is a date with its time</extracomment>
        <translation>schlummert bis %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_missed_date">
        <source>missed at %1</source>
        <extracomment>%1 is a date with its time</extracomment>
        <translation>verpasst am %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_rings_at_date">
        <source>rings at %1</source>
        <extracomment>%1 is a date with its time</extracomment>
        <translation>klingelt am %1</translation>
    </message>
    <message id="qtn_cloc_err_not_ringing">
        <source>This alarm is not ringing or snoozed any more.</source>
        <translation>Dieser Wecker klingelt nicht mehr und schlummert nicht mehr.</translation>
    </message>
</context>
</TS>
