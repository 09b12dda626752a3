<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CAL_APIFunctionCallFailed</name>
    <message>
        <source>Apifunction call failed</source>
        <translation>Apifunction call failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: apifunction call failed.</source>
        <translation>TLV_CAL reported: apifunction call failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_ActivateDeviceFailed</name>
    <message>
        <source>Activate device failed</source>
        <translation>Activate device failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: activate device failed.</source>
        <translation>TLV_CAL reported: activate device failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_ConnectControllerFailed</name>
    <message>
        <source>Connect controller failed</source>
        <translation>Connect controller failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: connect controller failed.</source>
        <translation>TLV_CAL reported: connect controller failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_ConnectToSignalFailed</name>
    <message>
        <source>Connect to signal failed</source>
        <translation>Connect to signal failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: connect to signal failed.</source>
        <translation>TLV_CAL reported: connect to signal failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_ConnectionClosed</name>
    <message>
        <source>Connection closed</source>
        <translation>Connection closed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: connection closed.</source>
        <translation>TLV_CAL reported: connection closed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_ControllerOccupied</name>
    <message>
        <source>Controller occupied</source>
        <translation>Controller occupied</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: controller occupied.</source>
        <translation>TLV_CAL reported: controller occupied.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_CorruptedData</name>
    <message>
        <source>Corrupted data</source>
        <translation>Corrupted data</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: corrupted data.</source>
        <translation>TLV_CAL reported: corrupted data.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_CouldNotBeginSpecialJob</name>
    <message>
        <source>Could not begin special job</source>
        <translation>Could not begin special job</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: could not begin special job.</source>
        <translation>TLV_CAL reported: could not begin special job.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_CouldNotConnectToController</name>
    <message>
        <source>Could not connect to controller</source>
        <translation>Could not connect to controller</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: could not connect to controller.</source>
        <translation>TLV_CAL reported: could not connect to controller.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_CouldNotEnableVariableCache</name>
    <message>
        <source>Could not enable variable cache</source>
        <translation>Could not enable variable cache</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: could not enable variable cache.</source>
        <translation>TLV_CAL reported: could not enable variable cache.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_CouldNotEndSpecialJob</name>
    <message>
        <source>Could not end special job</source>
        <translation>Could not end special job</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: could not end special job.</source>
        <translation>TLV_CAL reported: could not end special job.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_CouldNotLoadJob</name>
    <message>
        <source>Could not load job</source>
        <translation>Could not load job</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: could not load job.</source>
        <translation>TLV_CAL reported: could not load job.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_CouldNotSelectJob</name>
    <message>
        <source>Could not select job</source>
        <translation>Could not select job</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: could not select job.</source>
        <translation>TLV_CAL reported: could not select job.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_CreateNodeFailed</name>
    <message>
        <source>Create node failed</source>
        <translation>Create node failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: create node failed.</source>
        <translation>TLV_CAL reported: create node failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_DeselectJobFailed</name>
    <message>
        <source>Deselect job failed</source>
        <translation>Deselect job failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: deselect job failed.</source>
        <translation>TLV_CAL reported: deselect job failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_EmptyTypeProperty</name>
    <message>
        <source>Empty type property</source>
        <translation>Empty type property</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: empty type property.</source>
        <translation>TLV_CAL reported: empty type property.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_Exception</name>
    <message>
        <source>Exception</source>
        <translation>Exception</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: exception.</source>
        <translation>TLV_CAL reported: exception.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_ExecuteScriptFailed</name>
    <message>
        <source>Execute script failed</source>
        <translation>Execute script failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: execute script failed.</source>
        <translation>TLV_CAL reported: execute script failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_FatalError</name>
    <message>
        <source>Fatal error</source>
        <translation>Fatal error</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: fatal error.</source>
        <translation>TLV_CAL reported: fatal error.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_FileNotFound</name>
    <message>
        <source>File not found</source>
        <translation>File not found</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: file not found.</source>
        <translation>TLV_CAL reported: file not found.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_FileOpenFailed</name>
    <message>
        <source>File open failed</source>
        <translation>File open failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: file open failed.</source>
        <translation>TLV_CAL reported: file open failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_GetControllerResourcesFailed</name>
    <message>
        <source>Get controller resources failed</source>
        <translation>Get controller resources failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: get controller resources failed.</source>
        <translation>TLV_CAL reported: get controller resources failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_GetJobLinesFailed</name>
    <message>
        <source>Get job lines failed</source>
        <translation>Get job lines failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: get job lines failed.</source>
        <translation>TLV_CAL reported: get job lines failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_IllegalNodeName</name>
    <message>
        <source>Illegal node name</source>
        <translation>Illegal node name</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: illegal node name.</source>
        <translation>TLV_CAL reported: illegal node name.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_InvalidControllerType</name>
    <message>
        <source>Invalid controller type</source>
        <translation>Invalid controller type</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: invalid controller type.</source>
        <translation>TLV_CAL reported: invalid controller type.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_KovlinkFunctionCallFailed</name>
    <message>
        <source>Kovlink function call failed</source>
        <translation>Kovlink function call failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: kovlink function call failed.</source>
        <translation>TLV_CAL reported: kovlink function call failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_LoadDataXMLFailed</name>
    <message>
        <source>Load data xmlfailed</source>
        <translation>Load data xmlfailed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: load data xmlfailed.</source>
        <translation>TLV_CAL reported: load data xmlfailed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_LoadDataXMLFileFailed</name>
    <message>
        <source>Load data xmlfile failed</source>
        <translation>Load data xmlfile failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: load data xmlfile failed.</source>
        <translation>TLV_CAL reported: load data xmlfile failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_NodeMapConsistencyCheckFailed</name>
    <message>
        <source>Node map consistency check failed</source>
        <translation>Node map consistency check failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: node map consistency check failed.</source>
        <translation>TLV_CAL reported: node map consistency check failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_OperationAborted</name>
    <message>
        <source>Operation aborted</source>
        <translation>Operation aborted</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: operation aborted.</source>
        <translation>TLV_CAL reported: operation aborted.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_OperationFailed</name>
    <message>
        <source>Operation failed</source>
        <translation>Operation failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: operation failed.</source>
        <translation>TLV_CAL reported: operation failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_OperationSucceded</name>
    <message>
        <source>Operation succeded</source>
        <translation>Operation succeded</translation>
        <extra-part>caption</extra-part>
        <extra-severity>S</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: operation succeded.</source>
        <translation>TLV_CAL reported: operation succeded.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_OperationUnsupported</name>
    <message>
        <source>Operation unsupported</source>
        <translation>Operation unsupported</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: operation unsupported.</source>
        <translation>TLV_CAL reported: operation unsupported.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_ParameterValidationFailed</name>
    <message>
        <source>Parameter validation failed</source>
        <translation>Parameter validation failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: parameter validation failed.</source>
        <translation>TLV_CAL reported: parameter validation failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_RegisteringControllerResourcesFailed</name>
    <message>
        <source>Registering controller resources failed</source>
        <translation>Registering controller resources failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: registering controller resources failed.</source>
        <translation>TLV_CAL reported: registering controller resources failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_SelectJobFailed</name>
    <message>
        <source>Select job failed</source>
        <translation>Select job failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: select job failed.</source>
        <translation>TLV_CAL reported: select job failed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_UnexpectedControllerType</name>
    <message>
        <source>Unexpected controller type</source>
        <translation>Unexpected controller type</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: unexpected controller type.</source>
        <translation>TLV_CAL reported: unexpected controller type.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_UnknownKovlinkError</name>
    <message>
        <source>Unknown kovlink error</source>
        <translation>Unknown kovlink error</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>TLV_CAL reported: unknown kovlink error.</source>
        <translation>TLV_CAL reported: unknown kovlink error.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
</TS>
