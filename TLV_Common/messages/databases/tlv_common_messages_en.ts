<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>WCL_ConnectToSignalFailed</name>
    <message>
        <source>A signal connection could not be made</source>
        <translation>A signal connection could not be made</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Messages</extra-facility>
    </message>
    <message>
        <source>The signal %SIGNAL could not be connected to its receiver.</source>
        <translation>The signal %SIGNAL could not be connected to its receiver.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>This is an internal error. Restart the application and report the problem if it persists.</source>
        <translation>This is an internal error. Restart the application and report the problem if it persists.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>WCL_ElementIsEmpty</name>
    <message>
        <source>A system message holds an empty element</source>
        <translation>A system message holds an empty element</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Messages</extra-facility>
    </message>
    <message>
        <source>An element of a system message is empty.</source>
        <translation>An element of a system message is empty.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the controller's firmware version.</source>
        <translation>Check the controller's firmware version.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>WCL_ErrorParsingXMLData</name>
    <message>
        <source>XML data could not be read</source>
        <translation>XML data could not be read</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>XML</extra-facility>
    </message>
    <message>
        <source>The XML data is not well-formed: %ERRORDESCRIPTION (line %LINE, column %COLUMN).</source>
        <translation>The XML data is not well-formed: %ERRORDESCRIPTION (line %LINE, column %COLUMN).</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Correct the XML data or restore the file from a backup.</source>
        <translation>Correct the XML data or restore the file from a backup.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>WCL_Exception</name>
    <message>
        <source>An unexpected error occurred</source>
        <translation>An unexpected error occurred</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Library</extra-facility>
    </message>
    <message>
        <source>An exception was caught: %DETAILS</source>
        <translation>An exception was caught: %DETAILS</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Restart the application and report the problem if it persists.</source>
        <translation>Restart the application and report the problem if it persists.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>WCL_FileReadError</name>
    <message>
        <source>File could not be read</source>
        <translation>File could not be read</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Files</extra-facility>
    </message>
    <message>
        <source>The file %FILE could not be opened for reading.</source>
        <translation>The file %FILE could not be opened for reading.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check that the file exists and that you may read it.</source>
        <translation>Check that the file exists and that you may read it.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>WCL_InvalidFilename</name>
    <message>
        <source>Invalid file name</source>
        <translation>Invalid file name</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Files</extra-facility>
    </message>
    <message>
        <source>The file name '%FILE' is not valid.</source>
        <translation>The file name '%FILE' is not valid.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Give a valid file name.</source>
        <translation>Give a valid file name.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>WCL_MaxAttributeCountReached</name>
    <message>
        <source>Geometry buffer full</source>
        <translation>Geometry buffer full</translation>
        <extra-part>caption</extra-part>
        <extra-severity>W</extra-severity>
        <extra-facility>3D</extra-facility>
    </message>
    <message>
        <source>An attribute buffer of %CLASS is full; further data is dropped.</source>
        <translation>An attribute buffer of %CLASS is full; further data is dropped.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Reduce the amount of data shown at once.</source>
        <translation>Reduce the amount of data shown at once.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>WCL_OperationFailed</name>
    <message>
        <source>Operation failed</source>
        <translation>Operation failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Library</extra-facility>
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
    <name>WCL_OptionsPathListEmpty</name>
    <message>
        <source>Path list empty</source>
        <translation>Path list empty</translation>
        <extra-part>caption</extra-part>
        <extra-severity>W</extra-severity>
        <extra-facility>Options</extra-facility>
    </message>
    <message>
        <source>The option %GROUP/%KEY holds no folder.</source>
        <translation>The option %GROUP/%KEY holds no folder.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Add at least one folder in the preferences.</source>
        <translation>Add at least one folder in the preferences.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>WCL_OptionsPathNotFound</name>
    <message>
        <source>Folder not found</source>
        <translation>Folder not found</translation>
        <extra-part>caption</extra-part>
        <extra-severity>W</extra-severity>
        <extra-facility>Options</extra-facility>
    </message>
    <message>
        <source>The folder %PATH of the option %GROUP/%KEY does not exist.</source>
        <translation>The folder %PATH of the option %GROUP/%KEY does not exist.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Create the folder or remove it from the option in the preferences.</source>
        <translation>Create the folder or remove it from the option in the preferences.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>WCL_SymbolicMessageNameNotFound</name>
    <message>
        <source>Message text missing</source>
        <translation>Message text missing</translation>
        <extra-part>caption</extra-part>
        <extra-severity>W</extra-severity>
        <extra-facility>Messages</extra-facility>
    </message>
    <message>
        <source>The message %NAME is not in the loaded message databases.</source>
        <translation>The message %NAME is not in the loaded message databases.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Install the message databases that belong to this version of the application.</source>
        <translation>Install the message databases that belong to this version of the application.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>WCL_TestError</name>
    <message>
        <source>Test error</source>
        <translation>Test error</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Test</extra-facility>
    </message>
    <message>
        <source>A test error message was raised.</source>
        <translation>A test error message was raised.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>No action is needed.</source>
        <translation>No action is needed.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>WCL_TestInformation</name>
    <message>
        <source>Test information</source>
        <translation>Test information</translation>
        <extra-part>caption</extra-part>
        <extra-severity>I</extra-severity>
        <extra-facility>Test</extra-facility>
    </message>
    <message>
        <source>A test information message was raised.</source>
        <translation>A test information message was raised.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>No action is needed.</source>
        <translation>No action is needed.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>WCL_TestSuccess</name>
    <message>
        <source>Test success</source>
        <translation>Test success</translation>
        <extra-part>caption</extra-part>
        <extra-severity>S</extra-severity>
        <extra-facility>Test</extra-facility>
    </message>
    <message>
        <source>A test success message was raised.</source>
        <translation>A test success message was raised.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>No action is needed.</source>
        <translation>No action is needed.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>WCL_TestWarning</name>
    <message>
        <source>Test warning</source>
        <translation>Test warning</translation>
        <extra-part>caption</extra-part>
        <extra-severity>W</extra-severity>
        <extra-facility>Test</extra-facility>
    </message>
    <message>
        <source>A test warning message was raised.</source>
        <translation>A test warning message was raised.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>No action is needed.</source>
        <translation>No action is needed.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>WCL_UnexpectedNodeType</name>
    <message>
        <source>Unexpected XML node</source>
        <translation>Unexpected XML node</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>XML</extra-facility>
    </message>
    <message>
        <source>A system message holds a node of type %ACTUAL where type %EXPECTED was expected.</source>
        <translation>A system message holds a node of type %ACTUAL where type %EXPECTED was expected.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the controller's firmware version.</source>
        <translation>Check the controller's firmware version.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>WCL_UnexpectedSysMessageChildCount</name>
    <message>
        <source>Unexpected system message content</source>
        <translation>Unexpected system message content</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>XML</extra-facility>
    </message>
    <message>
        <source>A system message holds %COUNT nodes instead of one.</source>
        <translation>A system message holds %COUNT nodes instead of one.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the controller's firmware version.</source>
        <translation>Check the controller's firmware version.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>WCL_UnexpectedXMLMessageTag</name>
    <message>
        <source>Unexpected XML tag</source>
        <translation>Unexpected XML tag</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>XML</extra-facility>
    </message>
    <message>
        <source>A system message holds the tag %ACTUAL%TAGNAME where %EXPECTED was expected.</source>
        <translation>A system message holds the tag %ACTUAL%TAGNAME where %EXPECTED was expected.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the controller's firmware version.</source>
        <translation>Check the controller's firmware version.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
</TS>
