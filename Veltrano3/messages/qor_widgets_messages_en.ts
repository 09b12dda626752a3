<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>QWL_APIFunctionCallFailed</name>
    <message>
        <source>Apifunction call failed</source>
        <translation>Apifunction call failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>QorWidgets</extra-facility>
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
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>QorWidgets</extra-facility>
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
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>QorWidgets</extra-facility>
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
<context>
    <name>QWL_FatalError</name>
    <message>
        <source>Fatal error</source>
        <translation>Fatal error</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>QorWidgets</extra-facility>
    </message>
    <message>
        <source>QorWidgets reported: fatal error.</source>
        <translation>QorWidgets reported: fatal error.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>QWL_FileNotFound</name>
    <message>
        <source>File not found</source>
        <translation>File not found</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>QorWidgets</extra-facility>
    </message>
    <message>
        <source>QorWidgets reported: file not found.</source>
        <translation>QorWidgets reported: file not found.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>QWL_FileOpenFailed</name>
    <message>
        <source>File open failed</source>
        <translation>File open failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>QorWidgets</extra-facility>
    </message>
    <message>
        <source>QorWidgets reported: file open failed.</source>
        <translation>QorWidgets reported: file open failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>QWL_Information</name>
    <message>
        <source>Information</source>
        <translation>Information</translation>
        <extra-part>caption</extra-part>
        <extra-severity>I</extra-severity>
        <extra-facility>QorWidgets</extra-facility>
    </message>
    <message>
        <source>QorWidgets reported: information.</source>
        <translation>QorWidgets reported: information.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>QWL_InvalidFilename</name>
    <message>
        <source>Invalid filename</source>
        <translation>Invalid filename</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>QorWidgets</extra-facility>
    </message>
    <message>
        <source>QorWidgets reported: invalid filename.</source>
        <translation>QorWidgets reported: invalid filename.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>QWL_OperationAborted</name>
    <message>
        <source>Operation aborted</source>
        <translation>Operation aborted</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>QorWidgets</extra-facility>
    </message>
    <message>
        <source>QorWidgets reported: operation aborted.</source>
        <translation>QorWidgets reported: operation aborted.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>QWL_OperationFailed</name>
    <message>
        <source>Operation failed</source>
        <translation>Operation failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>QorWidgets</extra-facility>
    </message>
    <message>
        <source>QorWidgets reported: operation failed.</source>
        <translation>QorWidgets reported: operation failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>QWL_OperationSucceded</name>
    <message>
        <source>Operation succeded</source>
        <translation>Operation succeded</translation>
        <extra-part>caption</extra-part>
        <extra-severity>S</extra-severity>
        <extra-facility>QorWidgets</extra-facility>
    </message>
    <message>
        <source>QorWidgets reported: operation succeded.</source>
        <translation>QorWidgets reported: operation succeded.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>QWL_OperationUnsupported</name>
    <message>
        <source>Operation unsupported</source>
        <translation>Operation unsupported</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>QorWidgets</extra-facility>
    </message>
    <message>
        <source>QorWidgets reported: operation unsupported.</source>
        <translation>QorWidgets reported: operation unsupported.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>QWL_ParameterValidationFailed</name>
    <message>
        <source>Parameter validation failed</source>
        <translation>Parameter validation failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>QorWidgets</extra-facility>
    </message>
    <message>
        <source>QorWidgets reported: parameter validation failed.</source>
        <translation>QorWidgets reported: parameter validation failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
</TS>
