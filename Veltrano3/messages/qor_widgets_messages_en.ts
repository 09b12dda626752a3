<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>QWL_Exception</name>
    <message>
        <source>An unexpected error occurred</source>
        <translation>An unexpected error occurred</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>QorWidgets</extra-facility>
    </message>
    <message>
        <source>An exception was caught in a widget: %DETAILS</source>
        <translation>An exception was caught in a widget: %DETAILS</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Save your work, restart Veltrano and report the problem if it persists.</source>
        <translation>Save your work, restart Veltrano and report the problem if it persists.</translation>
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
    <name>QWL_FileOpenFailed</name>
    <message>
        <source>File could not be opened</source>
        <translation>File could not be opened</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>QorWidgets</extra-facility>
    </message>
    <message>
        <source>The file %FILE could not be opened: %ERRORDETAILS</source>
        <translation>The file %FILE could not be opened: %ERRORDETAILS</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check that the file exists, that you may read or write it and that the disk is not full.</source>
        <translation>Check that the file exists, that you may read or write it and that the disk is not full.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>QWL_FileTooLarge</name>
    <message>
        <source>File too large</source>
        <translation>File too large</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>QorWidgets</extra-facility>
    </message>
    <message>
        <source>The file %FILE holds %SIZE bytes, more than the %LIMIT bytes a file of its kind may hold; it was not read.</source>
        <translation>The file %FILE holds %SIZE bytes, more than the %LIMIT bytes a file of its kind may hold; it was not read.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check that the file chosen is of the kind expected.</source>
        <translation>Check that the file chosen is of the kind expected.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>QWL_Information</name>
    <message>
        <source>%INFORMATION</source>
        <translation>%INFORMATION</translation>
        <extra-part>caption</extra-part>
        <extra-severity>I</extra-severity>
        <extra-facility>QorWidgets</extra-facility>
    </message>
    <message>
        <source>%DESCRIPTION</source>
        <translation>%DESCRIPTION</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>%REMEDY</source>
        <translation>%REMEDY</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>QWL_OperationAborted</name>
    <message>
        <source>Operation aborted</source>
        <translation>Operation aborted</translation>
        <extra-part>caption</extra-part>
        <extra-severity>W</extra-severity>
        <extra-facility>QorWidgets</extra-facility>
    </message>
    <message>
        <source>The operation %OPERATION was aborted: %CAUSE</source>
        <translation>The operation %OPERATION was aborted: %CAUSE</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>%REMEDY</source>
        <translation>%REMEDY</translation>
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
    <name>QWL_ParameterValidationFailed</name>
    <message>
        <source>Invalid argument</source>
        <translation>Invalid argument</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>QorWidgets</extra-facility>
    </message>
    <message>
        <source>The operation was refused because its argument %PARAM is missing or not valid.</source>
        <translation>The operation was refused because its argument %PARAM is missing or not valid.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Select the raw-lines node again and retry. If the problem persists, report it with the log files.</source>
        <translation>Select the raw-lines node again and retry. If the problem persists, report it with the log files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
</TS>
