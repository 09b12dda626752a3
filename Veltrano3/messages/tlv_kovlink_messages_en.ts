<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US">
<context>
    <name>CL_DEVICE_STATEMACHINE_NOT_SYNC</name>
    <message>
        <source>Device states do not match</source>
        <translation>Device states do not match</translation>
        <extra-part>caption</extra-part>
        <extra-severity>W</extra-severity>
        <extra-facility>Kovlink</extra-facility>
    </message>
    <message>
        <source>The %MODULE does not know the %STATEMACHINE states %STATES.</source>
        <translation>The %MODULE does not know the %STATEMACHINE states %STATES.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Use a Veltrano version that suits the controller's firmware.</source>
        <translation>Use a Veltrano version that suits the controller's firmware.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CL_NODEMODIFIED_ON_NONEXIST_NODE</name>
    <message>
        <source>Change of an unknown node</source>
        <translation>Change of an unknown node</translation>
        <extra-part>caption</extra-part>
        <extra-severity>W</extra-severity>
        <extra-facility>Kovlink</extra-facility>
    </message>
    <message>
        <source>The controller changed the node %FWNAME (id %NODEID), which is not in the loaded node tree.</source>
        <translation>The controller changed the node %FWNAME (id %NODEID), which is not in the loaded node tree.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Connect the controller again to reload its node tree.</source>
        <translation>Connect the controller again to reload its node tree.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CL_NODERENAMED_SAMENAME</name>
    <message>
        <source>Node renamed to its own name</source>
        <translation>Node renamed to its own name</translation>
        <extra-part>caption</extra-part>
        <extra-severity>I</extra-severity>
        <extra-facility>Kovlink</extra-facility>
    </message>
    <message>
        <source>The controller renamed the node %NODENAME to the name it already has.</source>
        <translation>The controller renamed the node %NODENAME to the name it already has.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>No action is needed. If the navigator shows the node wrongly, connect the controller again.</source>
        <translation>No action is needed. If the navigator shows the node wrongly, connect the controller again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CL_FILE_TOO_LARGE</name>
    <message>
        <source>File too large</source>
        <translation>File too large</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Kovlink</extra-facility>
    </message>
    <message>
        <source>The file %FILE holds %SIZE bytes, more than the %LIMIT bytes a file of its kind may hold; it was not read and nothing was sent to the controller.</source>
        <translation>The file %FILE holds %SIZE bytes, more than the %LIMIT bytes a file of its kind may hold; it was not read and nothing was sent to the controller.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check that the file chosen is of the kind expected (a pen, a font or a data file).</source>
        <translation>Check that the file chosen is of the kind expected (a pen, a font or a data file).</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CL_JOB_FILE_NOT_READ</name>
    <message>
        <source>Job file not read</source>
        <translation>Job file not read</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Kovlink</extra-facility>
    </message>
    <message>
        <source>The file %FILE does not exist, is no regular file, cannot be read or is empty; nothing was sent to the controller.</source>
        <translation>The file %FILE does not exist, is no regular file, cannot be read or is empty; nothing was sent to the controller.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Choose an existing job file that is not empty, then load it again.</source>
        <translation>Choose an existing job file that is not empty, then load it again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CL_JOB_FILE_TOO_LARGE</name>
    <message>
        <source>Job file too large</source>
        <translation>Job file too large</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Kovlink</extra-facility>
    </message>
    <message>
        <source>The file %FILE holds %SIZE bytes, more than the %LIMIT bytes a job file may hold; it was not read and nothing was sent to the controller.</source>
        <translation>The file %FILE holds %SIZE bytes, more than the %LIMIT bytes a job file may hold; it was not read and nothing was sent to the controller.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check that the file chosen is a job file; split a job this large into smaller job files.</source>
        <translation>Check that the file chosen is a job file; split a job this large into smaller job files.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CL_PEN_FILE_NOT_FOUND</name>
    <message>
        <source>Pen file not found</source>
        <translation>Pen file not found</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Kovlink</extra-facility>
    </message>
    <message>
        <source>Neither %NAME.pen nor %NAME.penx was found in the pen folders.</source>
        <translation>Neither %NAME.pen nor %NAME.penx was found in the pen folders.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Copy the pen file into a pen folder, then load the pen again.</source>
        <translation>Copy the pen file into a pen folder, then load the pen again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CL_REQUEST_PATH_REFUSED</name>
    <message>
        <source>Controller request for a file refused</source>
        <translation>Controller request for a file refused</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Kovlink</extra-facility>
    </message>
    <message>
        <source>The controller's request %REQUEST named %PATH, which does not lie inside the folders configured for it (or does not exist). Nothing was read.</source>
        <translation>The controller's request %REQUEST named %PATH, which does not lie inside the folders configured for it (or does not exist). Nothing was read.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Put the file into a folder configured for its kind (fonts and pens in Preferences, pictures in the RasterGraphics folder), then let the controller ask again.</source>
        <translation>Put the file into a folder configured for its kind (fonts and pens in Preferences, pictures in the RasterGraphics folder), then let the controller ask again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CL_TSS_RECORDER_FILE_ERROR</name>
    <message>
        <source>Recording file error</source>
        <translation>Recording file error</translation>
        <extra-part>caption</extra-part>
        <extra-severity>E</extra-severity>
        <extra-facility>Kovlink</extra-facility>
    </message>
    <message>
        <source>The signal-stream recorder could not %OPERATION the file %FILENAME: %ERROR</source>
        <translation>The signal-stream recorder could not %OPERATION the file %FILENAME: %ERROR</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Check that the storage path exists, that you may write there and that the disk is not full, then record again.</source>
        <translation>Check that the storage path exists, that you may write there and that the disk is not full, then record again.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
<context>
    <name>CL_WRONG_NODENAME</name>
    <message>
        <source>Node names differ</source>
        <translation>Node names differ</translation>
        <extra-part>caption</extra-part>
        <extra-severity>W</extra-severity>
        <extra-facility>Kovlink</extra-facility>
    </message>
    <message>
        <source>The controller calls the node with the id %NODEID %FWNAME, the loaded node tree %CLNAME; the change was ignored.</source>
        <translation>The controller calls the node with the id %NODEID %FWNAME, the loaded node tree %CLNAME; the change was ignored.</translation>
        <extra-part>cause</extra-part>
    </message>
    <message>
        <source>Connect the controller again to reload its node tree.</source>
        <translation>Connect the controller again to reload its node tree.</translation>
        <extra-part>remedy</extra-part>
    </message>
</context>
</TS>
