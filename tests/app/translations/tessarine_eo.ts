<?xml version="1.0" encoding="utf-8"?>
<!-- SPDX-License-Identifier: GPL-3.0-or-later -->
<!DOCTYPE TS>
<!-- A partial catalog for the tests: only "Generate" and a centred label. -->
<TS version="2.1" language="eo">
<context>
    <name></name>
    <message id="tessarine_10">
        <source><byte value="x1b"/>cSource directory</source>
        <translation><byte value="x1b"/>cFonta dosierujo</translation>
    </message>
    <message id="tessarine_34">
        <source>Generate</source>
        <translation>Generi</translation>
    </message>
</context>
</TS>
