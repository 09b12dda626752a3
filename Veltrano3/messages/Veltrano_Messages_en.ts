<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>VT_APIFunctionCallFailed</name>
    <message>
        <source>A library function failed</source>
        <translation>A library function failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Library</extra-facility>
    </message>
    <message>
        <source>The call of %NAME did not succeed.</source>
        <translation>The call of %NAME did not succeed.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check the preceding messages for the reason. If the problem persists, save your work, restart Veltrano and report the problem.</source>
        <translation>Check the preceding messages for the reason. If the problem persists, save your work, restart Veltrano and report the problem.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>VT_AmbiguousTransformationCancelled</name>
    <message>
        <source>Transformation cancelled</source>
        <translation>Transformation cancelled</translation>
        <extra-part>caption</extra-part>
        <extra-severity>W</extra-severity>
        <extra-facility>Editor</extra-facility>
    </message>
    <message>
        <source>The transformation %TRANSFORMATION of %NODENAME was cancelled because it would also change %PARENTNAME.</source>
        <translation>The transformation %TRANSFORMATION of %NODENAME was cancelled because it would also change %PARENTNAME.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Select only the nodes you want to transform and try again.</source>
        <translation>Select only the nodes you want to transform and try again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>VT_BufferOverrun</name>
    <message>
        <source>Too much signal-stream data</source>
        <translation>Too much signal-stream data</translation>
        <extra-part>caption</extra-part>
        <extra-severity>W</extra-severity>
        <extra-facility>Signal streams</extra-facility>
    </message>
    <message>
        <source>The display of the channel %CHANNELNAME could not keep up and dropped samples.</source>
        <translation>The display of the channel %CHANNELNAME could not keep up and dropped samples.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Record fewer channels at once or lower the sample rate of the channel.</source>
        <translation>Record fewer channels at once or lower the sample rate of the channel.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>VT_ConnectToSignalFailed</name>
    <message>
        <source>A signal connection could not be made</source>
        <translation>A signal connection could not be made</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Program</extra-facility>
    </message>
    <message>
        <source>The signal %SIGNAL could not be connected to its receiver.</source>
        <translation>The signal %SIGNAL could not be connected to its receiver.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>This is an internal error. Restart Veltrano and report the problem if it persists.</source>
        <translation>This is an internal error. Restart Veltrano and report the problem if it persists.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>VT_DeprecatedFileFormat</name>
    <message>
        <source>Outdated file format</source>
        <translation>Outdated file format</translation>
        <extra-part>caption</extra-part>
        <extra-severity>W</extra-severity>
        <extra-facility>Files</extra-facility>
    </message>
    <message>
        <source>Files in the format %FORMAT are no longer supported.</source>
        <translation>Files in the format %FORMAT are no longer supported.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Load the correction from a .dstx file instead, as the correction wizard's save page writes it.</source>
        <translation>Load the correction from a .dstx file instead, as the correction wizard's save page writes it.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>VT_DistortionWizardClosed</name>
    <message>
        <source>Scan-field correction wizard closed</source>
        <translation>Scan-field correction wizard closed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>I</extra-severity>
        <extra-facility>Correction</extra-facility>
    </message>
    <message>
        <source>The scan-field correction wizard was closed before it finished.</source>
        <translation>The scan-field correction wizard was closed before it finished.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Open the wizard again to continue with the correction.</source>
        <translation>Open the wizard again to continue with the correction.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>VT_Exception</name>
    <message>
        <source>An unexpected error occurred</source>
        <translation>An unexpected error occurred</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Program</extra-facility>
    </message>
    <message>
        <source>An exception was caught: %DETAILS</source>
        <translation>An exception was caught: %DETAILS</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Save your work, restart Veltrano and report the problem if it persists.</source>
        <translation>Save your work, restart Veltrano and report the problem if it persists.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>VT_FileNotFound</name>
    <message>
        <source>File not found</source>
        <translation>File not found</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Files</extra-facility>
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
    <name>VT_FileOpenFailed</name>
    <message>
        <source>File could not be opened</source>
        <translation>File could not be opened</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Files</extra-facility>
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
    <name>VT_FileTooLarge</name>
    <message>
        <source>File too large</source>
        <translation>File too large</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Files</extra-facility>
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
    <name>VT_GetJobLinesFailed</name>
    <message>
        <source>The lines of a job could not be read</source>
        <translation>The lines of a job could not be read</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Jobs</extra-facility>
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
    <name>VT_HelpFileNotFound</name>
    <message>
        <source>Help file not found</source>
        <translation>Help file not found</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Help</extra-facility>
    </message>
    <message>
        <source>The help file %FILE does not exist.</source>
        <translation>The help file %FILE does not exist.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Reinstall the documentation of Veltrano.</source>
        <translation>Reinstall the documentation of Veltrano.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>VT_HelpNotSetup</name>
    <message>
        <source>The help could not be set up</source>
        <translation>The help could not be set up</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Help</extra-facility>
    </message>
    <message>
        <source>The help system could not be started: %MSG</source>
        <translation>The help system could not be started: %MSG</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Reinstall the documentation of Veltrano.</source>
        <translation>Reinstall the documentation of Veltrano.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>VT_Information</name>
    <message>
        <source>%INFORMATION</source>
        <translation>%INFORMATION</translation>
        <extra-part>caption</extra-part>
        <extra-severity>I</extra-severity>
        <extra-facility>Program</extra-facility>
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
    <name>VT_InvisibleTransformationCanceled</name>
    <message>
        <source>Transformation cancelled</source>
        <translation>Transformation cancelled</translation>
        <extra-part>caption</extra-part>
        <extra-severity>W</extra-severity>
        <extra-facility>Editor</extra-facility>
    </message>
    <message>
        <source>The transformation %TRANSFORMATION of %NODENAME was cancelled because its result would not be visible.</source>
        <translation>The transformation %TRANSFORMATION of %NODENAME was cancelled because its result would not be visible.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Show the node in the vector editor before you transform it.</source>
        <translation>Show the node in the vector editor before you transform it.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>VT_InvokeMethodFailed</name>
    <message>
        <source>A method could not be called</source>
        <translation>A method could not be called</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Program</extra-facility>
    </message>
    <message>
        <source>The method %METHOD could not be called.</source>
        <translation>The method %METHOD could not be called.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>This is an internal error. Restart Veltrano and report the problem if it persists.</source>
        <translation>This is an internal error. Restart Veltrano and report the problem if it persists.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>VT_LoadLayoutFailed</name>
    <message>
        <source>The window layout could not be loaded</source>
        <translation>The window layout could not be loaded</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Layout</extra-facility>
    </message>
    <message>
        <source>The layout file %FILENAME could not be read; the standard layout is used.</source>
        <translation>The layout file %FILENAME could not be read; the standard layout is used.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Arrange the windows again and save the layout, or remove the layout file.</source>
        <translation>Arrange the windows again and save the layout, or remove the layout file.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>VT_NewTransformationCanceled</name>
    <message>
        <source>Transformation cancelled</source>
        <translation>Transformation cancelled</translation>
        <extra-part>caption</extra-part>
        <extra-severity>W</extra-severity>
        <extra-facility>Editor</extra-facility>
    </message>
    <message>
        <source>A new transformation %TRANSFORMATION of %NODENAME was cancelled.</source>
        <translation>A new transformation %TRANSFORMATION of %NODENAME was cancelled.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Finish or undo the current transformation first, then try again.</source>
        <translation>Finish or undo the current transformation first, then try again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>VT_OperationAborted</name>
    <message>
        <source>Operation aborted</source>
        <translation>Operation aborted</translation>
        <extra-part>caption</extra-part>
        <extra-severity>W</extra-severity>
        <extra-facility>Program</extra-facility>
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
    <name>VT_OperationFailed</name>
    <message>
        <source>Operation failed</source>
        <translation>Operation failed</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Program</extra-facility>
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
    <name>VT_PluginLoadError</name>
    <message>
        <source>A plug-in could not be loaded</source>
        <translation>A plug-in could not be loaded</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Plug-ins</extra-facility>
    </message>
    <message>
        <source>The plug-in %FILE was not loaded: %REASON</source>
        <translation>The plug-in %FILE was not loaded: %REASON</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Remove the plug-in from the plug-in folder or install a version made for this Veltrano.</source>
        <translation>Remove the plug-in from the plug-in folder or install a version made for this Veltrano.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>VT_RestoreWidgetDataFailed</name>
    <message>
        <source>A window could not be restored</source>
        <translation>A window could not be restored</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Layout</extra-facility>
    </message>
    <message>
        <source>The saved state of a window of the class %CLASSNAME could not be restored.</source>
        <translation>The saved state of a window of the class %CLASSNAME could not be restored.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Arrange the windows again and save the layout.</source>
        <translation>Arrange the windows again and save the layout.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>VT_UnsupportedFirmware</name>
    <message>
        <source>Firmware not supported</source>
        <translation>Firmware not supported</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Controller</extra-facility>
    </message>
    <message>
        <source>The firmware %FIRMWARE of the controller %CONTROLLER is not supported by this Veltrano.</source>
        <translation>The firmware %FIRMWARE of the controller %CONTROLLER is not supported by this Veltrano.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Update the controller's firmware or use a Veltrano version made for it.</source>
        <translation>Update the controller's firmware or use a Veltrano version made for it.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>VT_WindowCreationFailed</name>
    <message>
        <source>A window could not be created</source>
        <translation>A window could not be created</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Program</extra-facility>
    </message>
    <message>
        <source>The window %NAME could not be created.</source>
        <translation>The window %NAME could not be created.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Update the graphics driver and restart Veltrano.</source>
        <translation>Update the graphics driver and restart Veltrano.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>PLG_Error</name>
    <message>
        <source>%ERROR</source>
        <translation>%ERROR</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Plug-ins</extra-facility>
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
    <name>PLG_Exception</name>
    <message>
        <source>An unexpected error occurred in a plug-in</source>
        <translation>An unexpected error occurred in a plug-in</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Plug-ins</extra-facility>
    </message>
    <message>
        <source>An exception was caught: %DETAILS</source>
        <translation>An exception was caught: %DETAILS</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Restart Veltrano without plug-ins (option noPlugins) and report the problem to the plug-in's maker.</source>
        <translation>Restart Veltrano without plug-ins (option noPlugins) and report the problem to the plug-in's maker.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>PLG_Information</name>
    <message>
        <source>%INFORMATION</source>
        <translation>%INFORMATION</translation>
        <extra-part>caption</extra-part>
        <extra-severity>I</extra-severity>
        <extra-facility>Plug-ins</extra-facility>
    </message>
    <message>
        <source>%DESCRIPTION</source>
        <translation>%DESCRIPTION</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Nothing to do.</source>
        <translation>Nothing to do.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>PLG_Warning</name>
    <message>
        <source>%WARNING</source>
        <translation>%WARNING</translation>
        <extra-part>caption</extra-part>
        <extra-severity>W</extra-severity>
        <extra-facility>Plug-ins</extra-facility>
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
</TS>
