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
</context>
</TS>
