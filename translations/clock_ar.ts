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
            <numerusform>حوالي %n يوم</numerusform>
            <numerusform>حوالي يوم واحد</numerusform>
            <numerusform>حوالي يومين</numerusform>
            <numerusform>حوالي %n أيام</numerusform>
            <numerusform>حوالي %n يومًا</numerusform>
            <numerusform>حوالي %n يوم</numerusform>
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
</context>
</TS>
