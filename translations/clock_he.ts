<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="he_IL">
<context>
    <name></name>
    <message id="qtn_cloc_status_menu_alarms">
        <source>Alarms</source>
        <translation>התראות</translation>
    </message>
    <message id="qtn_cloc_status_menu_next">
        <source>Next alarm %1</source>
        <translation>ההתראה הבאה %1</translation>
    </message>
    <message id="qtn_cloc_statusm_noalarms">
        <source>No alarms set</source>
        <translation>לא הוגדרו התראות</translation>
    </message>
    <message id="qtn_cloc_time_left_alarm">
        <source>Alarm in %1</source>
        <translation>התראה בעוד %1</translation>
    </message>
    <message id="qtn_cloc_about_days" numerus="yes">
        <source>about %n day(s)</source>
        <translation>
            <numerusform>בערך יום אחד</numerusform>
            <numerusform>בערך %n ימים</numerusform>
        </translation>
    </message>
    <message id="qtn_comm_icon_alarm">
        <source>Alarm</source>
        <translation>התראה</translation>
    </message>
    <message id="qtn_comm_icon_alarm_mute">
        <source>Alarm off</source>
        <translation>התראה כבויה</translation>
    </message>
    <message id="qtn_cloc_choose_sound_title">
        <source>Choose the alarm sound</source>
        <translation>בחירת צליל ההתראה</translation>
    </message>
    <message id="qtn_cloc_sound_filter">
        <source>Sounds (*.wav *.ogg *.oga *.opus *.mp3 *.aac *.m4a *.flac);;All files (*)</source>
        <translation>צלילים (*.wav *.ogg *.oga *.opus *.mp3 *.aac *.m4a *.flac);;כל הקבצים (*)</translation>
    </message>
    <message id="qtn_cloc_field_time">
        <source>Time</source>
        <translation>שעה</translation>
    </message>
    <message id="qtn_cloc_field_repeat">
        <source>Repeat on</source>
        <translation>חזרה בימים</translation>
    </message>
    <message id="qtn_cloc_field_title">
        <source>Title</source>
        <translation>כותרת</translation>
    </message>
    <message id="qtn_cloc_title_placeholder">
        <source>Alarm</source>
        <translation>התראה</translation>
    </message>
    <message id="qtn_cloc_minutes_suffix">
        <source> min</source>
        <translation> דק׳</translation>
    </message>
    <message id="qtn_cloc_field_snooze">
        <source>Snooze length in minutes</source>
        <translation>משך הנודניק בדקות</translation>
    </message>
    <message id="qtn_cloc_choose_sound">
        <source>Choose a sound file…</source>
        <translation>בחירת קובץ צליל…</translation>
    </message>
    <message id="qtn_cloc_default_tone">
        <source>Default tone</source>
        <translation>צליל ברירת המחדל</translation>
    </message>
    <message id="qtn_cloc_field_enabled">
        <source>Alarm on</source>
        <translation>ההתראה פעילה</translation>
    </message>
    <message id="qtn_cloc_problem">
        <source>Problem</source>
        <translation>בעיה</translation>
    </message>
    <message id="qtn_cloc_save">
        <source>Save</source>
        <translation>שמירה</translation>
    </message>
    <message id="qtn_cloc_cancel">
        <source>Cancel</source>
        <translation>ביטול</translation>
    </message>
    <message id="qtn_cloc_delete">
        <source>Delete alarm</source>
        <translation>מחיקת ההתראה</translation>
    </message>
    <message id="qtn_cloc_field_sound">
        <source>Sound</source>
        <translation>צליל</translation>
    </message>
    <message id="qtn_cloc_new_alarm">
        <source>New alarm</source>
        <translation>התראה חדשה</translation>
    </message>
    <message id="qtn_cloc_change_alarm">
        <source>Change alarm</source>
        <translation>שינוי התראה</translation>
    </message>
    <message id="qtn_cloc_default_tone_named">
        <source>Default tone (%1)</source>
        <translation>צליל ברירת המחדל (%1)</translation>
    </message>
    <message id="qtn_cloc_sound_named">
        <source>Sound: %1</source>
        <translation>צליל: %1</translation>
    </message>
    <message id="qtn_cloc_list_separator">
        <source>, </source>
        <translation>, </translation>
    </message>
    <message id="qtn_cloc_row_description">
        <source>Opens the alarm for changes</source>
        <translation>פותח את ההתראה לשינוי</translation>
    </message>
    <message id="qtn_cloc_switch_alarm">
        <source>Alarm %1 on</source>
        <translation>התראה %1 פעילה</translation>
    </message>
    <message id="qtn_cloc_repeat_once">
        <source>Once</source>
        <translation>פעם אחת</translation>
    </message>
    <message id="qtn_cloc_repeat_every_day">
        <source>Every day</source>
        <translation>כל יום</translation>
    </message>
    <message id="qtn_cloc_alarm_off">
        <source>Off</source>
        <translation>כבויה</translation>
    </message>
    <message id="qtn_cloc_window_title">
        <source>Clock</source>
        <translation>שעון</translation>
    </message>
    <message id="qtn_cloc_add_alarm">
        <source>Add alarm</source>
        <translation>הוספת התראה</translation>
    </message>
    <message id="qtn_cloc_no_alarms_yet">
        <source>No alarms yet.</source>
        <translation>אין עדיין התראות.</translation>
    </message>
    <message id="qtn_cloc_add_first_alarm">
        <source>Add an alarm</source>
        <translation>הוספת התראה</translation>
    </message>
    <message id="qtn_cloc_try_again">
        <source>Try again</source>
        <translation>ניסיון נוסף</translation>
    </message>
    <message id="qtn_cloc_err_not_saved">
        <source>The alarm was not saved.</source>
        <translation>ההתראה לא נשמרה.</translation>
    </message>
    <message id="qtn_cloc_err_not_deleted">
        <source>The alarm was not deleted.</source>
        <translation>ההתראה לא נמחקה.</translation>
    </message>
    <message id="qtn_cloc_err_not_switched">
        <source>The alarm was not switched.</source>
        <translation>מצב ההתראה לא השתנה.</translation>
    </message>
    <message id="qtn_cloc_err_daemon_absent">
        <source>The alarm service is not running. Try again in a moment.</source>
        <translation>שירות ההתראות אינו פועל. נסו שוב בעוד רגע.</translation>
    </message>
    <message id="qtn_cloc_err_state_not_saved">
        <source>The alarm service could not write its store. The disk may be full or read-only.</source>
        <translation>שירות ההתראות לא הצליח לכתוב למאגר שלו. ייתכן שהדיסק מלא או מוגן מפני כתיבה.</translation>
    </message>
    <message id="qtn_cloc_err_too_many_events">
        <source>There are too many alarms and events stored. Delete some and try again.</source>
        <translation>שמורות יותר מדי התראות ואירועים. מחקו חלק מהן ונסו שוב.</translation>
    </message>
    <message id="qtn_cloc_err_event_too_large">
        <source>The alarm is too large to store. Shorten its title.</source>
        <translation>ההתראה גדולה מכדי להישמר. קצרו את הכותרת.</translation>
    </message>
    <message id="qtn_cloc_err_alarm_gone">
        <source>This alarm no longer exists. It was changed or deleted elsewhere.</source>
        <translation>ההתראה הזו כבר לא קיימת. היא שונתה או נמחקה במקום אחר.</translation>
    </message>
    <message id="qtn_cloc_err_cookies_exhausted">
        <source>The alarm service cannot take any new alarms.</source>
        <translation>שירות ההתראות לא יכול לקבל התראות חדשות.</translation>
    </message>
    <message id="qtn_cloc_err_invalid_alarm">
        <source>The alarm service did not accept these alarm settings.</source>
        <translation>שירות ההתראות לא קיבל את הגדרות ההתראה האלה.</translation>
    </message>
    <message id="qtn_cloc_err_access_denied">
        <source>The alarm service refused to take changes from the clock.</source>
        <translation>שירות ההתראות סירב לקבל שינויים מהשעון.</translation>
    </message>
    <message id="qtn_cloc_err_refused">
        <source>The alarm service refused the change.</source>
        <translation>שירות ההתראות דחה את השינוי.</translation>
    </message>
    <message id="qtn_cloc_err_list_unavailable">
        <source>The alarm service is not running, so the alarms cannot be shown.</source>
        <translation>שירות ההתראות אינו פועל, ולכן אי אפשר להציג את ההתראות.</translation>
    </message>
    <message id="qtn_cloc_cli_no_alarms">
        <source>no alarms</source>
        <translation>אין התראות</translation>
    </message>
    <message id="qtn_cloc_cli_once">
        <source>once</source>
        <translation>פעם אחת</translation>
    </message>
    <message id="qtn_cloc_cli_on">
        <source>on</source>
        <translation>פעיל</translation>
    </message>
    <message id="qtn_cloc_cli_off">
        <source>off</source>
        <translation>כבוי</translation>
    </message>
    <message id="qtn_cloc_ring_state_ringing">
        <source>ringing</source>
        <translation>מצלצל</translation>
    </message>
    <message id="qtn_cloc_ring_state_snoozed">
        <source>snoozed until %1</source>
        <translation>נדחה עד %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_missed">
        <source>missed at %1</source>
        <translation>הוחמץ ב־%1</translation>
    </message>
    <message id="qtn_cloc_ring_state_skips">
        <source>skips %1</source>
        <translation>ידלג על %1</translation>
    </message>
    <message id="qtn_cloc_ring_not_saved">
        <source>The alarm service could not save your answer. Please try again.</source>
        <translation>שירות ההתראות לא הצליח לשמור את תשובתך. נא לנסות שוב.</translation>
    </message>
    <message id="qtn_cloc_ring_no_service">
        <source>The alarm service does not answer. Please try again.</source>
        <translation>שירות ההתראות אינו עונה. נא לנסות שוב.</translation>
    </message>
    <message id="qtn_cloc_ring_alarm">
        <source>Alarm</source>
        <translation>התראה</translation>
    </message>
    <message id="qtn_cloc_ring_window">
        <source>Alarm ringing: %1, %2</source>
        <extracomment>Accessible name of the ringing window: the alarm&apos;s time and title</extracomment>
        <translation>ההתראה מצלצלת: %1, %2</translation>
    </message>
    <message id="qtn_cloc_ring_snooze">
        <source>Snooze</source>
        <translation>נודניק</translation>
    </message>
    <message id="qtn_cloc_ring_dismiss">
        <source>Dismiss</source>
        <translation>ביטול</translation>
    </message>
    <message id="qtn_cloc_ring_snooze_for">
        <source>Snooze for</source>
        <translation>נודניק למשך</translation>
    </message>
    <message id="qtn_cloc_ring_minutes">
        <source>%1 min</source>
        <extracomment>A snooze length in minutes, short</extracomment>
        <translation>%1 דק׳</translation>
    </message>
    <message id="qtn_cloc_ring_snooze_description">
        <source>Rings again after the chosen minutes</source>
        <translation>מצלצלת שוב אחרי הדקות שנבחרו</translation>
    </message>
    <message id="qtn_cloc_ring_dismiss_description">
        <source>Ends this alarm; a repeating alarm rings again on its next day</source>
        <translation>מסיימת את ההתראה הזו; התראה חוזרת תצלצל שוב ביום הבא שלה</translation>
    </message>
    <message id="qtn_cloc_ring_state">
        <source>Alarm state</source>
        <translation>מצב ההתראה</translation>
    </message>
    <message id="qtn_cloc_cancel_snooze">
        <source>Cancel snooze</source>
        <translation>ביטול נודניק</translation>
    </message>
    <message id="qtn_cloc_cancel_skip">
        <source>Ring next time</source>
        <extracomment>Takes back the skip of the alarm&apos;s next ring</extracomment>
        <translation>לצלצל בפעם הבאה</translation>
    </message>
    <message id="qtn_cloc_skip_next">
        <source>Skip next ring</source>
        <translation>דילוג על הצלצול הבא</translation>
    </message>
    <message id="qtn_cloc_err_not_skipped">
        <source>The next ring was not skipped.</source>
        <translation>הצלצול הבא לא דולג.</translation>
    </message>
    <message id="qtn_cloc_err_skip_not_cancelled">
        <source>The skip was not taken back.</source>
        <translation>הדילוג לא בוטל.</translation>
    </message>
    <message id="qtn_cloc_err_snooze_not_cancelled">
        <source>The snooze was not cancelled.</source>
        <translation>הנודניק לא בוטל.</translation>
    </message>
    <message id="qtn_cloc_err_not_repeating">
        <source>Only an alarm that repeats can skip a ring.</source>
        <translation>רק התראה חוזרת יכולה לדלג על צלצול.</translation>
    </message>
    <message id="qtn_cloc_err_list_out_of_date">
        <source>The alarm service is not running: these alarms are as last read, and changes cannot be saved now.</source>
        <translation>שירות ההתראות אינו פועל: ההתראות מוצגות כפי שנקראו לאחרונה, ואי אפשר לשמור שינויים כעת.</translation>
    </message>
    <message id="qtn_cloc_sound_not_playable">
        <source>This file cannot be read as a sound. The alarm will ring with the default tone instead.</source>
        <translation>לא ניתן לקרוא את הקובץ הזה כצליל. ההתראה תצלצל במקומו בצליל ברירת המחדל.</translation>
    </message>
    <message id="qtn_cloc_ring_state_rings_on">
        <source>rings %1</source>
        <translation>יצלצל ב־%1</translation>
    </message>
    <message id="qtn_cloc_ring_state_rings_at">
        <source>rings at %1</source>
        <translation>יצלצל ב־%1</translation>
    </message>
    <message id="qtn_cloc_ring_state_unsnoozed">
        <source>no longer snoozed</source>
        <translation>כבר לא נדחה</translation>
    </message>
    <message id="qtn_cloc_cli_lost_snooze">
        <source>the time daemon ended before it answered: alarm %1 may have been snoozed; see clock-alarm list</source>
        <translation>שירות הזמן הסתיים לפני שענה: ייתכן שההתראה %1 נדחתה; ראו clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_dismiss">
        <source>the time daemon ended before it answered: alarm %1 may have been dismissed; see clock-alarm list</source>
        <translation>שירות הזמן הסתיים לפני שענה: ייתכן שההתראה %1 בוטלה; ראו clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_skip">
        <source>the time daemon ended before it answered: the next ring of alarm %1 may have been skipped; see clock-alarm list</source>
        <translation>שירות הזמן הסתיים לפני שענה: ייתכן שהצלצול הבא של ההתראה %1 ידולג; ראו clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_unskip">
        <source>the time daemon ended before it answered: the skip of alarm %1 may have been taken back; see clock-alarm list</source>
        <translation>שירות הזמן הסתיים לפני שענה: ייתכן שהדילוג של ההתראה %1 בוטל; ראו clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_unsnooze">
        <source>the time daemon ended before it answered: the snooze of alarm %1 may have been taken back; see clock-alarm list</source>
        <translation>שירות הזמן הסתיים לפני שענה: ייתכן שהדחייה של ההתראה %1 בוטלה; ראו clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_ring_state_snoozed_date">
        <source>snoozed until %1</source>
        <extracomment>%1 is a date with its time</extracomment>
        <translation>נדחה עד %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_missed_date">
        <source>missed at %1</source>
        <extracomment>%1 is a date with its time</extracomment>
        <translation>הוחמץ ב־%1</translation>
    </message>
    <message id="qtn_cloc_ring_state_rings_at_date">
        <source>rings at %1</source>
        <extracomment>%1 is a date with its time</extracomment>
        <translation>יצלצל ב־%1</translation>
    </message>
    <message id="qtn_cloc_err_not_ringing">
        <source>This alarm is not ringing or snoozed any more.</source>
        <translation>ההתראה הזו כבר לא מצלצלת ואינה בנודניק.</translation>
    </message>
</context>
</TS>
