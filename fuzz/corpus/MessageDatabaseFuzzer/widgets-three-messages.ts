<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>QWL_APIFunctionCallFailed</name>
    <message>
        <source>Apifunction call failed</source>
        <translation>Apifunction call failed</translation>
        <extra-facility>QorWidgets</extra-facility>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
    </message>
    <message>
        <source>QorWidgets reported: apifunction call failed.</source>
        <translation>QorWidgets reported: apifunction call failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>QWL_ConnectToSignalFailed</name>
    <message>
        <source>Connect to signal failed</source>
        <translation>Connect to signal failed</translation>
        <extra-facility>QorWidgets</extra-facility>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
    </message>
    <message>
        <source>QorWidgets reported: connect to signal failed.</source>
        <translation>QorWidgets reported: connect to signal failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>QWL_Exception</name>
    <message>
        <source>Exception</source>
        <translation>Exception</translation>
        <extra-facility>QorWidgets</extra-facility>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
    </message>
    <message>
        <source>QorWidgets reported: exception.</source>
        <translation>QorWidgets reported: exception.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
</TS>
