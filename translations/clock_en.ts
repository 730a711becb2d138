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
</context>
</TS>
