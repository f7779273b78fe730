<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name></name>
    <message id="tessarine_0">
        <source>Project</source>
        <translation>Projekt</translation>
    </message>
    <message id="tessarine_3">
        <source>Quit</source>
        <translation>Beenden</translation>
    </message>
    <message id="tessarine_10">
        <source><byte value="x1b"/>cSource directory</source>
        <translation><byte value="x1b"/>cQuellverzeichnis</translation>
    </message>
    <message id="tessarine_34">
        <source>Generate</source>
        <translation>Erzeugen</translation>
    </message>
    <message id="tessarine_43">
        <source>Main page</source>
        <translation>Hauptseite</translation>
    </message>
    <message id="tessarine_64">
        <source>Files page</source>
        <translation>Dateien</translation>
    </message>
</context>
</TS>
