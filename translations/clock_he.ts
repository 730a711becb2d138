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
</context>
</TS>
