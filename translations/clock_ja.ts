<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP">
<context>
    <name></name>
    <message id="qtn_cloc_status_menu_alarms">
        <source>Alarms</source>
        <translation>アラーム</translation>
    </message>
    <message id="qtn_cloc_status_menu_next">
        <source>Next alarm %1</source>
        <translation>次のアラーム %1</translation>
    </message>
    <message id="qtn_cloc_statusm_noalarms">
        <source>No alarms set</source>
        <translation>アラームは設定されていません</translation>
    </message>
    <message id="qtn_cloc_time_left_alarm">
        <source>Alarm in %1</source>
        <translation>アラームまで %1</translation>
    </message>
    <message id="qtn_cloc_about_days" numerus="yes">
        <source>about %n day(s)</source>
        <translation>
            <numerusform>約 %n 日</numerusform>
        </translation>
    </message>
    <message id="qtn_comm_icon_alarm">
        <source>Alarm</source>
        <translation>アラーム</translation>
    </message>
    <message id="qtn_comm_icon_alarm_mute">
        <source>Alarm off</source>
        <translation>アラームオフ</translation>
    </message>
</context>
</TS>
