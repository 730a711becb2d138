<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="sv_SE">
<context>
    <name></name>
    <message id="qtn_cloc_status_menu_alarms">
        <source>Alarms</source>
        <translation>Alarm</translation>
    </message>
    <message id="qtn_cloc_status_menu_next">
        <source>Next alarm %1</source>
        <translation>Nästa alarm %1</translation>
    </message>
    <message id="qtn_cloc_statusm_noalarms">
        <source>No alarms set</source>
        <translation>Inga alarm</translation>
    </message>
    <message id="qtn_cloc_time_left_alarm">
        <source>Alarm in %1</source>
        <translation>Alarm om %1</translation>
    </message>
    <message id="qtn_cloc_about_days" numerus="yes">
        <source>about %n day(s)</source>
        <translation>
            <numerusform>cirka %n dag</numerusform>
            <numerusform>cirka %n dagar</numerusform>
        </translation>
    </message>
    <message id="qtn_comm_icon_alarm">
        <source>Alarm</source>
        <translation>Alarm</translation>
    </message>
    <message id="qtn_comm_icon_alarm_mute">
        <source>Alarm off</source>
        <translation>Alarm av</translation>
    </message>
    <message id="qtn_cloc_choose_sound_title">
        <source>Choose the alarm sound</source>
        <translation>Välj alarmljud</translation>
    </message>
    <message id="qtn_cloc_sound_filter">
        <source>Sounds (*.wav *.ogg *.oga *.opus *.mp3 *.aac *.m4a *.flac);;All files (*)</source>
        <translation>Ljud (*.wav *.ogg *.oga *.opus *.mp3 *.aac *.m4a *.flac);;Alla filer (*)</translation>
    </message>
    <message id="qtn_cloc_field_time">
        <source>Time</source>
        <translation>Tid</translation>
    </message>
    <message id="qtn_cloc_field_repeat">
        <source>Repeat on</source>
        <translation>Upprepa</translation>
    </message>
    <message id="qtn_cloc_field_title">
        <source>Title</source>
        <translation>Namn</translation>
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
        <translation>Snooze-tid i minuter</translation>
    </message>
    <message id="qtn_cloc_choose_sound">
        <source>Choose a sound file…</source>
        <translation>Välj en ljudfil…</translation>
    </message>
    <message id="qtn_cloc_default_tone">
        <source>Default tone</source>
        <translation>Standardsignal</translation>
    </message>
    <message id="qtn_cloc_field_enabled">
        <source>Alarm on</source>
        <translation>Alarm på</translation>
    </message>
    <message id="qtn_cloc_problem">
        <source>Problem</source>
        <translation>Problem</translation>
    </message>
    <message id="qtn_cloc_save">
        <source>Save</source>
        <translation>Spara</translation>
    </message>
    <message id="qtn_cloc_cancel">
        <source>Cancel</source>
        <translation>Avbryt</translation>
    </message>
    <message id="qtn_cloc_delete">
        <source>Delete alarm</source>
        <translation>Ta bort alarm</translation>
    </message>
    <message id="qtn_cloc_field_sound">
        <source>Sound</source>
        <translation>Ljud</translation>
    </message>
    <message id="qtn_cloc_new_alarm">
        <source>New alarm</source>
        <translation>Nytt alarm</translation>
    </message>
    <message id="qtn_cloc_change_alarm">
        <source>Change alarm</source>
        <translation>Ändra alarm</translation>
    </message>
    <message id="qtn_cloc_default_tone_named">
        <source>Default tone (%1)</source>
        <translation>Standardsignal (%1)</translation>
    </message>
    <message id="qtn_cloc_sound_named">
        <source>Sound: %1</source>
        <translation>Ljud: %1</translation>
    </message>
    <message id="qtn_cloc_list_separator">
        <source>, </source>
        <translation>, </translation>
    </message>
    <message id="qtn_cloc_row_description">
        <source>Opens the alarm for changes</source>
        <translation>Öppnar alarmet för ändringar</translation>
    </message>
    <message id="qtn_cloc_switch_alarm">
        <source>Alarm %1 on</source>
        <translation>Alarm %1 på</translation>
    </message>
    <message id="qtn_cloc_repeat_once">
        <source>Once</source>
        <translation>En gång</translation>
    </message>
    <message id="qtn_cloc_repeat_every_day">
        <source>Every day</source>
        <translation>Varje dag</translation>
    </message>
    <message id="qtn_cloc_alarm_off">
        <source>Off</source>
        <translation>Av</translation>
    </message>
    <message id="qtn_cloc_window_title">
        <source>Clock</source>
        <translation>Klocka</translation>
    </message>
    <message id="qtn_cloc_add_alarm">
        <source>Add alarm</source>
        <translation>Lägg till alarm</translation>
    </message>
    <message id="qtn_cloc_no_alarms_yet">
        <source>No alarms yet.</source>
        <translation>Inga alarm än.</translation>
    </message>
    <message id="qtn_cloc_add_first_alarm">
        <source>Add an alarm</source>
        <translation>Lägg till ett alarm</translation>
    </message>
    <message id="qtn_cloc_try_again">
        <source>Try again</source>
        <translation>Försök igen</translation>
    </message>
    <message id="qtn_cloc_err_not_saved">
        <source>The alarm was not saved.</source>
        <translation>Alarmet sparades inte.</translation>
    </message>
    <message id="qtn_cloc_err_not_deleted">
        <source>The alarm was not deleted.</source>
        <translation>Alarmet togs inte bort.</translation>
    </message>
    <message id="qtn_cloc_err_not_switched">
        <source>The alarm was not switched.</source>
        <translation>Alarmet ändrades inte.</translation>
    </message>
    <message id="qtn_cloc_err_daemon_absent">
        <source>The alarm service is not running. Try again in a moment.</source>
        <translation>Alarmtjänsten körs inte. Försök igen om en stund.</translation>
    </message>
    <message id="qtn_cloc_err_state_not_saved">
        <source>The alarm service could not write its store. The disk may be full or read-only.</source>
        <translation>Alarmtjänsten kunde inte skriva sitt lager. Disken kan vara full eller skrivskyddad.</translation>
    </message>
    <message id="qtn_cloc_err_too_many_events">
        <source>There are too many alarms and events stored. Delete some and try again.</source>
        <translation>För många alarm och händelser är sparade. Ta bort några och försök igen.</translation>
    </message>
    <message id="qtn_cloc_err_event_too_large">
        <source>The alarm is too large to store. Shorten its title.</source>
        <translation>Alarmet är för stort för att sparas. Korta ner namnet.</translation>
    </message>
    <message id="qtn_cloc_err_alarm_gone">
        <source>This alarm no longer exists. It was changed or deleted elsewhere.</source>
        <translation>Det här alarmet finns inte längre. Det ändrades eller togs bort någon annanstans.</translation>
    </message>
    <message id="qtn_cloc_err_cookies_exhausted">
        <source>The alarm service cannot take any new alarms.</source>
        <translation>Alarmtjänsten kan inte ta emot fler nya alarm.</translation>
    </message>
    <message id="qtn_cloc_err_invalid_alarm">
        <source>The alarm service did not accept these alarm settings.</source>
        <translation>Alarmtjänsten godtog inte de här alarminställningarna.</translation>
    </message>
    <message id="qtn_cloc_err_access_denied">
        <source>The alarm service refused to take changes from the clock.</source>
        <translation>Alarmtjänsten vägrade ta emot ändringar från klockan.</translation>
    </message>
    <message id="qtn_cloc_err_refused">
        <source>The alarm service refused the change.</source>
        <translation>Alarmtjänsten avvisade ändringen.</translation>
    </message>
    <message id="qtn_cloc_err_list_unavailable">
        <source>The alarm service is not running, so the alarms cannot be shown.</source>
        <translation>Alarmtjänsten körs inte, så alarmen kan inte visas.</translation>
    </message>
    <message id="qtn_cloc_cli_no_alarms">
        <source>no alarms</source>
        <translation>inga alarm</translation>
    </message>
    <message id="qtn_cloc_cli_once">
        <source>once</source>
        <translation>en gång</translation>
    </message>
    <message id="qtn_cloc_cli_on">
        <source>on</source>
        <translation>på</translation>
    </message>
    <message id="qtn_cloc_cli_off">
        <source>off</source>
        <translation>av</translation>
    </message>
    <message id="qtn_cloc_ring_state_ringing">
        <source>ringing</source>
        <translation>ringer</translation>
    </message>
    <message id="qtn_cloc_ring_state_snoozed">
        <source>snoozed until %1</source>
        <translation>snoozad till %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_missed">
        <source>missed at %1</source>
        <translation>missad kl. %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_skips">
        <source>skips %1</source>
        <translation>hoppar över %1</translation>
    </message>
    <message id="qtn_cloc_ring_not_saved">
        <source>The alarm service could not save your answer. Please try again.</source>
        <translation>Larmtjänsten kunde inte spara ditt svar. Försök igen.</translation>
    </message>
    <message id="qtn_cloc_ring_no_service">
        <source>The alarm service does not answer. Please try again.</source>
        <translation>Larmtjänsten svarar inte. Försök igen.</translation>
    </message>
    <message id="qtn_cloc_ring_alarm">
        <source>Alarm</source>
        <translation>Larm</translation>
    </message>
    <message id="qtn_cloc_ring_window">
        <source>Alarm ringing: %1, %2</source>
        <extracomment>Accessible name of the ringing window: the alarm&apos;s time and title</extracomment>
        <translation>Larmet ringer: %1, %2</translation>
    </message>
    <message id="qtn_cloc_ring_snooze">
        <source>Snooze</source>
        <translation>Snooza</translation>
    </message>
    <message id="qtn_cloc_ring_dismiss">
        <source>Dismiss</source>
        <translation>Avvisa</translation>
    </message>
    <message id="qtn_cloc_ring_snooze_for">
        <source>Snooze for</source>
        <translation>Snooza i</translation>
    </message>
    <message id="qtn_cloc_ring_minutes">
        <source>%1 min</source>
        <extracomment>A snooze length in minutes, short</extracomment>
        <translation>%1 min</translation>
    </message>
    <message id="qtn_cloc_ring_snooze_description">
        <source>Rings again after the chosen minutes</source>
        <translation>Ringer igen efter de valda minuterna</translation>
    </message>
    <message id="qtn_cloc_ring_dismiss_description">
        <source>Ends this alarm; a repeating alarm rings again on its next day</source>
        <translation>Avslutar detta larm; ett upprepat larm ringer igen på sin nästa dag</translation>
    </message>
    <message id="qtn_cloc_ring_state">
        <source>Alarm state</source>
        <translation>Larmets läge</translation>
    </message>
    <message id="qtn_cloc_cancel_snooze">
        <source>Cancel snooze</source>
        <translation>Avbryt snooze</translation>
    </message>
    <message id="qtn_cloc_cancel_skip">
        <source>Ring next time</source>
        <extracomment>Takes back the skip of the alarm&apos;s next ring</extracomment>
        <translation>Ring nästa gång</translation>
    </message>
    <message id="qtn_cloc_skip_next">
        <source>Skip next ring</source>
        <translation>Hoppa över nästa larm</translation>
    </message>
    <message id="qtn_cloc_err_not_skipped">
        <source>The next ring was not skipped.</source>
        <translation>Nästa larm hoppades inte över.</translation>
    </message>
    <message id="qtn_cloc_err_skip_not_cancelled">
        <source>The skip was not taken back.</source>
        <translation>Överhoppningen togs inte tillbaka.</translation>
    </message>
    <message id="qtn_cloc_err_snooze_not_cancelled">
        <source>The snooze was not cancelled.</source>
        <translation>Snoozen avbröts inte.</translation>
    </message>
    <message id="qtn_cloc_err_not_repeating">
        <source>Only an alarm that repeats can skip a ring.</source>
        <translation>Bara ett larm som upprepas kan hoppa över en gång.</translation>
    </message>
    <message id="qtn_cloc_err_list_out_of_date">
        <source>The alarm service is not running: these alarms are as last read, and changes cannot be saved now.</source>
        <translation>Alarmtjänsten körs inte: alarmen visas som de senast lästes, och ändringar kan inte sparas nu.</translation>
    </message>
    <message id="qtn_cloc_sound_not_playable">
        <source>This file cannot be read as a sound. The alarm will ring with the default tone instead.</source>
        <translation>Den här filen kan inte läsas som ett ljud. Alarmet ringer med standardsignalen i stället.</translation>
    </message>
    <message id="qtn_cloc_ring_state_rings_on">
        <source>rings %1</source>
        <translation>ringer på %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_rings_at">
        <source>rings at %1</source>
        <translation>ringer kl. %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_unsnoozed">
        <source>no longer snoozed</source>
        <translation>inte längre snoozad</translation>
    </message>
    <message id="qtn_cloc_cli_lost_snooze">
        <source>the time daemon ended before it answered: alarm %1 may have been snoozed; see clock-alarm list</source>
        <translation>tidstjänsten avslutades innan den svarade: alarm %1 kan ha snoozats; se clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_dismiss">
        <source>the time daemon ended before it answered: alarm %1 may have been dismissed; see clock-alarm list</source>
        <translation>tidstjänsten avslutades innan den svarade: alarm %1 kan ha avvisats; se clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_skip">
        <source>the time daemon ended before it answered: the next ring of alarm %1 may have been skipped; see clock-alarm list</source>
        <translation>tidstjänsten avslutades innan den svarade: nästa ringning för alarm %1 kan ha hoppats över; se clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_unskip">
        <source>the time daemon ended before it answered: the skip of alarm %1 may have been taken back; see clock-alarm list</source>
        <translation>tidstjänsten avslutades innan den svarade: överhoppningen för alarm %1 kan ha tagits tillbaka; se clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_unsnooze">
        <source>the time daemon ended before it answered: the snooze of alarm %1 may have been taken back; see clock-alarm list</source>
        <translation>tidstjänsten avslutades innan den svarade: snoozen för alarm %1 kan ha tagits tillbaka; se clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_ring_state_snoozed_date">
        <source>snoozed until %1</source>
        <extracomment>%1 is a date with its time</extracomment>
        <translation>snoozad till %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_missed_date">
        <source>missed at %1</source>
        <extracomment>%1 is a date with its time</extracomment>
        <translation>missad %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_rings_at_date">
        <source>rings at %1</source>
        <extracomment>%1 is a date with its time</extracomment>
        <translation>ringer %1</translation>
    </message>
    <message id="qtn_cloc_err_not_ringing">
        <source>This alarm is not ringing or snoozed any more.</source>
        <translation>Det här alarmet ringer inte längre och är inte heller snoozat.</translation>
    </message>
</context>
</TS>
