<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ar_EG">
<context>
    <name></name>
    <message id="qtn_cloc_status_menu_alarms">
        <source>Alarms</source>
        <translation>المنبهات</translation>
    </message>
    <message id="qtn_cloc_status_menu_next">
        <source>Next alarm %1</source>
        <translation>المنبه التالي %1</translation>
    </message>
    <message id="qtn_cloc_statusm_noalarms">
        <source>No alarms set</source>
        <translation>لا توجد منبهات</translation>
    </message>
    <message id="qtn_cloc_time_left_alarm">
        <source>Alarm in %1</source>
        <translation>المنبه بعد %1</translation>
    </message>
    <message id="qtn_cloc_about_days" numerus="yes">
        <source>about %n day(s)</source>
        <translation>
            <numerusform>حوالي %Ln يوم</numerusform>
            <numerusform>حوالي يوم واحد</numerusform>
            <numerusform>حوالي يومين</numerusform>
            <numerusform>حوالي %Ln أيام</numerusform>
            <numerusform>حوالي %Ln يومًا</numerusform>
            <numerusform>حوالي %Ln يوم</numerusform>
        </translation>
    </message>
    <message id="qtn_comm_icon_alarm">
        <source>Alarm</source>
        <translation>منبه</translation>
    </message>
    <message id="qtn_comm_icon_alarm_mute">
        <source>Alarm off</source>
        <translation>المنبه متوقف</translation>
    </message>
    <message id="qtn_cloc_choose_sound_title">
        <source>Choose the alarm sound</source>
        <translation>اختر صوت المنبه</translation>
    </message>
    <message id="qtn_cloc_sound_filter">
        <source>Sounds (*.wav *.ogg *.oga *.opus *.mp3 *.aac *.m4a *.flac);;All files (*)</source>
        <translation>أصوات (*.wav *.ogg *.oga *.opus *.mp3 *.aac *.m4a *.flac);;كل الملفات (*)</translation>
    </message>
    <message id="qtn_cloc_field_time">
        <source>Time</source>
        <translation>الوقت</translation>
    </message>
    <message id="qtn_cloc_field_repeat">
        <source>Repeat on</source>
        <translation>التكرار</translation>
    </message>
    <message id="qtn_cloc_field_title">
        <source>Title</source>
        <translation>العنوان</translation>
    </message>
    <message id="qtn_cloc_title_placeholder">
        <source>Alarm</source>
        <translation>منبه</translation>
    </message>
    <message id="qtn_cloc_minutes_suffix">
        <source> min</source>
        <translation> دقيقة</translation>
    </message>
    <message id="qtn_cloc_field_snooze">
        <source>Snooze length in minutes</source>
        <translation>مدة الغفوة بالدقائق</translation>
    </message>
    <message id="qtn_cloc_choose_sound">
        <source>Choose a sound file…</source>
        <translation>اختر ملفًا صوتيًا…</translation>
    </message>
    <message id="qtn_cloc_default_tone">
        <source>Default tone</source>
        <translation>النغمة الافتراضية</translation>
    </message>
    <message id="qtn_cloc_field_enabled">
        <source>Alarm on</source>
        <translation>المنبه مفعّل</translation>
    </message>
    <message id="qtn_cloc_problem">
        <source>Problem</source>
        <translation>مشكلة</translation>
    </message>
    <message id="qtn_cloc_save">
        <source>Save</source>
        <translation>حفظ</translation>
    </message>
    <message id="qtn_cloc_cancel">
        <source>Cancel</source>
        <translation>إلغاء</translation>
    </message>
    <message id="qtn_cloc_delete">
        <source>Delete alarm</source>
        <translation>حذف المنبه</translation>
    </message>
    <message id="qtn_cloc_field_sound">
        <source>Sound</source>
        <translation>الصوت</translation>
    </message>
    <message id="qtn_cloc_new_alarm">
        <source>New alarm</source>
        <translation>منبه جديد</translation>
    </message>
    <message id="qtn_cloc_change_alarm">
        <source>Change alarm</source>
        <translation>تعديل المنبه</translation>
    </message>
    <message id="qtn_cloc_default_tone_named">
        <source>Default tone (%1)</source>
        <translation>النغمة الافتراضية (%1)</translation>
    </message>
    <message id="qtn_cloc_sound_named">
        <source>Sound: %1</source>
        <translation>الصوت: %1</translation>
    </message>
    <message id="qtn_cloc_list_separator">
        <source>, </source>
        <translation>، </translation>
    </message>
    <message id="qtn_cloc_row_description">
        <source>Opens the alarm for changes</source>
        <translation>يفتح المنبه لتعديله</translation>
    </message>
    <message id="qtn_cloc_switch_alarm">
        <source>Alarm %1 on</source>
        <translation>تفعيل المنبه %1</translation>
    </message>
    <message id="qtn_cloc_repeat_once">
        <source>Once</source>
        <translation>مرة واحدة</translation>
    </message>
    <message id="qtn_cloc_repeat_every_day">
        <source>Every day</source>
        <translation>كل يوم</translation>
    </message>
    <message id="qtn_cloc_alarm_off">
        <source>Off</source>
        <translation>متوقف</translation>
    </message>
    <message id="qtn_cloc_window_title">
        <source>Clock</source>
        <translation>الساعة</translation>
    </message>
    <message id="qtn_cloc_add_alarm">
        <source>Add alarm</source>
        <translation>إضافة منبه</translation>
    </message>
    <message id="qtn_cloc_no_alarms_yet">
        <source>No alarms yet.</source>
        <translation>لا توجد منبهات بعد.</translation>
    </message>
    <message id="qtn_cloc_add_first_alarm">
        <source>Add an alarm</source>
        <translation>أضف منبهًا</translation>
    </message>
    <message id="qtn_cloc_try_again">
        <source>Try again</source>
        <translation>أعد المحاولة</translation>
    </message>
    <message id="qtn_cloc_err_not_saved">
        <source>The alarm was not saved.</source>
        <translation>لم يُحفظ المنبه.</translation>
    </message>
    <message id="qtn_cloc_err_not_deleted">
        <source>The alarm was not deleted.</source>
        <translation>لم يُحذف المنبه.</translation>
    </message>
    <message id="qtn_cloc_err_not_switched">
        <source>The alarm was not switched.</source>
        <translation>لم تتغير حالة المنبه.</translation>
    </message>
    <message id="qtn_cloc_err_daemon_absent">
        <source>The alarm service is not running. Try again in a moment.</source>
        <translation>خدمة المنبهات لا تعمل. أعد المحاولة بعد قليل.</translation>
    </message>
    <message id="qtn_cloc_err_state_not_saved">
        <source>The alarm service could not write its store. The disk may be full or read-only.</source>
        <translation>تعذّر على خدمة المنبهات الكتابة في مخزنها. ربما القرص ممتلئ أو للقراءة فقط.</translation>
    </message>
    <message id="qtn_cloc_err_too_many_events">
        <source>There are too many alarms and events stored. Delete some and try again.</source>
        <translation>المنبهات والأحداث المحفوظة كثيرة جدًا. احذف بعضها وأعد المحاولة.</translation>
    </message>
    <message id="qtn_cloc_err_event_too_large">
        <source>The alarm is too large to store. Shorten its title.</source>
        <translation>المنبه أكبر من أن يُحفظ. اختصر عنوانه.</translation>
    </message>
    <message id="qtn_cloc_err_alarm_gone">
        <source>This alarm no longer exists. It was changed or deleted elsewhere.</source>
        <translation>هذا المنبه لم يعد موجودًا. عُدّل أو حُذف من مكان آخر.</translation>
    </message>
    <message id="qtn_cloc_err_cookies_exhausted">
        <source>The alarm service cannot take any new alarms.</source>
        <translation>لا تستطيع خدمة المنبهات قبول منبهات جديدة.</translation>
    </message>
    <message id="qtn_cloc_err_invalid_alarm">
        <source>The alarm service did not accept these alarm settings.</source>
        <translation>لم تقبل خدمة المنبهات إعدادات هذا المنبه.</translation>
    </message>
    <message id="qtn_cloc_err_access_denied">
        <source>The alarm service refused to take changes from the clock.</source>
        <translation>رفضت خدمة المنبهات قبول التغييرات من الساعة.</translation>
    </message>
    <message id="qtn_cloc_err_refused">
        <source>The alarm service refused the change.</source>
        <translation>رفضت خدمة المنبهات التغيير.</translation>
    </message>
    <message id="qtn_cloc_err_list_unavailable">
        <source>The alarm service is not running, so the alarms cannot be shown.</source>
        <translation>خدمة المنبهات لا تعمل، لذا لا يمكن عرض المنبهات.</translation>
    </message>
    <message id="qtn_cloc_cli_no_alarms">
        <source>no alarms</source>
        <translation>لا توجد منبهات</translation>
    </message>
    <message id="qtn_cloc_cli_once">
        <source>once</source>
        <translation>مرة واحدة</translation>
    </message>
    <message id="qtn_cloc_cli_on">
        <source>on</source>
        <translation>مفعل</translation>
    </message>
    <message id="qtn_cloc_cli_off">
        <source>off</source>
        <translation>معطل</translation>
    </message>
    <message id="qtn_cloc_ring_state_ringing">
        <source>ringing</source>
        <translation>يرن</translation>
    </message>
    <message id="qtn_cloc_ring_state_snoozed">
        <source>snoozed until %1</source>
        <translation>مؤجل حتى %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_missed">
        <source>missed at %1</source>
        <translation>فائت في %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_skips">
        <source>skips %1</source>
        <translation>يتخطى %1</translation>
    </message>
    <message id="qtn_cloc_ring_not_saved">
        <source>The alarm service could not save your answer. Please try again.</source>
        <translation>تعذر على خدمة المنبه حفظ إجابتك. يرجى المحاولة مرة أخرى.</translation>
    </message>
    <message id="qtn_cloc_ring_no_service">
        <source>The alarm service does not answer. Please try again.</source>
        <translation>خدمة المنبه لا تستجيب. يرجى المحاولة مرة أخرى.</translation>
    </message>
    <message id="qtn_cloc_ring_alarm">
        <source>Alarm</source>
        <translation>منبه</translation>
    </message>
    <message id="qtn_cloc_ring_window">
        <source>Alarm ringing: %1, %2</source>
        <extracomment>Accessible name of the ringing window: the alarm&apos;s time and title</extracomment>
        <translation>المنبه يرن: %1، %2</translation>
    </message>
    <message id="qtn_cloc_ring_snooze">
        <source>Snooze</source>
        <translation>غفوة</translation>
    </message>
    <message id="qtn_cloc_ring_dismiss">
        <source>Dismiss</source>
        <translation>إيقاف</translation>
    </message>
    <message id="qtn_cloc_ring_snooze_for">
        <source>Snooze for</source>
        <translation>مدة الغفوة</translation>
    </message>
    <message id="qtn_cloc_ring_minutes">
        <source>%1 min</source>
        <extracomment>A snooze length in minutes, short</extracomment>
        <translation>%1 د</translation>
    </message>
    <message id="qtn_cloc_ring_snooze_description">
        <source>Rings again after the chosen minutes</source>
        <translation>يرن مرة أخرى بعد الدقائق المختارة</translation>
    </message>
    <message id="qtn_cloc_ring_dismiss_description">
        <source>Ends this alarm; a repeating alarm rings again on its next day</source>
        <translation>ينهي هذا المنبه؛ المنبه المتكرر يرن مرة أخرى في يومه التالي</translation>
    </message>
    <message id="qtn_cloc_ring_state">
        <source>Alarm state</source>
        <translation>حالة المنبه</translation>
    </message>
    <message id="qtn_cloc_cancel_snooze">
        <source>Cancel snooze</source>
        <translation>إلغاء الغفوة</translation>
    </message>
    <message id="qtn_cloc_cancel_skip">
        <source>Ring next time</source>
        <extracomment>Takes back the skip of the alarm&apos;s next ring</extracomment>
        <translation>رنّ في المرة القادمة</translation>
    </message>
    <message id="qtn_cloc_skip_next">
        <source>Skip next ring</source>
        <translation>تخطَّ الرنين التالي</translation>
    </message>
    <message id="qtn_cloc_err_not_skipped">
        <source>The next ring was not skipped.</source>
        <translation>لم يُتخطَّ الرنين التالي.</translation>
    </message>
    <message id="qtn_cloc_err_skip_not_cancelled">
        <source>The skip was not taken back.</source>
        <translation>لم يُلغَ التخطي.</translation>
    </message>
    <message id="qtn_cloc_err_snooze_not_cancelled">
        <source>The snooze was not cancelled.</source>
        <translation>لم تُلغَ الغفوة.</translation>
    </message>
    <message id="qtn_cloc_err_not_repeating">
        <source>Only an alarm that repeats can skip a ring.</source>
        <translation>لا يمكن تخطي الرنين إلا لمنبه متكرر.</translation>
    </message>
    <message id="qtn_cloc_err_list_out_of_date">
        <source>The alarm service is not running: these alarms are as last read, and changes cannot be saved now.</source>
        <translation>خدمة المنبهات لا تعمل: هذه المنبهات كما قُرئت آخر مرة، ولا يمكن حفظ التغييرات الآن.</translation>
    </message>
    <message id="qtn_cloc_sound_not_playable">
        <source>This file cannot be read as a sound. The alarm will ring with the default tone instead.</source>
        <translation>لا يمكن قراءة هذا الملف كصوت. سيرن المنبه بالنغمة الافتراضية بدلاً منه.</translation>
    </message>
    <message id="qtn_cloc_ring_state_rings_on">
        <source>rings %1</source>
        <translation>يرن %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_rings_at">
        <source>rings at %1</source>
        <translation>يرن في %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_unsnoozed">
        <source>no longer snoozed</source>
        <translation>لم يعد مؤجلًا</translation>
    </message>
    <message id="qtn_cloc_cli_lost_snooze">
        <source>the time daemon ended before it answered: alarm %1 may have been snoozed; see clock-alarm list</source>
        <translation>انتهت خدمة الوقت قبل أن تجيب: ربما أُجِّل المنبه %1؛ راجع clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_dismiss">
        <source>the time daemon ended before it answered: alarm %1 may have been dismissed; see clock-alarm list</source>
        <translation>انتهت خدمة الوقت قبل أن تجيب: ربما أُوقف المنبه %1؛ راجع clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_skip">
        <source>the time daemon ended before it answered: the next ring of alarm %1 may have been skipped; see clock-alarm list</source>
        <translation>انتهت خدمة الوقت قبل أن تجيب: ربما سيُتخطّى الرنين التالي للمنبه %1؛ راجع clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_unskip">
        <source>the time daemon ended before it answered: the skip of alarm %1 may have been taken back; see clock-alarm list</source>
        <translation>انتهت خدمة الوقت قبل أن تجيب: ربما أُلغي تخطي المنبه %1؛ راجع clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_cli_lost_unsnooze">
        <source>the time daemon ended before it answered: the snooze of alarm %1 may have been taken back; see clock-alarm list</source>
        <translation>انتهت خدمة الوقت قبل أن تجيب: ربما أُلغي تأجيل المنبه %1؛ راجع clock-alarm list</translation>
    </message>
    <message id="qtn_cloc_ring_state_snoozed_date">
        <source>snoozed until %1</source>
        <extracomment>%1 is a date with its time</extracomment>
        <translation>مؤجل حتى %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_missed_date">
        <source>missed at %1</source>
        <extracomment>%1 is a date with its time</extracomment>
        <translation>فائت في %1</translation>
    </message>
    <message id="qtn_cloc_ring_state_rings_at_date">
        <source>rings at %1</source>
        <extracomment>%1 is a date with its time</extracomment>
        <translation>يرن في %1</translation>
    </message>
    <message id="qtn_cloc_err_not_ringing">
        <source>This alarm is not ringing or snoozed any more.</source>
        <translation>هذا المنبه لم يعد يرن ولا في غفوة.</translation>
    </message>
</context>
</TS>
