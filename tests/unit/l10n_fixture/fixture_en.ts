<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="en">
<context>
    <name></name>
    <message id="alpha">
        <source>Alpha</source>
        <translation type="unfinished"></translation>
    </message>
    <message id="beta">
        <source>Beta</source>
        <translation type="unfinished"></translation>
    </message>
</context>
</TS>
