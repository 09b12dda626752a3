<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CAL_APIFunctionCallFailed</name>
    <message>
        <source>A function call failed</source>
        <translation>A function call failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The call of %NAME did not succeed.</source>
        <translation>The call of %NAME did not succeed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages for the reason. Connect the controller again. If the problem persists, report it with the log files.</source>
        <translation>Check the preceding messages for the reason. Connect the controller again. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_ActivateDeviceFailed</name>
    <message>
        <source>Device not activated</source>
        <translation>Device not activated</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The device %DEVICE could not be activated. %REASON</source>
        <translation>The device %DEVICE could not be activated. %REASON</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the state of the device in the navigator; a device that is already active needs no activation.</source>
        <translation>Check the state of the device in the navigator; a device that is already active needs no activation.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_ConnectToSignalFailed</name>
    <message>
        <source>A signal connection could not be made</source>
        <translation>A signal connection could not be made</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The signal %SIGNAL could not be connected to its receiver.</source>
        <translation>The signal %SIGNAL could not be connected to its receiver.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>This is an internal error. Connect the controller again. If the problem persists, report it with the log files.</source>
        <translation>This is an internal error. Connect the controller again. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_ConnectionClosed</name>
    <message>
        <source>Connection to the controller closed</source>
        <translation>Connection to the controller closed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The connection to the controller was closed and the controller was disconnected.</source>
        <translation>The connection to the controller was closed and the controller was disconnected.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check that the controller is switched on and reachable over the network, then connect it again.</source>
        <translation>Check that the controller is switched on and reachable over the network, then connect it again.</translation>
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
        <source>The controller refused the connection because another client holds it.</source>
        <translation>The controller refused the connection because another client holds it.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Disconnect the other client from the controller, then connect again.</source>
        <translation>Disconnect the other client from the controller, then connect again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_CorruptedData</name>
    <message>
        <source>Corrupted data from the controller</source>
        <translation>Corrupted data from the controller</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The controller sent data that could not be read: %DETAILS</source>
        <translation>The controller sent data that could not be read: %DETAILS</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the network connection to the controller. Connect the controller again. If the problem persists, report it with the log files.</source>
        <translation>Check the network connection to the controller. Connect the controller again. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_CouldNotBeginSpecialJob</name>
    <message>
        <source>Special job not begun</source>
        <translation>Special job not begun</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The controller could not begin the special job.</source>
        <translation>The controller could not begin the special job.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Wait until no other job runs on the controller, then try again.</source>
        <translation>Wait until no other job runs on the controller, then try again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_CouldNotConnectToController</name>
    <message>
        <source>Controller not connected</source>
        <translation>Controller not connected</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The controller at %IP (discovery port %PORT) could not be connected.</source>
        <translation>The controller at %IP (discovery port %PORT) could not be connected.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check that the controller is switched on and reachable at this address, then try again.</source>
        <translation>Check that the controller is switched on and reachable at this address, then try again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_CouldNotEnableVariableCache</name>
    <message>
        <source>Node tree not loaded</source>
        <translation>Node tree not loaded</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The node tree of the controller at %IP could not be loaded, so the controller was not connected.</source>
        <translation>The node tree of the controller at %IP could not be loaded, so the controller was not connected.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Connect the controller again. If the problem persists, restart the controller.</source>
        <translation>Connect the controller again. If the problem persists, restart the controller.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_CouldNotLoadJob</name>
    <message>
        <source>Job not loaded</source>
        <translation>Job not loaded</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The controller could not load the job file.</source>
        <translation>The controller could not load the job file.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check that the job file exists on the controller and is not damaged, then try again.</source>
        <translation>Check that the job file exists on the controller and is not damaged, then try again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_CouldNotSelectJob</name>
    <message>
        <source>Job not selected</source>
        <translation>Job not selected</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The controller could not select the job %NAME.</source>
        <translation>The controller could not select the job %NAME.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check that the job exists on the controller and that no job is running, then select it again.</source>
        <translation>Check that the job exists on the controller and that no job is running, then select it again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_CreateNodeFailed</name>
    <message>
        <source>Node not shown</source>
        <translation>Node not shown</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The node %NAME of the controller could not be created in the node tree.</source>
        <translation>The node %NAME of the controller could not be created in the node tree.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Connect the controller again. If the problem persists, report it with the log files.</source>
        <translation>Connect the controller again. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_EmptyTypeProperty</name>
    <message>
        <source>Node without type</source>
        <translation>Node without type</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The controller gave no type for the node %NODENAME.</source>
        <translation>The controller gave no type for the node %NODENAME.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check that the controller's firmware suits this Veltrano. Connect the controller again. If the problem persists, report it with the log files.</source>
        <translation>Check that the controller's firmware suits this Veltrano. Connect the controller again. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_Exception</name>
    <message>
        <source>An unexpected error occurred</source>
        <translation>An unexpected error occurred</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>An exception was caught in the controller layer: %DETAILS</source>
        <translation>An exception was caught in the controller layer: %DETAILS</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Save your work, connect the controller again and report the problem if it persists.</source>
        <translation>Save your work, connect the controller again and report the problem if it persists.</translation>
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
        <source>The file %FILE does not exist.</source>
        <translation>The file %FILE does not exist.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the file name and the folder, then try again.</source>
        <translation>Check the file name and the folder, then try again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_FileOpenFailed</name>
    <message>
        <source>File could not be opened</source>
        <translation>File could not be opened</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The file %FILE could not be opened: %ERRORDETAILS</source>
        <translation>The file %FILE could not be opened: %ERRORDETAILS</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check that you may read or write the file and that the disk is not full, then try again.</source>
        <translation>Check that you may read or write the file and that the disk is not full, then try again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_FileTooLarge</name>
    <message>
        <source>File too large</source>
        <translation>File too large</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The file %FILE holds %SIZE bytes, more than the %LIMIT bytes a file of its kind may hold; it was not read and nothing was sent to the controller.</source>
        <translation>The file %FILE holds %SIZE bytes, more than the %LIMIT bytes a file of its kind may hold; it was not read and nothing was sent to the controller.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check that the file chosen is of the kind expected; split a job or subtree this large into smaller files.</source>
        <translation>Check that the file chosen is of the kind expected; split a job or subtree this large into smaller files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_GetControllerResourcesFailed</name>
    <message>
        <source>Controller resources not loaded</source>
        <translation>Controller resources not loaded</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The user-interface resource file of the controller could not be fetched; the controller's own views are not available.</source>
        <translation>The user-interface resource file of the controller could not be fetched; the controller's own views are not available.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the connection to the controller and connect it again.</source>
        <translation>Check the connection to the controller and connect it again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_GetJobLinesFailed</name>
    <message>
        <source>Job lines not read</source>
        <translation>Job lines not read</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The controller did not deliver the lines of the job %NAME.</source>
        <translation>The controller did not deliver the lines of the job %NAME.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the connection to the controller and open the job again.</source>
        <translation>Check the connection to the controller and open the job again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_IllegalNodeName</name>
    <message>
        <source>Node not renamed</source>
        <translation>Node not renamed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The new name &quot;%NAME&quot; of the node %NODENAME is not allowed: a name may not be empty, begin or end with a blank, or contain &quot;.&quot;, &quot;,&quot;, &quot;;&quot; or &quot;:&quot;.</source>
        <translation>The new name &quot;%NAME&quot; of the node %NODENAME is not allowed: a name may not be empty, begin or end with a blank, or contain &quot;.&quot;, &quot;,&quot;, &quot;;&quot; or &quot;:&quot;.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Choose another name, then rename the node again.</source>
        <translation>Choose another name, then rename the node again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_InvalidControllerType</name>
    <message>
        <source>Unsupported controller type</source>
        <translation>Unsupported controller type</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The controller type %TYPE is not supported here.</source>
        <translation>The controller type %TYPE is not supported here.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the controller identifier and use a controller type this Veltrano supports.</source>
        <translation>Check the controller identifier and use a controller type this Veltrano supports.</translation>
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
        <source>The Kovlink function %NAME failed: %DETAILS</source>
        <translation>The Kovlink function %NAME failed: %DETAILS</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the connection to the controller and try again. If the problem persists, report it with the log files.</source>
        <translation>Check the connection to the controller and try again. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_LoadDataXMLFailed</name>
    <message>
        <source>Data not loaded</source>
        <translation>Data not loaded</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The controller could not load the data. %REASON</source>
        <translation>The controller could not load the data. %REASON</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the data and the controller's firmware version, then try again.</source>
        <translation>Check the data and the controller's firmware version, then try again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_LoadDataXMLFileFailed</name>
    <message>
        <source>Data file not loaded</source>
        <translation>Data file not loaded</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The controller could not load the data file %FILENAME. %REASON</source>
        <translation>The controller could not load the data file %FILENAME. %REASON</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Mend what the cause names (the file, a value in it or the controller's firmware), then try again.</source>
        <translation>Mend what the cause names (the file, a value in it or the controller's firmware), then try again.</translation>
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
        <source>The operation %OPERATION failed: %CAUSE</source>
        <translation>The operation %OPERATION failed: %CAUSE</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>%REMEDY</source>
        <translation>%REMEDY</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_OperationUnsupported</name>
    <message>
        <source>Operation not supported</source>
        <translation>Operation not supported</translation>
        <extra-part>caption</extra-part>
        <extra-severity>W</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The controller does not support the operation %OPERATION: %CAUSE</source>
        <translation>The controller does not support the operation %OPERATION: %CAUSE</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>%REMEDY</source>
        <translation>%REMEDY</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_ParameterValidationFailed</name>
    <message>
        <source>Invalid argument</source>
        <translation>Invalid argument</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The operation was refused because its argument %PARAM is missing or not valid.</source>
        <translation>The operation was refused because its argument %PARAM is missing or not valid.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Select the controller or node again and retry. If the problem persists, report it with the log files.</source>
        <translation>Select the controller or node again and retry. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_RegisteringControllerResourcesFailed</name>
    <message>
        <source>Controller resources not registered</source>
        <translation>Controller resources not registered</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The user-interface resource file of the controller could not be registered; the controller's own views are not available.</source>
        <translation>The user-interface resource file of the controller could not be registered; the controller's own views are not available.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Connect the controller again. If the problem persists, report it with the log files.</source>
        <translation>Connect the controller again. If the problem persists, report it with the log files.</translation>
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
        <source>A controller of the type %CURRENT_TYPE was found where one of the type %EXPECTED_TYPE was expected.</source>
        <translation>A controller of the type %CURRENT_TYPE was found where one of the type %EXPECTED_TYPE was expected.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the controller identifier and connect the controller with its own type.</source>
        <translation>Check the controller identifier and connect the controller with its own type.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_UnknownKovlinkError</name>
    <message>
        <source>Unknown connection error</source>
        <translation>Unknown connection error</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The connection to the controller reported an unknown error: %DESCRIPTION</source>
        <translation>The connection to the controller reported an unknown error: %DESCRIPTION</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the connection to the controller and connect it again.</source>
        <translation>Check the connection to the controller and connect it again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_ControllerDoesNotAnswer</name>
    <message>
        <source>The controller does not answer</source>
        <translation>The controller does not answer</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The controller at %IP has sent nothing for seconds and leaves requests unanswered; the program asks it nothing that would make you wait.</source>
        <translation>The controller at %IP has sent nothing for seconds and leaves requests unanswered; the program asks it nothing that would make you wait.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check that the controller runs and is reachable over the network. The program goes on by itself once the controller answers again; Disconnect ends the connection.</source>
        <translation>Check that the controller runs and is reachable over the network. The program goes on by itself once the controller answers again; Disconnect ends the connection.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_ControllerAnswersAgain</name>
    <message>
        <source>The controller answers again</source>
        <translation>The controller answers again</translation>
        <extra-part>caption</extra-part>
        <extra-severity>I</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The controller at %IP answers requests again.</source>
        <translation>The controller at %IP answers requests again.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Nothing to do. Values shown while it did not answer may be out of date: select the node again to read them anew.</source>
        <translation>Nothing to do. Values shown while it did not answer may be out of date: select the node again to read them anew.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CAL_ConnectStepNotAnswered</name>
    <message>
        <source>Controller not connected</source>
        <translation>Controller not connected</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>TLV_CAL</extra-facility>
    </message>
    <message>
        <source>The controller at %IP (port %PORT) accepted the connection but gave no answer to %STEP within 10 s; connecting was given up.</source>
        <translation>The controller at %IP (port %PORT) accepted the connection but gave no answer to %STEP within 10 s; connecting was given up.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check that the controller has booted and that no other program serves this address, then connect again.</source>
        <translation>Check that the controller has booted and that no other program serves this address, then connect again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
</TS>
