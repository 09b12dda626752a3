<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de">
<context>
    <name>FJobEditor</name>
    <message><source>Job</source><translation>Auftrag</translation></message>
    <message><source>Description</source><translation>Beschreibung</translation></message>
    <message><source>The job&apos;s own settings</source><translation>Die Einstellungen des Auftrags</translation></message>
</context>
<context>
    <name>FLaserConfiguration</name>
    <message><source>Active</source><translation>Aktiv</translation></message>
</context>
</TS>
