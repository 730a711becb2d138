<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fi_FI">
<context>
    <name></name>
    <!-- Only the title: the other messages are missing on purpose. -->
    <message id="qtn_cloc_status_menu_alarms">
        <source>Alarms</source>
        <translation>Herätykset</translation>
    </message>
</context>
</TS>
