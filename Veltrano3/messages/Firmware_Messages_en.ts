<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>FW_INFO</name>
    <message>
        <source>Controller information</source>
        <translation>Controller information</translation>
        <extra-part>caption</extra-part>
        <extra-severity>I</extra-severity>
        <extra-facility>Controller</extra-facility>
    </message>
    <message>
        <source>The controller sent an information message.</source>
        <translation>The controller sent an information message.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>No action is needed.</source>
        <translation>No action is needed.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>FW_OVERTEMP</name>
    <message>
        <source>Controller overheated</source>
        <translation>Controller overheated</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Controller</extra-facility>
    </message>
    <message>
        <source>The controller reported that it is too hot and may stop marking.</source>
        <translation>The controller reported that it is too hot and may stop marking.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Switch the controller off, let it cool down and check its fans and ventilation before you use it again.</source>
        <translation>Switch the controller off, let it cool down and check its fans and ventilation before you use it again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>FW_TEMPERATURE</name>
    <message>
        <source>Controller temperature high</source>
        <translation>Controller temperature high</translation>
        <extra-part>caption</extra-part>
        <extra-severity>W</extra-severity>
        <extra-facility>Controller</extra-facility>
    </message>
    <message>
        <source>The controller reported a temperature near its limit.</source>
        <translation>The controller reported a temperature near its limit.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the controller's fans and ventilation.</source>
        <translation>Check the controller's fans and ventilation.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
</TS>
