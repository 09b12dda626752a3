<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>FW_INFO</name>
    <message>
        <source>Info</source>
        <translation>Info</translation>
        <extra-part>caption</extra-part>
        <extra-severity>I</extra-severity>
        <extra-facility>Controller</extra-facility>
    </message>
    <message>
        <source>Controller reported: info.</source>
        <translation>Controller reported: info.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>FW_TEMPERATURE</name>
    <message>
        <source>Temperature</source>
        <translation>Temperature</translation>
        <extra-part>caption</extra-part>
        <extra-severity>W</extra-severity>
        <extra-facility>Controller</extra-facility>
    </message>
    <message>
        <source>Controller reported: temperature.</source>
        <translation>Controller reported: temperature.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>FW_OVERTEMP</name>
    <message>
        <source>Overtemp</source>
        <translation>Overtemp</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Controller</extra-facility>
    </message>
    <message>
        <source>Controller reported: overtemp.</source>
        <translation>Controller reported: overtemp.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
</TS>
